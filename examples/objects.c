/*
 * objects: objects, placement and a camera.
 *
 * Builds a small scene from the engine's own shapes: a textured floor, a ring
 * of cubes turning on their spots and a sphere in the middle going up and
 * down, seen by a camera that slowly circles them.
 */
#include "example.h"

#include <math.h>

#define CUBES 8
#define PI 3.14159265f

int main(void) {
    Example ex;
    TextureHandle wall, stones;
    NodeHandle floor, sphere, camera;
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

    /* A ring of cubes, each turned to face the middle (angles in degrees). */
    for (i = 0; i < CUBES; i++) {
        angle = 2.0f * PI * (float)i / CUBES;
        cubes[i] = CreateCube(20.0f);
        SetObjectPosition(cubes[i], 80.0f * cosf(angle), 10.0f, 80.0f * sinf(angle));
        YrotateObject(cubes[i], -angle * 180.0f / PI);
        TextureObject(cubes[i], wall, 0);
    }
    sphere = CreateSphere(25.0f, 32);
    TextureObject(sphere, stones, 0);

    /* There are no lights in this scene: objects shown unlit keep their
     * textures' own colours. */
    SetObjectLightOff(floor);
    SetObjectLightOff(sphere);
    for (i = 0; i < CUBES; i++) SetObjectLightOff(cubes[i]);

    /* A fixed camera: where it stands and the point it looks at. */
    camera = CreateCamera(0.0f, 90.0f, -200.0f, 0.0f, 10.0f, 0.0f);

    while (example_frame(&ex)) {
        /* Each frame moves everything by a fixed step. */
        angle = 0.01f * (float)ex.frame;
        SetCameraPosition(camera, 200.0f * sinf(angle), 90.0f, -200.0f * cosf(angle));
        SetCameraTarget(camera, 0.0f, 10.0f, 0.0f);
        for (i = 0; i < CUBES; i++) YrotateObject(cubes[i], ObjectAngleY(cubes[i]) + 2.0f);
        YpositionObject(sphere, 30.0f + 20.0f * sinf(0.05f * (float)ex.frame));

        BeginScene(90, 120, 160);
        DrawScene();
        EndScene();
    }
    return example_end(&ex);
}
