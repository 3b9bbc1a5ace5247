using Vornix;
using static Vornix.Vx;

static class Loop
{
    static int Main()
    {
        if (!StartEngine(640, 480, 32, false, false, 0, true)) return 1;
        NodeHandle cube = CreateCube(10);
        CreateCamera(0, 0, -30, 0, 0, 0);
        SetWindowTitle("Größe € - C#");
        while (EngineRunning() && !KeyDown(KeyCode.Escape))
        {
            YrotateObject(cube, GetTime() / 10f);
            BeginScene(30, 30, 60);
            DrawScene();
            EndScene();
        }
        StopEngine();
        return 0;
    }
}
