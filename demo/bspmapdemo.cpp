// bspmapdemo: walks through a Quake 3 level with a first-person camera and
// shows the frame rate in the window title.
#include "vornix.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

#ifdef _WIN32
// From kernel32 and user32, declared here: <windows.h> has a GetLastError of
// its own.
extern "C" __declspec(dllimport) unsigned long __stdcall GetModuleFileNameW(void* module, wchar_t* name,
                                                                             unsigned long size);
extern "C" __declspec(dllimport) int __stdcall MessageBoxW(void* window, const wchar_t* text, const wchar_t* caption,
                                                            unsigned type);

// A program double-clicked on Windows starts in its own folder (the SDK's
// bin/), or wherever a shortcut says: the demo looks for Media/ there, beside
// itself and in the folder above, and works in the first that holds it.
// Found nowhere, it says where it looked in a message box, and goes on
// showing only the sky.
void findMedia() {
    if (std::ifstream("Media/map-20kdm2.pk3")) return;
    std::error_code error;
    wchar_t name[32768];
    const unsigned long length = GetModuleFileNameW(nullptr, name, 32768);
    std::wstring looked = std::filesystem::current_path(error).wstring();
    if (length > 0 && length < 32768) {
        const std::filesystem::path beside = std::filesystem::path(name).parent_path();
        for (const std::filesystem::path& folder : {beside, beside.parent_path()}) {
            if (std::filesystem::exists(folder / "Media" / "map-20kdm2.pk3", error)) {
                std::filesystem::current_path(folder, error);
                if (!error) return;
            }
            looked += L"\n" + folder.wstring();
        }
    }
    const std::wstring text = L"bspmapdemo found no Media\\map-20kdm2.pk3 in these folders:\n" + looked +
                              L"\n\nKeep bspmapdemo.exe in the SDK's bin folder, beside its Media folder.";
    std::fwprintf(stderr, L"%ls\n", text.c_str());
    MessageBoxW(nullptr, text.c_str(), L"Vornix Engine - BSP Map Demo", 0x30 /* MB_ICONWARNING */);
}
#else
// Run from the wrong folder the demo goes on, showing only the sky; it says
// first where it looked and what finds the media from anywhere.
void findMedia() {
    if (std::ifstream("Media/map-20kdm2.pk3")) return;
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    std::fprintf(stderr,
                 "bspmapdemo: no Media/map-20kdm2.pk3 in %s, the folder it was started in: start it in the folder "
                 "that holds Media/, or start the installed launcher, bin/bspmapdemo, which finds them from anywhere\n",
                 error ? "the working directory" : here.c_str());
}
#endif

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
    findMedia();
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
