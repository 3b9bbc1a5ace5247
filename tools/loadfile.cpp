// loadfile KIND FILE: loads one file through the library the way a game does
// and draws a frame with what it got. KIND is mesh, texture, font or archive
// (an archive is mounted and the level and models a game would look for in it
// are loaded). Prints "loaded" or "refused" and exits 0; anything else (a
// signal, a sanitizer report, no exit) is a fault. A refused file of one
// kind is also followed by "last error: " and what GetErrorText said.
#include "vornix.h"

#include <cstdio>
#include <cstring>

namespace {

// Names a game looks for in a mounted archive.
const char* const kArchiveMeshes[] = {"20kdm2.bsp", "model.md2", "model.obj"};
const char* const kArchiveTextures[] = {"skin.bmp", "skin.tga", "skin.jpg"};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: loadfile mesh|texture|font|archive FILE\n");
        return 2;
    }
    const char* kind = argv[1];
    const char* file = argv[2];
    if (!StartEngine(320, 240, 32, 0, 0, 0, 0)) {
        std::fprintf(stderr, "loadfile: the engine did not start (no display?)\n");
        return 2;
    }
    bool loaded = false;
    TextureHandle texture = nullptr;
    FontHandle font = nullptr;
    auto mesh = [&loaded](const char* name) {
        if (MeshHandle m = LoadMesh(name)) {
            loaded = true;
            CreateOctreeObject(m);
        }
    };
    if (!std::strcmp(kind, "mesh")) {
        mesh(file);
    } else if (!std::strcmp(kind, "texture")) {
        texture = LoadTexture(file);
        loaded = texture != nullptr;
    } else if (!std::strcmp(kind, "font")) {
        font = LoadBitmapFont(file);
        loaded = font != nullptr;
    } else if (!std::strcmp(kind, "archive")) {
        OpenZipFile(file, 1, 1);
        for (const char* name : kArchiveMeshes) mesh(name);
        for (const char* name : kArchiveTextures)
            if (TextureHandle t = LoadTexture(name)) texture = t, loaded = true;
    } else {
        std::fprintf(stderr, "loadfile: unknown kind %s\n", kind);
        StopEngine();
        return 2;
    }
    // The reason of the refusal, before drawing can set another.
    char reason[1024] = "";
    if (!loaded) std::snprintf(reason, sizeof reason, "%s", GetErrorText());
    CreateCamera(0, 50, -100, 0, 0, 0);
    for (int frame = 0; frame < 2 && EngineRunning(); ++frame) {
        BeginScene(0, 0, 0);
        DrawScene();
        if (texture) DrawImage(texture, 0, 0);
        if (font) Draw2DText(font, L"The quick brown fox: 0123456789 \x00e9\x20ac\x4e2d!", 0, 0, 320, 20);
        EndScene();
    }
    StopEngine();
    if (!loaded && std::strcmp(kind, "archive") != 0) std::printf("last error: %s\n", reason);
    std::puts(loaded ? "loaded" : "refused");
    return 0;
}
