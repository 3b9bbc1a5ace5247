/*
 * walk: a walk through a level, with collision.
 *
 * Loads the Quake 3 level from its archive and walks a camera through it:
 * the arrow keys walk and turn, and every step goes through the level's
 * triangles as an ellipsoid, so the walker slides along walls, climbs stairs
 * and falls to the floor instead of passing through them. Left alone (as
 * when drawing a set number of frames) it walks ahead by itself, turning
 * slowly.
 */
#include "example.h"

#include <math.h>
#include <wchar.h>

#define PI 3.14159265f

int main(void) {
    Example ex;
    MeshHandle mesh;
    NodeHandle level, camera, hit;
    SelectorHandle walls;
    FontHandle font;
    Vec3 at = {1750.0f, 149.0f, 1369.0f}; /* where the walker's eyes are */
    Vec3 next;
    float heading = 270.0f;               /* degrees: 0 looks along +Z, 90 along +X */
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
    /* The level's triangles, for the collision queries. */
    walls = CreateOctreeCollisionStatic(mesh, level);
    if (!level || !walls) return example_fail(&ex, "cannot make the level's object or its selector");

    camera = CreateCamera(at.X, at.Y, at.Z, at.X + 1.0f, at.Y, at.Z);

    while (example_frame(&ex)) {
        /* What the walker wants this frame: turn (degrees) and step (world
         * units), a fixed amount per frame. */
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

        /* The body is an ellipsoid 30 wide and 50 high around the eyes; the
         * move is the step ahead plus a fall of 4 units a frame (gravity).
         * The query slides it along whatever it touches and gives back where
         * it ends. */
        hit = 0;
        RaycastEllipsoidFloats(walls, at.X, at.Y, at.Z, 30.0f, 50.0f, 30.0f,
                               step * sinf(heading * PI / 180.0f), -4.0f, step * cosf(heading * PI / 180.0f),
                               &next, &hit);
        at = next;
        SetCameraPosition(camera, at.X, at.Y, at.Z);
        SetCameraTarget(camera, at.X + sinf(heading * PI / 180.0f), at.Y, at.Z + cosf(heading * PI / 180.0f));

        BeginScene(166, 235, 255);
        DrawScene();
        swprintf(line, sizeof line / sizeof line[0], L"at %.0f, %.0f, %.0f facing %.0f degrees", at.X, at.Y, at.Z,
                 fmodf(heading, 360.0f));
        Draw2DText(font, line, 10, 10, 500, 30);
        Draw2DText(font, L"arrow keys: walk and turn", 10, 30, 500, 50);
        EndScene();
    }
    return example_end(&ex);
}
