// bspmapdemo: walks through a Quake 3 level with a first-person camera and
// shows the frame rate in the window title.
#include "vornix.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    if (!StartEngine(800, 600, 32, 0, 0, 0, 1)) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            std::fprintf(stderr, "bspmapdemo: could not open its 800x600 OpenGL window: there is no display (DISPLAY is not set)\n");
        else
            std::fprintf(stderr, "bspmapdemo: could not open its 800x600 OpenGL window on display %s\n", display);
        return 1;
    }
    FontHandle font = LoadBitmapFont("Media/Arial.bmp");
    (void)font;  // held for the whole run; the demo draws no text
    OpenZipFile("Media/map-20kdm2.pk3", 1, 1);
    MeshHandle mesh = LoadMesh("20kdm2.bsp");
    NodeHandle level = CreateOctreeObject(mesh);
    (void)level;
    NodeHandle camera = CreateFPSCamera(0, 100.0f, 1.0f, -1, 0, 0, 0, 0.0f);
    SetCameraPosition(camera, 1750.0f, 149.0f, 1369.0f);

    while (EngineRunning()) {
        BeginScene(166, 235, 255);
        const int fps = GetFps();
        const std::string title = "Vornix Engine - BSP Map Demo FPS : " + std::to_string(fps);
        {
            const std::wstring wideTitle(title.begin(), title.end());  // plain ASCII: one wide char each
            SetWindowTitle(wideTitle.c_str());
        }
        DrawScene();
        EndScene();
    }
    StopEngine();
    return 0;
}
