/*
 * model: an animated model and its shadow.
 *
 * Loads an MD2 model, runs one of its animations while she turns on the
 * spot under a light, and gives her a shadow volume (shadows need the
 * stencil buffer, asked for when the engine starts).
 */
#include "example.h"

#include <math.h>

/* An MD2 model's "run" animation: its frames 40 to 45, each split into four
 * steps by the engine, so frames 160 to 183. */
#define RUN_FIRST 160.0f
#define RUN_FRAMES 24.0f

int main(void) {
    Example ex;
    MeshHandle mesh;
    TextureHandle skin, stones;
    NodeHandle model, floor, light;

    if (!example_start(&ex, "model", 512, 384, 1)) return 1;
    SetWindowTitle(L"Vornix Engine - model");
    mesh = LoadMesh("Media/sydney.md2");
    skin = LoadTexture("Media/sydney.bmp");
    stones = LoadTexture("Media/stones.jpg");
    if (!mesh || !skin || !stones) return example_fail(&ex, "cannot load Media/sydney.md2, sydney.bmp or stones.jpg");

    /* An animated object plays the mesh's frames; its shadow volume follows
     * its shape and falls on the floor. */
    model = CreateAnimatedObject(mesh);
    if (!model) return example_fail(&ex, "cannot make the animated object");
    TextureObject(model, skin, 0);
    AddShadowToObject(model);
    /* The example sets the frame itself, a fixed step each frame, rather
     * than letting the engine's clock play it. */
    SetObjectSpeed(model, 0.0f);

    floor = CreateCube(20.0f);
    SetObjectScale(floor, 10.0f, 0.1f, 10.0f);
    SetObjectPosition(floor, 0.0f, -26.0f, 0.0f);
    TextureObject(floor, stones, 0);

    /* White light from above and to the side, reaching 600 world units. */
    light = CreateLight(0, 60.0f, 120.0f, -40.0f, 1.0f, 1.0f, 1.0f, 600.0f);
    SetAmbientLight(0.3f, 0.3f, 0.3f);
    (void)light;

    CreateCamera(0.0f, 30.0f, -90.0f, 0.0f, 0.0f, 0.0f);

    while (example_frame(&ex)) {
        SetObjectFrame(model, RUN_FIRST + fmodf(0.8f * (float)ex.frame, RUN_FRAMES));
        YrotateObject(model, 1.5f * (float)ex.frame);
        BeginScene(60, 60, 80);
        DrawScene();
        EndScene();
    }
    return example_end(&ex);
}
