/*
 * sound3d: a sound in 3D.
 *
 * A voice (Media/hello.wav, looped) circles the listener, who stands at the
 * middle facing along +Z: it is heard from the left, then the front, the
 * right and behind. Seen from above, the grey block is the listener (its
 * white nose shows where it faces) and the ball is where the sound is. On a
 * machine without an audio device the example says so and goes on silent.
 */
#include "example.h"

#include <math.h>
#include <wchar.h>

#define PI 3.14159265f
#define RADIUS 60.0f

int main(void) {
    Example ex;
    FontHandle font;
    NodeHandle listener, nose, ball;
    SoundHandle voice = 0;
    float angle, x, z, a, b;
    int i;
    wchar_t line[96];

    if (!example_start(&ex, "sound3d", 512, 384, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - sound3d");
    font = LoadBitmapFont("Media/Arial.bmp");
    if (!font) return example_fail(&ex, "cannot load Media/Arial.bmp");

    /* The sound engine is separate from the window and may be missing. */
    if (StartSoundEngine()) {
        /* The listener at the origin, looking along +Z, up is +Y, not moving. */
        SetListenerPosition(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
        /* Looped, started at once, tracked (so it has a handle to move it by),
         * streamed or not as the engine sees fit, no effects. */
        voice = Play3DSound("Media/hello.wav", -RADIUS, 0, 0, 1, 0, 1, VX_STREAM_AUTO, 0);
        if (voice)
            SetMinDistance(voice, 20.0f); /* full volume up to 20 world units away, fading beyond */
        else
            fprintf(stderr, "sound3d: cannot play Media/hello.wav: %s\n", GetErrorText());
    } else {
        fprintf(stderr, "sound3d: no sound (%s); going on without it\n", GetErrorText());
    }

    listener = CreateCube(12.0f);
    SetObjectScale(listener, 1.0f, 1.0f, 1.5f);
    nose = CreateCube(4.0f);
    SetObjectPosition(nose, 0.0f, 0.0f, 11.0f);
    ball = CreateSphere(6.0f, 24);
    SetObjectLightOff(nose);
    SetObjectLightOff(ball);
    /* The lit block, by a light over the middle. */
    CreateLight(0, 0.0f, 80.0f, 0.0f, 0.8f, 0.8f, 0.8f, 300.0f);
    SetAmbientLight(0.2f, 0.2f, 0.2f);

    /* Seen from above and a little behind the listener. */
    CreateCamera(0.0f, 140.0f, -60.0f, 0.0f, 0.0f, 0.0f);

    while (example_frame(&ex)) {
        /* One turn in 240 frames, starting on the listener's left. */
        angle = 2.0f * PI * (float)(ex.frame % 240) / 240.0f;
        x = -RADIUS * cosf(angle);
        z = RADIUS * sinf(angle);
        SetObjectPosition(ball, x, 0.0f, z);
        if (voice) {
            SetSoundPosition(voice, x, 0.0f, z);
            UpdateSounds();
        }

        BeginScene(30, 40, 30);
        DrawScene();
        /* The sound's path and a line from the listener to it, drawn as
         * lines in the world (colours 0-255). */
        for (i = 0; i < 48; i++) {
            a = 2.0f * PI * (float)i / 48.0f;
            b = 2.0f * PI * (float)(i + 1) / 48.0f;
            Create3DLine(-RADIUS * cosf(a), 0, RADIUS * sinf(a), -RADIUS * cosf(b), 0, RADIUS * sinf(b), 90, 110, 90);
        }
        Create3DLine(0, 0, 0, x, 0, z, 255, 255, 0);
        swprintf(line, sizeof line / sizeof line[0], L"the sound is %.0f degrees round from the left",
                 angle * 180.0f / PI);
        Draw2DText(font, line, 10, 10, 500, 30);
        EndScene();
    }
    ReleaseSound(voice);
    StopSoundEngine();
    return example_end(&ex);
}
