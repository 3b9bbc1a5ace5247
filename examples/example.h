/*
 * What every example shares: its window, its frame loop and the two ways it
 * runs.
 *
 * Started as it is, an example runs until its window is closed or Escape is
 * pressed. With VORNIX_EXAMPLE_FRAMES=N in the environment it draws exactly N
 * frames, saves the last one to the file VORNIX_EXAMPLE_SHOT names (or to
 * NAME.png in the working directory) and ends; that is how the pictures of
 * the gallery are made and checked. Whatever changes on screen moves by a
 * fixed step per frame, so N frames always give the same picture.
 *
 * Every example reads its media from Media/ in the working directory. On
 * Windows, where a program double-clicked starts in its own folder, an
 * example whose working directory holds no Media/ moves to the folder beside
 * it or above it that does (the SDK's examples/ and the SDK itself).
 *
 * A typical example:
 *
 *     Example ex;
 *     if (!example_start(&ex, "hello", 640, 480, 0)) return 1;
 *     ... load and create ...
 *     while (example_frame(&ex)) {
 *         BeginScene(0, 0, 0);
 *         DrawScene();
 *         EndScene();
 *     }
 *     return example_end(&ex);
 */
#ifndef EXAMPLE_H
#define EXAMPLE_H

#include "vornix.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
/* From kernel32, declared here: <windows.h> has a GetLastError of its own. */
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void* module, char* name, unsigned long size);

/* Works in the folder beside the program or the one above it when the
 * working directory holds no Media/ and that folder does. */
static void example_find_media(void) {
    char folder[1024];
    unsigned long length;
    int up;
    if (_access("Media", 0) == 0) return;
    length = GetModuleFileNameA(0, folder, sizeof folder - 8);
    if (length == 0 || length >= sizeof folder - 8) return;
    for (up = 0; up < 2; ++up) {
        char* cut = strrchr(folder, '\\');
        size_t end;
        if (!cut) return;
        *cut = 0;
        end = strlen(folder);
        strcpy(folder + end, "\\Media");
        if (_access(folder, 0) == 0) {
            folder[end] = 0;
            _chdir(folder);
            return;
        }
        folder[end] = 0;
    }
}
#else
static void example_find_media(void) {}
#endif

typedef struct Example {
    const char* name;  /* the program's name, for messages and the picture */
    long frames;       /* the frames to draw before saving the picture; 0 runs until closed */
    long frame;        /* the frames begun so far: 1 during the first one */
} Example;

/* Opens the example's window, width x height pixels; stencil 1 for a
 * stencil buffer (shadows). 1 started, 0 not (after saying why). */
static int example_start(Example* ex, const char* name, int width, int height, int stencil) {
    const char* frames = getenv("VORNIX_EXAMPLE_FRAMES");
    example_find_media();
    ex->name = name;
    ex->frames = frames ? atol(frames) : 0;
    ex->frame = 0;
    if (ex->frames < 0) ex->frames = 0;
    /* 32 bits per pixel, in a window, no vertical sync when drawing a set
     * number of frames (there is no one to watch them). */
    if (!StartEngine(width, height, 32, 0, stencil, 0, ex->frames == 0)) {
        fprintf(stderr, "%s: could not open a window: %s\n", name, GetErrorText());
        return 0;
    }
    return 1;
}

/* Called before each frame: 1 to draw it, 0 when the example is over
 * (its frames drawn, the window closed, or Escape held down). */
static int example_frame(Example* ex) {
    if (ex->frames && ex->frame >= ex->frames) return 0;
    if (!EngineRunning()) return 0;
    if (KeyDown(VX_KEY_ESCAPE)) return 0;
    ex->frame++;
    return 1;
}

/* Says why something the example needs could not be made, stops the engine
 * and gives the exit status 1. */
static int example_fail(Example* ex, const char* what) {
    fprintf(stderr, "%s: %s: %s (is Media/ in the working directory?)\n", ex->name, what, GetErrorText());
    StopEngine();
    return 1;
}

/* Ends the example: saves the last frame when a number of frames was asked
 * for, stops the engine and gives the exit status. */
static int example_end(Example* ex) {
    int status = 0;
    if (ex->frames) {
        const char* shot = getenv("VORNIX_EXAMPLE_SHOT");
        char name[256];
        if (!shot || !*shot) {
            snprintf(name, sizeof name, "%s.png", ex->name);
            shot = name;
        }
        if (ex->frame < ex->frames) {
            fprintf(stderr, "%s: the window closed after %ld of %ld frames\n", ex->name, ex->frame, ex->frames);
            status = 1;
        } else if (!SaveScreenShot(shot)) {
            fprintf(stderr, "%s: could not save %s: %s\n", ex->name, shot, GetErrorText());
            status = 1;
        } else {
            printf("%s: %ld frames drawn, the last saved to %s\n", ex->name, ex->frames, shot);
        }
    }
    StopEngine();
    return status;
}

#endif
