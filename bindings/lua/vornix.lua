-- The hand-written part of the vornix module, after the generated
-- declarations (cdef) and the named constants (constants).

-- Debian's multiarch library folder under lib/, by LuaJIT's name of the machine.
local multiarch = ({ x64 = "x86_64-linux-gnu", x86 = "i386-linux-gnu", arm64 = "aarch64-linux-gnu",
                     arm = "arm-linux-gnueabihf" })[jit.arch] or ""

-- VORNIX_LIBRARY when set; else the library next to this module or in a
-- folder above it (or that folder's lib/ or its multiarch folder): the build
-- tree holds it one folder up, an installed prefix in lib/x86_64-linux-gnu/
-- three up; else the loader's own search.
local function find_library()
  local given = os.getenv("VORNIX_LIBRARY")
  if given and given ~= "" then return given end
  local source = debug.getinfo(1, "S").source
  if source:sub(1, 1) == "@" then
    local folder = source:sub(2):match("^(.*)/[^/]*$") or "."
    for _ = 1, 5 do
      for _, candidate in ipairs({ folder .. "/libvornix.so.1", folder .. "/lib/libvornix.so.1",
                                   folder .. "/lib/" .. multiarch .. "/libvornix.so.1" }) do
        local f = io.open(candidate, "rb")
        if f then
          f:close()
          return candidate
        end
      end
      folder = folder .. "/.."
    end
  end
  return "libvornix.so.1"
end

ffi.cdef(cdef)
local library_path = find_library()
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

-- UTF-8 text as wide text (wchar_t is UCS-4 here), kept alive by the caller.
function M.wide(text)
  local points, i, n = {}, 1, #text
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
    points[#points + 1] = point
    i = i + 1 + extra
  end
  local buffer = ffi.new("wchar_t[?]", #points + 1)
  for k = 1, #points do buffer[k - 1] = points[k] end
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
assert(ffi.sizeof("wchar_t") == 4, "vornix: wchar_t is not 4 bytes")

-- Every function: the library's own, or a wrapper where an argument is wide
-- text (given a Lua string) or the result is text.
for _, f in ipairs(functions) do
  local name, wide_args, text_result = f[1], f[2], f[3]
  local call = lib[name]
  if #wide_args == 0 and not text_result then
    M[name] = call
  else
    M[name] = function(...)
      local args = { ... }
      local n = select("#", ...)
      for _, k in ipairs(wide_args) do
        if type(args[k]) == "string" then args[k] = M.wide(args[k]) end
      end
      if text_result then return text(call(unpack(args, 1, n))) end
      return call(unpack(args, 1, n))
    end
  end
end

return M
