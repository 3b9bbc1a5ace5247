/*
 * objects: objects, colours, placement and a camera on a pivot.
 *
 * Builds a small scene from the engine's own shapes: a textured floor, a ring
 * of tinted cubes turning on their spots and a sphere in the middle going up
 * and down, seen by a camera that slowly circles them on a pivot.
 */
#include "example.h"

#include <math.h>

#define CUBES 8
#define PI 3.14159265f

int main(void) {
    Example ex;
    TextureHandle wall, stones;
    NodeHandle floor, sphere, rig, camera;
    NodeHandle cubes[CUBES];
    float angle;
    int i;

    if (!example_start(&ex, "objects", 512, 384, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - objects");
    wall = LoadTexture("Media/wall.jpg");
    stones = LoadTexture("Media/stones.jpg");
    if (!wall || !stones) return example_fail(&ex, "cannot load Media/wall.jpg or Media/stones.jpg");

    /* A flat floor: a cube squashed by its scale. Objects are made at the
     * origin; positions are in world units. */
    floor = CreateCube(10.0f);
    SetObjectScale(floor, 40.0f, 0.5f, 40.0f);
    SetObjectPosition(floor, 0.0f, -2.5f, 0.0f);
    TextureObject(floor, stones, 0);

    /* A ring of cubes, each turned to face the middle (angles in degrees),
     * the wall texture tinted a colour of its own (0-255 each). */
    for (i = 0; i < CUBES; i++) {
        angle = 2.0f * PI * (float)i / CUBES;
        cubes[i] = CreateCube(20.0f);
        SetObjectPosition(cubes[i], 80.0f * cosf(angle), 10.0f, 80.0f * sinf(angle));
        YrotateObject(cubes[i], -angle * 180.0f / PI);
        TextureObject(cubes[i], wall, 0);
        SetObjectColor(cubes[i], i & 1 ? 255 : 120, i & 2 ? 255 : 140, i & 4 ? 255 : 160);
    }
    sphere = CreateSphere(25.0f, 32);
    TextureObject(sphere, stones, 0);

    /* There are no lights in this scene: objects shown unlit keep their
     * textures' own colours. */
    SetObjectLightOff(floor);
    SetObjectLightOff(sphere);
    for (i = 0; i < CUBES; i++) SetObjectLightOff(cubes[i]);

    /* A camera on a rig: a pivot in the middle, never drawn, that carries
     * the camera round as it turns. The camera stands 200 units out from it
     * and keeps looking at the point it was aimed at. */
    rig = CreatePivot(0);
    camera = CreateCamera(0.0f, 90.0f, -200.0f, 0.0f, 10.0f, 0.0f);
    SetObjectParent(camera, rig, 0);

    while (example_frame(&ex)) {
        /* Each frame moves everything by a fixed step. */
        YrotateObject(rig, -0.01f * (float)ex.frame * 180.0f / PI);
        for (i = 0; i < CUBES; i++) YrotateObject(cubes[i], ObjectAngleY(cubes[i]) + 2.0f);
        YpositionObject(sphere, 30.0f + 20.0f * sinf(0.05f * (float)ex.frame));

        BeginScene(90, 120, 160);
        DrawScene();
        EndScene();
    }
    return example_end(&ex);
}
