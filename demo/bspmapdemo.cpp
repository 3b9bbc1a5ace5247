// bspmapdemo: walks through a Quake 3 level with a first-person camera and
// shows the frame rate in the window title.
#include "vornix.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Run from the wrong folder the demo goes on, showing only the sky; it says
// first where it looked and what finds the media from anywhere.
void sayWhereMediaMustBe() {
    if (std::ifstream("Media/map-20kdm2.pk3")) return;
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    std::fprintf(stderr,
                 "bspmapdemo: no Media/map-20kdm2.pk3 in %s, the folder it was started in: start it in the folder "
                 "that holds Media/, or start the installed launcher, bin/bspmapdemo, which finds them from anywhere\n",
                 error ? "the working directory" : here.c_str());
}

}  // namespace

int main() {
    if (!StartEngine(800, 600, 32, 0, 0, 0, 1)) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            std::fprintf(stderr, "bspmapdemo: could not open its 800x600 OpenGL window: there is no display (DISPLAY is not set)\n");
        else
            std::fprintf(stderr, "bspmapdemo: could not open its 800x600 OpenGL window on display %s\n", display);
        return 1;
    }
    sayWhereMediaMustBe();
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
