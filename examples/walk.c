/*
 * walk: a walk through a level, with collision.
 *
 * Loads the Quake 3 level from its archive and walks a camera through it:
 * the arrow keys walk and turn. The camera has a collision response: its
 * body is an ellipsoid that slides along walls, climbs stairs and falls to
 * the floor under gravity instead of passing through them, so the walk
 * itself only turns and steps ahead. Left alone (as when drawing a set
 * number of frames) it walks ahead by itself, turning slowly.
 */
#include "example.h"

#include <math.h>
#include <wchar.h>

int main(void) {
    Example ex;
    MeshHandle mesh;
    NodeHandle level, camera;
    SelectorHandle walls;
    FontHandle font;
    Vec3 at;
    float heading = 270.0f; /* degrees: 0 looks along +Z, 90 along +X */
    float step, turn;
    wchar_t line[96];

    if (!example_start(&ex, "walk", 512, 384, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - walk");
    font = LoadBitmapFont("Media/Arial.bmp");

    /* The level lies in a zip archive: mount it, then load by name. */
    OpenZipFile("Media/map-20kdm2.pk3", 1, 1);
    mesh = LoadMesh("20kdm2.bsp");
    if (!font || !mesh) return example_fail(&ex, "cannot load the font or the level");
    level = CreateOctreeObject(mesh);
    /* The level's triangles, for the collision response. */
    walls = CreateOctreeCollisionStatic(mesh, level);
    if (!level || !walls) return example_fail(&ex, "cannot make the level's object or its selector");

    /* The walker's eyes, looking along -X; its body an ellipsoid 30 wide
     * and 50 high whose centre lies 30 below the eyes, pulled down by 800
     * units per second per second. */
    camera = CreateCamera(1750.0f, 149.0f, 1369.0f, 1749.0f, 149.0f, 1369.0f);
    if (!AddCollisionResponse(camera, walls, 30.0f, 50.0f, 30.0f, 800.0f, 30.0f))
        return example_fail(&ex, "cannot give the camera a collision response");

    while (example_frame(&ex)) {
        /* What the walker wants this frame: turn (degrees) and step (world
         * units), a fixed amount per frame, along its own axes. */
        step = 0.0f;
        turn = 0.0f;
        if (KeyDown(VX_KEY_UP)) step = 6.0f;
        if (KeyDown(VX_KEY_DOWN)) step = -6.0f;
        if (KeyDown(VX_KEY_LEFT)) turn = -2.0f;
        if (KeyDown(VX_KEY_RIGHT)) turn = 2.0f;
        if (ex.frames) { /* walking by itself */
            step = 6.0f;
            turn = 0.5f;
        }
        heading += turn;
        TurnObject(camera, 0.0f, turn, 0.0f);
        MoveObject(camera, 0.0f, 0.0f, step);

        BeginScene(166, 235, 255);
        DrawScene(); /* the response moves the camera as the scene is drawn */
        ObjectPositionVector(camera, &at);
        swprintf(line, sizeof line / sizeof line[0], L"at %.0f, %.0f, %.0f facing %.0f degrees", at.X, at.Y, at.Z,
                 fmodf(heading, 360.0f));
        Draw2DText(font, line, 10, 10, 500, 30);
        Draw2DText(font, L"arrow keys: walk and turn", 10, 30, 500, 50);
        EndScene();
    }
    return example_end(&ex);
}
