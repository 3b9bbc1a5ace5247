import vornix as vx

if not vx.StartEngine(640, 480, 32, False, False, 0, True):
    raise SystemExit(vx.GetErrorText())
cube = vx.CreateCube(10.0)
vx.CreateCamera(0, 0, -30, 0, 0, 0)
vx.SetWindowTitle("Größe € - Python")
while vx.EngineRunning() and not vx.KeyDown(vx.VX_KEY_ESCAPE):
    vx.YrotateObject(cube, vx.GetTime() / 10)
    vx.BeginScene(30, 30, 60)
    vx.DrawScene()
    vx.EndScene()
vx.StopEngine()
