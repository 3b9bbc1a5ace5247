/*
 * Turns a cube until the window closes or Escape is down.
 */
#include "vornix.h"

int main(void) {
    if (!StartEngine(640, 480, 32, 0, 0, 0, 1)) return 1;
    NodeHandle cube = CreateCube(10.0f);
    CreateCamera(0, 0, -30, 0, 0, 0);
    SetWindowTitle(L"Größe € - C");
    while (EngineRunning() && !KeyDown(VX_KEY_ESCAPE)) {
        /* The angle follows the clock, not frames: 3600 ms give 360 degrees. */
        YrotateObject(cube, GetTime() / 10.0f);
        BeginScene(30, 30, 60);
        DrawScene();
        EndScene();
    }
    StopEngine();
    return 0;
}
