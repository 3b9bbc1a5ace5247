-- A walk through the level with collision, in Lua (LuaJIT).
--
-- The camera walks forward a fixed step each frame; the level's collision
-- makes it slide along walls and stand on the floor, and it turns a quarter
-- when a wall stops it. Escape or closing the window ends it.
--
--     LUA_PATH='build/lua/?.lua' luajit examples/walk.lua     (from a folder with Media/)
--
-- With VORNIX_EXAMPLE_FRAMES=N it draws N frames, saves VORNIX_EXAMPLE_SHOT
-- (walk.png by default) and ends.
local ffi = require("ffi")
local vx = require("vornix")

local STEP = 4.0                              -- world units a frame
local RX, RY, RZ = 30.0, 50.0, 30.0           -- the walker's ellipsoid
local GRAVITY = 3.0                           -- world units a frame, downwards

local frames = tonumber(os.getenv("VORNIX_EXAMPLE_FRAMES") or "0")
if vx.StartEngine(800, 600, 32, 0, 0, 0, 0) == 0 then
  io.stderr:write("walk: ", vx.GetLastError(), "\n")
  os.exit(1)
end
vx.OpenZipFile("Media/map-20kdm2.pk3", 1, 1)
local mesh = vx.LoadMesh("20kdm2.bsp")
if vx.isnull(mesh) then
  io.stderr:write("walk: ", vx.GetLastError(), "\n")
  os.exit(1)
end
local level = vx.CreateOctreeObject(mesh)
local selector = vx.CreateOctreeCollisionStatic(mesh, level)

local position = vx.Vec3(1750, 149, 1369)
local heading = 0.0                           -- degrees about Y, 0 along +X
local camera = vx.CreateCamera(position.X, position.Y, position.Z, position.X + 1, position.Y, position.Z)
local moved, hit = vx.Vec3(), ffi.new("NodeHandle[1]")

local drawn = 0
while vx.EngineRunning() ~= 0 do
  local escape = false
  while vx.KeyEventAvailable() ~= 0 do
    local event = vx.ReadKeyEvent()
    if event.KeyCode == vx.VX_KEY_ESCAPE and event.Pressed ~= 0 then escape = true end
  end
  if escape then break end

  local a = math.rad(heading)
  vx.RaycastEllipsoidFloats(selector, position.X, position.Y, position.Z, RX, RY, RZ,
                            math.cos(a) * STEP, -GRAVITY, math.sin(a) * STEP, moved, hit)
  local dx, dz = moved.X - position.X, moved.Z - position.Z
  if math.sqrt(dx * dx + dz * dz) < STEP / 2 then heading = heading + 90.0 end -- a wall: turn a quarter
  position = vx.Vec3(moved.X, moved.Y, moved.Z)
  a = math.rad(heading)
  vx.SetCameraPosition(camera, position.X, position.Y, position.Z)
  vx.SetCameraTarget(camera, position.X + math.cos(a) * 100, position.Y, position.Z + math.sin(a) * 100)

  vx.BeginScene(40, 60, 90)
  vx.DrawScene()
  vx.EndScene()
  vx.SetWindowTitle(string.format("Vornix walk (Lua) - %d fps", vx.GetFps()))
  drawn = drawn + 1
  if frames > 0 and drawn == frames then
    if vx.SaveScreenShot(os.getenv("VORNIX_EXAMPLE_SHOT") or "walk.png") == 0 then
      io.stderr:write("walk: ", vx.GetLastError(), "\n")
      os.exit(1)
    end
    break
  end
end
vx.StopEngine()
