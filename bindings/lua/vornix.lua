-- The hand-written part of the vornix module, after the generated
-- declarations (cdef) and the named constants (constants).

-- Debian's multiarch library folder under lib/, by LuaJIT's name of the machine.
local multiarch = ({ x64 = "x86_64-linux-gnu", x86 = "i386-linux-gnu", arm64 = "aarch64-linux-gnu",
                     arm = "arm-linux-gnueabihf" })[jit.arch] or ""

local windows = jit.os == "Windows"
local name = windows and "vornix.dll" or "libvornix.so.1"

local function readable(path)
  local f = io.open(path, "rb")
  if f then f:close() end
  return f ~= nil
end

-- VORNIX_LIBRARY when set; else the library next to this module or in a
-- folder above it (or that folder's lib/, its multiarch folder or LuaRocks'
-- lib/lua/5.1/; on Windows its bin/): the build tree holds it one folder up,
-- an installed prefix in lib/x86_64-linux-gnu/ three up, a LuaRocks tree in
-- lib/lua/5.1/ three up, the Windows SDK in bin/ three up; on Windows then
-- on PATH; else the loader's own search.
local function find_library()
  local given = os.getenv("VORNIX_LIBRARY")
  if given and given ~= "" then return given end
  local source = debug.getinfo(1, "S").source
  if source:sub(1, 1) == "@" then
    local folder = source:sub(2):match("^(.*)[/\\][^/\\]*$") or "."
    for _ = 1, 5 do
      local candidates = windows and { folder .. "/" .. name, folder .. "/bin/" .. name }
        or { folder .. "/" .. name, folder .. "/lib/" .. name, folder .. "/lib/" .. multiarch .. "/" .. name,
             folder .. "/lib/lua/5.1/" .. name }
      for _, candidate in ipairs(candidates) do
        if readable(candidate) then return candidate end
      end
      folder = folder .. "/.."
    end
  end
  if windows then
    for folder in (os.getenv("PATH") or ""):gmatch("[^;]+") do
      if readable(folder .. "\\" .. name) then return folder .. "\\" .. name end
    end
  end
  return name
end

-- Windows looks for the DLLs vornix.dll loads (OpenAL32.dll and the others)
-- beside the program, not beside vornix.dll, unless it is loaded by its path
-- with LOAD_WITH_ALTERED_SEARCH_PATH: loaded so first, ffi.load finds it loaded.
local function preload(path)
  if not windows or not path:find("[/\\]") then return end
  -- A program that declared it already keeps its own declaration.
  pcall(ffi.cdef, "void* __stdcall LoadLibraryExA(const char* name, void* file, unsigned long flags);")
  pcall(function() ffi.C.LoadLibraryExA((path:gsub("/", "\\")), nil, 0x8) end)
end

ffi.cdef(cdef)
local library_path = find_library()
preload(library_path)
local lib = ffi.load(library_path)
local M = { library = lib, library_path = library_path, VERSION = version }
for name, value in pairs(constants) do M[name] = value end
M.constants = constants

-- A null handle is a cdata that is true in a condition: ask isnull.
function M.isnull(h)
  if h == nil then return true end
  if type(h) == "number" then return h == 0 end
  return ffi.cast("uintptr_t", h) == 0
end

-- UTF-8 text as wide text, kept alive by the caller: UCS-4 where wchar_t
-- is 4 bytes (Linux), UTF-16 where it is 2 (Windows).
local wchar_size = ffi.sizeof("wchar_t")
assert(wchar_size == 4 or wchar_size == 2, "vornix: wchar_t is neither 2 nor 4 bytes")
function M.wide(text)
  local units, i, n = {}, 1, #text
  while i <= n do
    local c = text:byte(i)
    local point, extra
    if c < 0x80 then point, extra = c, 0
    elseif c >= 0xF0 then point, extra = c - 0xF0, 3
    elseif c >= 0xE0 then point, extra = c - 0xE0, 2
    elseif c >= 0xC0 then point, extra = c - 0xC0, 1
    else point, extra = 0xFFFD, 0 end
    for k = 1, extra do
      local b = text:byte(i + k) or 0x80
      point = point * 64 + (b - 0x80) % 64
    end
    if wchar_size == 2 and point >= 0x10000 then
      point = point - 0x10000
      units[#units + 1] = 0xD800 + math.floor(point / 1024)
      units[#units + 1] = 0xDC00 + point % 1024
    else
      units[#units + 1] = point
    end
    i = i + 1 + extra
  end
  local buffer = ffi.new("wchar_t[?]", #units + 1)
  for k = 1, #units do buffer[k - 1] = units[k] end
  return buffer
end

-- Text the library returns, as a Lua string.
local function text(p)
  if p == nil then return "" end
  return ffi.string(p)
end

-- Vec3 values: vornix.Vec3(x, y, z), with +, -, * by a number, ==, tostring, length.
local Vec3
Vec3 = ffi.metatype("Vec3", {
  __add = function(a, b) return Vec3(a.X + b.X, a.Y + b.Y, a.Z + b.Z) end,
  __sub = function(a, b) return Vec3(a.X - b.X, a.Y - b.Y, a.Z - b.Z) end,
  __mul = function(a, k)
    if type(a) == "number" then a, k = k, a end
    return Vec3(a.X * k, a.Y * k, a.Z * k)
  end,
  __unm = function(a) return Vec3(-a.X, -a.Y, -a.Z) end,
  __eq = function(a, b) return a.X == b.X and a.Y == b.Y and a.Z == b.Z end,
  __tostring = function(a) return string.format("Vec3(%g, %g, %g)", a.X, a.Y, a.Z) end,
  __index = {
    length = function(a) return math.sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z) end,
  },
})
M.Vec3 = Vec3
-- The layouts FFI gives the records must be the ones C gives them.
for _, record in ipairs(records) do
  local name, size, offsets = record[1], record[2], record[3]
  assert(ffi.sizeof(name) == size, "vornix: " .. name .. " is not laid out as the library's")
  for field, offset in pairs(offsets) do
    assert(ffi.offsetof(name, field) == offset, "vornix: " .. name .. "." .. field .. " is not where the library has it")
  end
  if name ~= "Vec3" then M[name] = ffi.typeof(name) end
end

-- The checks of the generated functions below: each gives its argument on
-- as the library takes it, or stops the call with an error that names the
-- function, the argument and what it wants, at the caller's line.
local handle_types = {}
local function handle_type(name)
  local t = ffi.typeof(name)
  handle_types[#handle_types + 1] = { t, name }
  return t
end

local function given(value)
  if type(value) == "cdata" then
    for _, h in ipairs(handle_types) do
      if ffi.istype(h[1], value) then return "a " .. h[2] end
    end
    return "a " .. tostring(ffi.typeof(value)):match("^ctype<(.*)>$")
  end
  return "a " .. type(value)
end

local function wrong(value, wanted, fname, arg)
  error(string.format("%s: argument %s wants %s, got %s", fname, arg, wanted, given(value)), 4)
end

-- A handle of its own type, or nil/0 for none.
local function handle(value, t, fname, arg)
  if ffi.istype(t, value) then return value end
  if value == nil or value == 0 then return nil end
  for _, h in ipairs(handle_types) do
    if h[1] == t then wrong(value, "a " .. h[2], fname, arg) end
  end
end

local function number(value, fname, arg)
  if type(value) == "number" then return value end
  if type(value) == "cdata" and tonumber(value) then return value end
  wrong(value, "a number", fname, arg)
end

-- A flag: true or false, or a number (0 is false).
local function flag(value, fname, arg)
  if value == true then return 1 end
  if value == false then return 0 end
  if type(value) == "number" then return value end
  wrong(value, "true, false or a number", fname, arg)
end

-- Wide text: a Lua string (UTF-8), or a wchar_t buffer of M.wide.
local function wide_text(value, fname, arg)
  if type(value) == "string" then return M.wide(value) end
  if value == nil or type(value) == "cdata" then return value end
  wrong(value, "a string", fname, arg)
end
