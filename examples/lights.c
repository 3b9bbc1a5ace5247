/*
 * lights: lights and fog.
 *
 * A hall of pillars on a tiled floor, lit only by three coloured point lights
 * that drift along it, each shown by a small glowing ball, and fading into
 * fog in the distance.
 */
#include "example.h"

#include <math.h>

#define LIGHTS 3
#define ROWS 13

int main(void) {
    /* Red, green and blue light (0.0-1.0 each). */
    static const float COLOUR[LIGHTS][3] = {{1.0f, 0.3f, 0.2f}, {0.3f, 1.0f, 0.3f}, {0.3f, 0.4f, 1.0f}};
    Example ex;
    TextureHandle tiles;
    NodeHandle node, light[LIGHTS], ball[LIGHTS];
    float z;
    int i, j;

    if (!example_start(&ex, "lights", 512, 384, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - lights");
    tiles = LoadTexture("Media/stones.jpg");
    if (!tiles) return example_fail(&ex, "cannot load Media/stones.jpg");

    /* Fog of the background's colour: linear, from 200 to 1100 world units
     * from the camera. Each object that is to fade says so (SetObjectFogOn). */
    SetFog(20, 20, 30, VX_FOG_LINEAR, 200.0f, 1100.0f, 0.0f, 0, 0);
    /* A little light everywhere, so nothing is quite black. */
    SetAmbientLight(0.1f, 0.1f, 0.1f);

    /* The floor: many small tiles rather than one big one, since lights
     * colour the corners of what they light. */
    for (i = -4; i <= 4; i++) {
        for (j = 0; j < 2 * ROWS; j++) {
            node = CreateCube(50.0f);
            SetObjectScale(node, 1.0f, 0.1f, 1.0f);
            SetObjectPosition(node, 50.0f * (float)i, 0.0f, 50.0f * (float)j);
            TextureObject(node, tiles, 0);
            SetObjectFogOn(node);
        }
    }
    /* Two rows of pillars, each with a ball on top. */
    for (j = 0; j < ROWS; j++) {
        for (i = -1; i <= 1; i += 2) {
            node = CreateCube(20.0f);
            SetObjectScale(node, 1.0f, 6.0f, 1.0f);
            SetObjectPosition(node, 120.0f * (float)i, 60.0f, 100.0f * (float)j);
            TextureObject(node, tiles, 0);
            SetObjectFogOn(node);
            node = CreateSphere(18.0f, 32);
            SetObjectPosition(node, 120.0f * (float)i, 138.0f, 100.0f * (float)j);
            SetObjectFogOn(node);
        }
    }
    /* The lights, each with a ball that shines by itself (lighting off). */
    for (i = 0; i < LIGHTS; i++) {
        light[i] = CreateLight(0, 0.0f, 0.0f, 0.0f, COLOUR[i][0], COLOUR[i][1], COLOUR[i][2], 300.0f);
        ball[i] = CreateSphere(8.0f, 16);
        SetObjectLightOff(ball[i]);
        SetObjectFogOn(ball[i]);
    }

    CreateCamera(0.0f, 90.0f, -120.0f, 0.0f, 50.0f, 400.0f);

    while (example_frame(&ex)) {
        /* The lights drift along the hall, a fixed step each frame. */
        for (i = 0; i < LIGHTS; i++) {
            z = 100.0f + 250.0f * (float)i + 150.0f * sinf(0.02f * (float)ex.frame + 2.0f * (float)i);
            SetObjectPosition(light[i], 80.0f * cosf(0.03f * (float)ex.frame + (float)i), 50.0f, z);
            SetObjectPosition(ball[i], ObjectPositionX(light[i]), 50.0f, z);
        }
        BeginScene(20, 20, 30);
        DrawScene();
        EndScene();
    }
    return example_end(&ex);
}
