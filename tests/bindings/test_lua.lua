-- The LuaJIT binding as a game uses it: the module found in the build tree
-- (or an installed prefix, LUA_PATH), the library found from there, a short
-- scene drawn in the level, pixels read back, refused handles, Vec3 values.
-- Run from a folder with Media/ in it, on a display.
local ffi = require("ffi")
local vx = require("vornix")

ffi.cdef[[
void glReadBuffer(unsigned int mode);
void glReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type, void* pixels);
]]
local gl = ffi.load("GL")
local GL_BACK, GL_RGBA, GL_UNSIGNED_BYTE = 0x0405, 0x1908, 0x1401
local WIDTH, HEIGHT = 320, 240
local START = vx.Vec3(1750, 149, 1369) -- the walk's starting point, above the floor

local failures = 0
local function check(ok, what)
  if not ok then
    failures = failures + 1
    io.stderr:write("FAIL: ", what, "\n", debug.traceback("", 2), "\n")
  end
end

-- The frame under way, read from the back buffer: pixel(x, y from the top), share(r, g, b).
local function draw(r, g, b)
  vx.EngineRunning()
  vx.BeginScene(r, g, b)
  vx.DrawScene()
  local pixels = ffi.new("unsigned char[?]", WIDTH * HEIGHT * 4)
  gl.glReadBuffer(GL_BACK)
  gl.glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels)
  vx.EndScene()
  local frame = {}
  function frame.pixel(x, y)
    local i = ((HEIGHT - 1 - y) * WIDTH + x) * 4
    return string.format("%d,%d,%d", pixels[i], pixels[i + 1], pixels[i + 2])
  end
  function frame.share(colour)
    local n = 0
    for y = 0, HEIGHT - 1 do
      for x = 0, WIDTH - 1 do
        if frame.pixel(x, y) == colour then n = n + 1 end
      end
    end
    return n / (WIDTH * HEIGHT)
  end
  return frame
end

assert(vx.StartEngine(WIDTH, HEIGHT, 32, 0, 0, 0, false) == true, vx.GetErrorText())

-- A white cube before a blue background.
local cube = vx.CreateCube(10)
check(not vx.isnull(cube), "CreateCube gives a handle")
vx.SetObjectLightOff(cube)
vx.CreateCamera(0, 0, -20, 0, 0, 0)
local frame = draw(0, 0, 255)
check(frame.pixel(WIDTH / 2, HEIGHT / 2) == "255,255,255", "the cube is white in the middle: " .. frame.pixel(WIDTH / 2, HEIGHT / 2))
check(frame.pixel(2, 2) == "0,0,255", "the background is blue: " .. frame.pixel(2, 2))
vx.DeleteAllObjects()

-- The level fills the view, and a dropped ellipsoid stops on its floor.
vx.OpenZipFile("Media/map-20kdm2.pk3", 1, 1)
local mesh = vx.LoadMesh("20kdm2.bsp")
check(not vx.isnull(mesh), "the level loads: " .. vx.GetErrorText())
local level = vx.CreateOctreeObject(mesh)
local selector = vx.CreateOctreeCollisionStatic(mesh, level)
vx.CreateCamera(START.X, START.Y, START.Z, START.X + 100, START.Y, START.Z)
check(draw(0, 0, 255).share("0,0,255") < 0.25, "the level fills most of the view")
local stop, hit = vx.Vec3(), ffi.new("NodeHandle[1]")
vx.RaycastEllipsoidFloats(selector, START.X, START.Y, START.Z, 30, 50, 30, 0, -1000, 0, stop, hit)
check(math.abs(stop.X - START.X) < 1 and stop.Y < START.Y and stop.Y > START.Y - 900,
      "the floor stops the fall: " .. tostring(stop))
check(hit[0] == level, "the level's node is hit")
vx.DeleteAllObjects()

-- Refused handles give 0 and say why.
local gone = vx.CreateCube(1)
vx.ObjectDelete(gone)
check(vx.ObjectPositionX(gone) == 0, "a deleted node's position is 0")
check(vx.GetErrorText():match("^ObjectPositionX: 0x%x+ is not a live scene node$") ~= nil, vx.GetErrorText())
check(vx.GetObjectId(nil) == 0, "a null node's id is 0")
check(vx.GetErrorText() == "GetObjectId: no scene node given (the handle is 0)", vx.GetErrorText())
check(vx.isnull(ffi.new("NodeHandle")) and vx.isnull(nil) and vx.isnull(0) and not vx.isnull(gone), "isnull")
check(vx.GetObjectName(nil) == "", "a null node's name is empty")

-- A wrong argument names the function, the argument and what it wants, at the caller's line.
local texture = vx.LoadTexture("Media/sydney.bmp")
check(not vx.isnull(texture), "the texture loads: " .. vx.GetErrorText())
for _, case in ipairs({
  { function() vx.SetObjectPosition(texture, 1, 2, 3) end, "SetObjectPosition: argument node wants a NodeHandle, got a TextureHandle" },
  { function() vx.SetObjectPosition(gone, "x", 2, 3) end, "SetObjectPosition: argument x wants a number, got a string" },
  { function() vx.ObjectOnOff(gone, "yes") end, "ObjectOnOff: argument visible wants true, false or a number, got a string" },
  { function() vx.SetWindowTitle(7) end, "SetWindowTitle: argument title wants a string, got a number" },
}) do
  local ok, message = pcall(case[1])
  local expected = debug.getinfo(case[1], "S").short_src .. ":" .. debug.getinfo(case[1], "S").linedefined .. ": " .. case[2]
  check(not ok and message == expected, "the message is '" .. case[2] .. "': " .. tostring(message))
end
-- Truth results are booleans, so `while vx.EngineRunning() do` ends; flags take booleans.
check(vx.EngineRunning() == true and vx.KeyDown(vx.VX_KEY_ESCAPE) == false and vx.KeyEventAvailable() == false, "truth results")
vx.DeleteAllObjects()
local shown = vx.CreateCube(10)
vx.SetObjectLightOff(shown)
vx.CreateCamera(0, 0, -20, 0, 0, 0)
vx.ObjectOnOff(shown, false)
check(draw(0, 0, 255).pixel(WIDTH / 2, HEIGHT / 2) == "0,0,255", "a node switched off with false is not drawn")
vx.ObjectOnOff(shown, true)
check(draw(0, 0, 255).pixel(WIDTH / 2, HEIGHT / 2) == "255,255,255", "a node switched on with true is drawn")
vx.DeleteAllObjects()

-- Vec3 values and text round trip.
local node = vx.CreateCube(1)
vx.SetObjectPositionVector(node, vx.Vec3(1.5, -2.25, 1e6))
local out = vx.Vec3()
vx.ObjectPositionVector(node, out)
check(out == vx.Vec3(1.5, -2.25, 1e6), "the position comes back: " .. tostring(out))
check(vx.ObjectPositionY(node) == -2.25, "Y comes back")
check((out + vx.Vec3(1, 1, 1)) * 2 == vx.Vec3(5, -2.5, 2e6 + 2), "Vec3 arithmetic")
vx.SetObjectName(node, "cube é")
check(vx.GetObjectName(node) == "cube é", "the name comes back")
local w = vx.wide("é—x")
check(w[0] == 0xE9 and w[1] == 0x2014 and w[2] == 0x78 and w[3] == 0, "UTF-8 becomes UCS-4")

-- Wide text and file names from Lua strings (UTF-8): the title read back
-- from the X server, the text drawn as its code points draw, a file loaded.
local title = "Größe € Lua"
vx.SetWindowTitle(title)
vx.EngineRunning()
local titles = io.popen("bash '" .. debug.getinfo(1, "S").source:sub(2):match("^(.*)/") .. "/window-titles.sh'"):read("*a")
check(("\n" .. titles):find("\n" .. title .. "\n", 1, true) ~= nil, "the window's title is '" .. title .. "': " .. titles)
local font = vx.LoadBitmapFont("Media/Arial.bmp")
local function drawn(text)
  vx.EngineRunning()
  vx.BeginScene(0, 0, 0)
  vx.Draw2DText(font, text, 10, 10, 300, 40)
  local pixels = ffi.new("unsigned char[?]", WIDTH * HEIGHT * 4)
  gl.glReadBuffer(GL_BACK)
  gl.glReadPixels(0, HEIGHT - 40, 160, 40, GL_RGBA, GL_UNSIGNED_BYTE, pixels)
  vx.EndScene()
  return ffi.string(pixels, 160 * 40 * 4)
end
local points = ffi.new("wchar_t[8]", { 0x47, 0x72, 0xF6, 0xDF, 0x65, 0x20, 0x20AC, 0 })
check(drawn("Größe €") == drawn(points), "the text drawn from a string is the one its code points draw")
check(drawn("Größe €") ~= drawn("Grosse E"), "and not another")
local folder = os.tmpname()
os.remove(folder)
os.execute("mkdir '" .. folder .. "' && cp Media/sydney.bmp '" .. folder .. "/Größe €.bmp'")
check(not vx.isnull(vx.LoadTexture(folder .. "/Größe €.bmp")), "a UTF-8 file name loads: " .. vx.GetErrorText())
os.execute("rm -r '" .. folder .. "'")
check(vx.VX_KEY_ESCAPE == 27 and vx.constants.VX_MOUSE_WHEEL == 7 and vx.VX_TIME_UNKNOWN == 0xFFFFFFFF, "the constants")

-- int out-parameters, and the built-in font (nil) measuring a string.
vx.DeleteAllObjects()
vx.CreateCamera(0, 0, -20, 0, 0, 0)
local px, py = ffi.new("int[1]", -7), ffi.new("int[1]", -7)
check(vx.ProjectToScreen(0, 0, 0, px, py) == true, "the camera's target projects: " .. vx.GetErrorText())
check(px[0] == WIDTH / 2 and py[0] == HEIGHT / 2, "to the window's centre: " .. px[0] .. ", " .. py[0])
check(vx.ProjectToScreen(0, 0, -40, px, py) == false and px[0] == WIDTH / 2, "behind the camera is no pixel")
check(vx.TextWidth(nil, "Größe") > vx.TextWidth(nil, "Gr"), "the built-in font measures a string")

vx.StopEngine()
if failures > 0 then
  io.stderr:write(failures, " check(s) failed\n")
  os.exit(1)
end
print("ok")
