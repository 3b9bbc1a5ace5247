/*
 * particles: a particle system.
 *
 * A fire burns in the level: a particle system whose box emitter sends
 * glowing sprites upwards. Their material adds their colour to what is
 * behind them, so black is invisible and the level shows through the flames.
 */
#include "example.h"

int main(void) {
    Example ex;
    MeshHandle mesh;
    TextureHandle sprite;
    NodeHandle fire;
    unsigned int next;

    if (!example_start(&ex, "particles", 512, 384, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - particles");
    OpenZipFile("Media/map-20kdm2.pk3", 1, 1);
    mesh = LoadMesh("20kdm2.bsp");
    sprite = LoadTexture("Media/particle.bmp");
    if (!mesh || !sprite) return example_fail(&ex, "cannot load the level or Media/particle.bmp");
    CreateOctreeObject(mesh);

    /* A particle system without the default emitter, on the floor ahead. */
    fire = CreateParticle(0, 0, -1, 1950.0f, 70.0f, 1369.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    /* Its emitter: particles start anywhere in a box 60 units wide (relative
     * to the system), move up 0.06 world units per millisecond, spreading by up to
     * 12 degrees; 80 to 120 of them a second, from dark red to yellow, each
     * living 0.8 to 1.6 seconds. */
    SetParticleEmitter(fire, -30.0f, 0.0f, -30.0f, 30.0f, 10.0f, 30.0f, 0.0f, 0.06f, 0.0f, 80, 120,
                       128, 32, 0, 255, 200, 64, 800, 1600, 12);
    SetParticleSize(fire, 24.0f, 24.0f);
    /* Sprites that add their colour, unlit, and that do not hide each other. */
    TextureObject(fire, sprite, 0);
    SetObjectLightOff(fire);
    SetObjectMaterialType(fire, VX_MATERIAL_TRANSPARENT_ADD_COLOR);
    DisableObjectZwrite(fire);

    CreateCamera(1750.0f, 149.0f, 1369.0f, 1950.0f, 110.0f, 1369.0f);

    /* Particles are born and age by the engine's clock, not by frames: to
     * look the same however fast the machine draws, the example keeps to 25
     * frames a second of that clock. The world stays paused while a frame is
     * drawn, and runs only while the example waits for the next 40 ms of its
     * clock (which moves on in EngineRunning): a slow frame is not counted. */
    SetWorldPaused(1);
    next = GetTime();
    while (example_frame(&ex)) {
        next += 40;
        SetWorldPaused(0);
        while (GetTime() < next && EngineRunning()) {
        }
        SetWorldPaused(1);
        BeginScene(0, 0, 0);
        DrawScene();
        EndScene();
    }
    return example_end(&ex);
}
