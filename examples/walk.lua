-- walk, in Lua (LuaJIT): examples/walk.c's walk through a level, with
-- collision, through the Lua binding; frame for frame the same walk. The
-- arrow keys walk and turn; Escape or closing the window ends it.
--
--     cd build && LUA_PATH='bindings/lua/?.lua' luajit ../examples/walk.lua
--
-- With VORNIX_EXAMPLE_FRAMES=N it draws exactly N frames, saves the last to
-- VORNIX_EXAMPLE_SHOT (or walk.png) and ends.
local vx = require("vornix")

local frames = math.max(0, tonumber(os.getenv("VORNIX_EXAMPLE_FRAMES") or "") or 0)

local function fail(what)
  io.stderr:write("walk: ", what, ": ", vx.GetErrorText(), " (is Media/ in the working directory?)\n")
  vx.StopEngine()
  os.exit(1)
end

-- No vertical sync when drawing a set number of frames: there is no one to watch them.
if not vx.StartEngine(512, 384, 32, 0, 0, 0, frames == 0) then
  io.stderr:write("walk: could not open a window: ", vx.GetErrorText(), "\n")
  os.exit(1)
end
local font = vx.LoadBitmapFont("Media/Arial.bmp")

-- The level lies in a zip archive: mount it, then load by name.
vx.OpenZipFile("Media/map-20kdm2.pk3", 1, 1)
local mesh = vx.LoadMesh("20kdm2.bsp")
if vx.isnull(font) or vx.isnull(mesh) then fail("cannot load the font or the level") end
local level = vx.CreateOctreeObject(mesh)
-- The level's triangles, for the collision response.
local walls = vx.CreateOctreeCollisionStatic(mesh, level)
if vx.isnull(level) or vx.isnull(walls) then fail("cannot make the level's object or its selector") end

-- The walker's eyes, looking along -X; its body an ellipsoid 30 wide and 50
-- high whose centre lies 30 below the eyes, pulled down by 800 units per
-- second per second.
local heading = 270.0               -- degrees: 0 looks along +Z, 90 along +X
local camera = vx.CreateCamera(1750, 149, 1369, 1749, 149, 1369)
if not vx.AddCollisionResponse(camera, walls, 30, 50, 30, 800, 30) then
  fail("cannot give the camera a collision response")
end
local at = vx.Vec3()

local frame = 0
while not (frames > 0 and frame >= frames) and vx.EngineRunning() and not vx.KeyDown(vx.VX_KEY_ESCAPE) do
  frame = frame + 1
  -- What the walker wants this frame: turn (degrees) and step (world
  -- units), a fixed amount per frame, along its own axes.
  local step, turn = 0.0, 0.0
  if vx.KeyDown(vx.VX_KEY_UP) then step = 6.0 end
  if vx.KeyDown(vx.VX_KEY_DOWN) then step = -6.0 end
  if vx.KeyDown(vx.VX_KEY_LEFT) then turn = -2.0 end
  if vx.KeyDown(vx.VX_KEY_RIGHT) then turn = 2.0 end
  if frames > 0 then step, turn = 6.0, 0.5 end -- walking by itself
  heading = heading + turn
  vx.TurnObject(camera, 0, turn, 0)
  vx.MoveObject(camera, 0, 0, step)

  vx.BeginScene(166, 235, 255)
  vx.DrawScene() -- the response moves the camera as the scene is drawn
  vx.ObjectPositionVector(camera, at)
  vx.Draw2DText(font, string.format("at %.0f, %.0f, %.0f facing %.0f degrees", at.X, at.Y, at.Z, math.fmod(heading, 360)),
                10, 10, 500, 30)
  vx.Draw2DText(font, "arrow keys: walk and turn", 10, 30, 500, 50)
  vx.EndScene()
  vx.SetWindowTitle(string.format("Vornix Engine - walk (Lua), %d fps", vx.GetFps()))
end

local status = 0
if frames > 0 then
  local shot = os.getenv("VORNIX_EXAMPLE_SHOT")
  if not shot or shot == "" then shot = "walk.png" end
  if frame < frames then
    io.stderr:write(string.format("walk: the window closed after %d of %d frames\n", frame, frames))
    status = 1
  elseif not vx.SaveScreenShot(shot) then
    io.stderr:write("walk: could not save ", shot, ": ", vx.GetErrorText(), "\n")
    status = 1
  else
    print(string.format("walk: %d frames drawn, the last saved to %s", frames, shot))
  end
end
vx.StopEngine()
os.exit(status)
