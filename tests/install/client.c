/* A game's first program, built against an installed Vornix Engine the way
 * its README says: it starts the engine, loads the installed demo level and
 * font, draws a frame and reads a pixel of it back.
 * Usage: client DATA_DIR   (the installed share/vornix)
 * Prints the header's version; exits 0 when everything worked. */
#include <vornix.h>

#include <GL/gl.h>
#include <stdio.h>

static int fail(const char* what) {
    fprintf(stderr, "client: %s\n", what);
    StopEngine();
    return 1;
}

int main(int argc, char** argv) {
    char path[4096];
    unsigned char px[4] = {0, 0, 0, 0};
    MeshHandle level;
    FontHandle font;
    if (argc != 2) {
        fprintf(stderr, "usage: client DATA_DIR\n");
        return 2;
    }
    printf("%d.%d.%d\n", VORNIX_VERSION_MAJOR, VORNIX_VERSION_MINOR, VORNIX_VERSION_PATCH);
    if (!StartEngine(320, 240, 32, 0, 0, 0, 0)) return fail("StartEngine gave 0");
    snprintf(path, sizeof path, "%s/Media/map-20kdm2.pk3", argv[1]);
    OpenZipFile(path, 1, 1);
    level = LoadMesh("20kdm2.bsp");
    if (!level) return fail("LoadMesh(\"20kdm2.bsp\") gave 0 after mounting the installed map");
    snprintf(path, sizeof path, "%s/Media/Arial.bmp", argv[1]);
    font = LoadBitmapFont(path);
    if (!font) return fail("LoadBitmapFont of the installed Media/Arial.bmp gave 0");
    if (!EngineRunning()) return fail("EngineRunning gave 0");
    BeginScene(20, 120, 200);
    DrawScene();
    glReadBuffer(GL_BACK);
    glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EndScene();
    StopEngine();
    if (px[0] != 20 || px[1] != 120 || px[2] != 200) {
        fprintf(stderr, "client: the frame's centre is %d,%d,%d, not the clear colour 20,120,200\n", px[0], px[1], px[2]);
        return 1;
    }
    return 0;
}
