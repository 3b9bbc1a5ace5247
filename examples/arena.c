/*
 * arena: a first-person shooting game in the Quake 3 level.
 *
 * Look around with the mouse, walk with W, S, A, D or the arrow keys, jump
 * with Space, shoot with the left mouse button or F at the cross in the
 * middle. Four humming drones float in the level, each with its name over
 * it; a shot that meets a wall first hits the wall. You have twelve shots:
 * hit every drone to win. P pauses, R starts again.
 *
 * What the game does not work out for itself: the library says where the
 * player looks (ObjectForwardVector, for the gun), what a shot meets first
 * (PickObject with the world's selector: walls block, and the level around
 * the player is not "hit"), how wide a text is (TextWidth) and how large
 * the window is (WindowWidth); the ears go with the camera
 * (AttachListenerToCamera) and a pause stops the whole world
 * (SetWorldPaused).
 *
 * Left alone with a set number of frames (VORNIX_EXAMPLE_FRAMES, as the
 * gallery runs it) it plays a game by itself from a script: it shoots a
 * drone, shoots one behind a wall (and hits the wall), jumps, pauses, spends
 * its shots, starts again and shoots once more. Each scripted frame moves by
 * the same step, so every run draws the same frames.
 */
#include "example.h"

#include <string.h>
#include <wchar.h>

#define DRONES 4
#define SHOTS 12
#define TRACER_FRAMES 12

typedef struct Drone {
    const wchar_t* name;
    float x, y, z;   /* where it floats */
    float swing;     /* how far it drifts across the hall (along z) each way */
    NodeHandle node; /* 0 once it is shot */
    SoundHandle hum;
} Drone;

static Drone drones[DRONES] = {
    {L"Red drone", 1450.0f, 145.0f, 1369.0f, 0.0f, 0, 0},
    {L"Blue drone", 1300.0f, 185.0f, 1440.0f, 30.0f, 0, 0},
    {L"Hidden drone", 1620.0f, 145.0f, 1060.0f, 0.0f, 0, 0}, /* behind the wall on the left */
    {L"Far drone", 950.0f, 115.0f, 1290.0f, 20.0f, 0, 0},
};
static const int droneColours[DRONES][3] = {{255, 80, 80}, {90, 140, 255}, {255, 220, 60}, {120, 255, 120}};

/* What the player does in one frame. */
typedef struct Input {
    float walk, strafe, turn; /* world units and degrees this frame */
    int jump, pause, restart;
    int shoot;         /* 1 to shoot this frame */
    float aimX, aimY;  /* where: fractions of the window */
} Input;

/* The game as it stands. */
typedef struct Game {
    int score, shots;
    int paused, over;
    int tracer;           /* frames the last shot's line still shows */
    Vec3 tracerFrom, tracerTo;
    const wchar_t* said;  /* what the last shot did */
} Game;

static int soundOn; /* the sound engine started */
static FontHandle font;
static SelectorHandle world; /* the level's walls and the drones, for walking and shooting */

static const Vec3 start = {1750.0f, 144.0f, 1369.0f}; /* standing on the floor */

static void make_drones(void) {
    int i;
    for (i = 0; i < DRONES; i++) {
        Drone* d = &drones[i];
        d->node = CreateSphere(14.0f, 16);
        SetObjectPosition(d->node, d->x, d->y, d->z);
        SetObjectLightOff(d->node);
        SetObjectColor(d->node, droneColours[i][0], droneColours[i][1], droneColours[i][2]);
        /* Solid to walk into and to shoot: its box joins the world's selector
         * (and leaves it when the drone is shot). */
        AddToMetaSelector(world, CreateBoxCollision(d->node));
        /* Its name over it: hidden by the walls, like the drone itself. */
        CreateTextLabel(d->node, font, d->name, droneColours[i][0], droneColours[i][1], droneColours[i][2]);
        /* Each hums where it floats: looped, tracked so that it can move and stop. */
        d->hum = soundOn ? Play3DSound("Media/hello.wav", d->x, d->y, d->z, 1, 0, 1, VX_STREAM_AUTO, 0) : 0;
        if (d->hum) SetMinDistance(d->hum, 60.0f);
    }
}

static void remove_drone(Drone* d) {
    if (d->hum) {
        StopSound(d->hum);
        ReleaseSound(d->hum);
        d->hum = 0;
    }
    ObjectDelete(d->node); /* its label goes with it */
    d->node = 0;
}

static void new_game(Game* g, NodeHandle camera) {
    int i;
    for (i = 0; i < DRONES; i++)
        if (drones[i].node) remove_drone(&drones[i]);
    make_drones();
    SetObjectPosition(camera, start.X, start.Y, start.Z);
    SetCameraTarget(camera, start.X - 1.0f, start.Y, start.Z); /* looking along -X */
    memset(g, 0, sizeof *g);
    g->shots = SHOTS;
    g->said = L"";
}

/* The scripted player, frame by frame. */
static void scripted(long frame, Input* in) {
    memset(in, 0, sizeof *in);
    in->aimX = 0.5f;
    in->aimY = 0.5f;
    if (frame == 12) in->shoot = 1;                        /* the red drone, straight ahead */
    if (frame > 14 && frame <= 40) in->turn = -2.6f;       /* round to the left wall */
    if (frame == 44) in->shoot = 1;                        /* at the hidden drone: the wall is hit */
    if (frame == 48) in->jump = 1;
    if (frame == 60 || frame == 72) in->pause = 1;         /* paused for twelve frames */
    if (frame > 60 && frame < 72) in->walk = 5.0f;         /* (nothing moves while paused) */
    if (frame >= 76 && frame < 110 && frame % 3 == 0) in->shoot = 1; /* every shot spent */
    if (frame == 118) in->restart = 1;
    if (frame > 120 && frame <= 128) in->walk = 4.0f;
    if (frame > 128 && frame <= 134) in->turn = -1.0f;
    if (frame == 140 && drones[1].node) { /* a click on the blue drone, where it shows in the window */
        int x, y;
        if (ProjectToScreen(drones[1].x, drones[1].y, ObjectPositionZ(drones[1].node), &x, &y)) {
            in->shoot = 1;
            in->aimX = (float)x / (float)WindowWidth();
            in->aimY = (float)y / (float)WindowHeight();
        }
    }
}

/* The player at the keys and the mouse: the first-person camera walks,
 * looks and jumps by itself; P, R, F and the mouse button act once per press. */
static void played(int* wasDown, Input* in) {
    int down[4];
    memset(in, 0, sizeof *in);
    down[0] = KeyDown(VX_KEY_P);
    down[1] = KeyDown(VX_KEY_R);
    down[2] = KeyDown(VX_KEY_F);
    down[3] = MouseDown(VX_BUTTON_LEFT);
    in->pause = down[0] && !wasDown[0];
    in->restart = down[1] && !wasDown[1];
    in->aimX = 0.5f;
    in->aimY = 0.5f;
    if (down[2] && !wasDown[2]) in->shoot = 1;
    if (down[3] && !wasDown[3]) {
        /* The mouse in pixels, made fractions of the window. */
        in->shoot = 1;
        in->aimX = (float)MouseX() / (float)WindowWidth();
        in->aimY = (float)MouseY() / (float)WindowHeight();
    }
    memcpy(wasDown, down, sizeof down);
}

static void shoot(Game* g, NodeHandle camera, float x, float y) {
    Vec3 hit, forward;
    NodeHandle what;
    int i;
    if (g->shots == 0) return;
    g->shots--;
    /* The gun: ahead of the eyes, a little to the right and below. */
    ObjectPositionVector(camera, &g->tracerFrom);
    ObjectForwardVector(camera, &forward);
    g->tracerFrom.X += forward.X * 12.0f + forward.Z * 6.0f;
    g->tracerFrom.Y += forward.Y * 12.0f - 8.0f;
    g->tracerFrom.Z += forward.Z * 12.0f - forward.X * 6.0f;
    /* The first thing on the line of fire: a drone, or a wall of the level. */
    what = PickObject(x, y, world, &hit);
    g->tracer = what ? TRACER_FRAMES : 0;
    g->tracerTo = hit;
    g->said = what ? L"The shot hit a wall" : L"The shot flew off into the dark";
    for (i = 0; i < DRONES; i++)
        if (what && what == drones[i].node) {
            remove_drone(&drones[i]);
            g->score++;
            g->said = L"Hit!";
        }
    if (g->score == DRONES)
        g->over = 1;
    else if (g->shots == 0)
        g->over = 1;
}

/* Text at (left, top) in a colour, over a dark shadow that keeps it
 * readable on the bright walls. */
static void text(const wchar_t* line, int left, int top, int r, int g, int b) {
    const int w = TextWidth(font, line), h = TextHeight(font, line);
    Draw2DTextColor(font, line, left + 2, top + 2, left + 2 + w, top + 2 + h, 0, 0, 0);
    Draw2DTextColor(font, line, left, top, left + w, top + h, r, g, b);
}

/* Text centred across the window at a height. */
static void centred(const wchar_t* line, int top, int r, int g, int b) {
    text(line, (WindowWidth() - TextWidth(font, line)) / 2, top, r, g, b);
}

static void draw_hud(const Game* g) {
    wchar_t line[96];
    const int width = WindowWidth(), height = WindowHeight();
    const int low = g->shots <= 3;
    /* The cross in the middle of the window. */
    text(L"+", (width - TextWidth(font, L"+")) / 2, (height - TextHeight(font, L"+")) / 2, 255, 255, 255);
    /* The score on the left, the shots on the right, measured to end at the edge. */
    swprintf(line, sizeof line / sizeof line[0], L"Drones hit: %d of %d", g->score, DRONES);
    text(line, 12, 10, 255, 230, 120);
    swprintf(line, sizeof line / sizeof line[0], L"Shots: %d", g->shots);
    text(line, width - 12 - TextWidth(font, line), 10, low ? 255 : 160, low ? 90 : 255, low ? 90 : 160);
    centred(g->said, height - 40, 230, 230, 230);
    if (g->over) {
        centred(g->score == DRONES ? L"YOU WIN" : L"GAME OVER: no shots left", height / 2 - 60, 255, 80, 60);
        centred(L"R plays again", height / 2 + 30, 255, 255, 255);
    } else if (g->paused) {
        centred(L"PAUSED (P goes on)", height / 2 - 60, 120, 200, 255);
    }
}

int main(void) {
    Example ex;
    MeshHandle mesh;
    NodeHandle level, camera;
    SelectorHandle walls;
    Game game;
    Input in;
    int wasDown[4] = {0, 0, 0, 0};
    /* The first-person camera's keys: W, S, A, D and the arrows, Space jumps. */
    const KeyMapEntry keys[] = {
        {VX_ACTION_MOVE_FORWARD, VX_KEY_W},  {VX_ACTION_MOVE_FORWARD, VX_KEY_UP},
        {VX_ACTION_MOVE_BACKWARD, VX_KEY_S}, {VX_ACTION_MOVE_BACKWARD, VX_KEY_DOWN},
        {VX_ACTION_STRAFE_LEFT, VX_KEY_A},   {VX_ACTION_STRAFE_LEFT, VX_KEY_LEFT},
        {VX_ACTION_STRAFE_RIGHT, VX_KEY_D},  {VX_ACTION_STRAFE_RIGHT, VX_KEY_RIGHT},
        {VX_ACTION_JUMP_UP, VX_KEY_SPACE},
    };
    int i;

    if (!example_start(&ex, "arena", 640, 480, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - arena");
    font = LoadBitmapFont("Media/sans-16.xml");
    OpenZipFile("Media/map-20kdm2.pk3", 1, 1);
    mesh = LoadMesh("20kdm2.bsp");
    if (!font || !mesh) return example_fail(&ex, "cannot load the font or the level");
    level = CreateOctreeObject(mesh);
    walls = CreateOctreeCollisionStatic(mesh, level);
    world = CreateMetaSelector();
    if (!level || !walls || !world || !AddToMetaSelector(world, walls))
        return example_fail(&ex, "cannot make the level's object or its selectors");

    /* The sound engine may be missing: the game goes on silent. */
    soundOn = StartSoundEngine();
    if (!soundOn) fprintf(stderr, "arena: no sound (%s); going on without it\n", GetErrorText());

    /* The player's eyes: a first-person camera turning 100 degrees as the
     * mouse crosses the window, walking 0.3 units a millisecond on the
     * level, jumping at 300 units a second. Its body an ellipsoid 30 wide
     * and 50 high, its centre 30 below the eyes, falling at 800 units per
     * second per second. */
    camera = CreateFPSCamera(0, 100.0f, 0.3f, -1, keys, (int)(sizeof keys / sizeof keys[0]), 1, 300.0f);
    if (!camera || !AddCollisionResponse(camera, world, 30.0f, 50.0f, 30.0f, 800.0f, 30.0f))
        return example_fail(&ex, "cannot give the player a collision response");
    if (soundOn) AttachListenerToCamera(camera); /* the ears go where the eyes go */
    /* Played by the script, the camera takes no keys or mouse of its own. */
    if (ex.frames) SetCameraInput(camera, 0);
    new_game(&game, camera);

    while (example_frame(&ex)) {
        if (ex.frames)
            scripted(ex.frame, &in);
        else
            played(wasDown, &in);

        if (in.restart) {
            new_game(&game, camera);
            SetWorldPaused(0);
        }
        if (in.pause && !game.over) {
            game.paused = !game.paused;
            SetWorldPaused(game.paused); /* falls, jumps and the camera's walk stand still */
        }
        /* A paused or finished game takes no walking or looking. */
        if (!ex.frames) SetCameraInput(camera, !game.paused && !game.over);
        if (!game.paused && !game.over) {
            TurnObject(camera, 0.0f, in.turn, 0.0f);
            MoveObject(camera, in.strafe, 0.0f, in.walk);
            if (in.jump) JumpObject(camera, 300.0f); /* only from the ground */
            if (in.shoot) shoot(&game, camera, in.aimX, in.aimY);
            /* The drones drift to and fro, a fixed step each frame. */
            for (i = 0; i < DRONES; i++)
                if (drones[i].node && drones[i].swing > 0.0f) {
                    const long t = ex.frame % 120;
                    const float along = (t < 60 ? (float)t : (float)(120 - t)) / 60.0f * 2.0f - 1.0f;
                    ZpositionObject(drones[i].node, drones[i].z + along * drones[i].swing);
                    if (drones[i].hum)
                        SetSoundPosition(drones[i].hum, drones[i].x, drones[i].y, ObjectPositionZ(drones[i].node));
                }
        }
        if (soundOn) UpdateSounds();

        BeginScene(20, 20, 30);
        DrawScene();
        if (game.tracer > 0) {
            Create3DLine(game.tracerFrom.X, game.tracerFrom.Y, game.tracerFrom.Z, game.tracerTo.X, game.tracerTo.Y,
                         game.tracerTo.Z, 255, 240, 120);
            if (!game.paused) game.tracer--;
        }
        draw_hud(&game);
        EndScene();
    }
    if (soundOn) StopSoundEngine();
    return example_end(&ex);
}
