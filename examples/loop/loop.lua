local vx = require("vornix")

if not vx.StartEngine(640, 480, 32, false, false, 0, true) then error(vx.GetErrorText()) end
local cube = vx.CreateCube(10)
vx.CreateCamera(0, 0, -30, 0, 0, 0)
vx.SetWindowTitle("Größe € - Lua")
while vx.EngineRunning() and not vx.KeyDown(vx.VX_KEY_ESCAPE) do
  vx.YrotateObject(cube, vx.GetTime() / 10)
  vx.BeginScene(30, 30, 60)
  vx.DrawScene()
  vx.EndScene()
end
vx.StopEngine()
