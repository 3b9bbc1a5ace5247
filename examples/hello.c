/*
 * hello: a window and text.
 *
 * Opens a window, gives it a title, loads a bitmap font and draws a few lines
 * of text over a clear colour, one of them changing every frame.
 */
#include "example.h"

#include <wchar.h>

int main(void) {
    Example ex;
    FontHandle font;
    wchar_t line[64];

    if (!example_start(&ex, "hello", 640, 480, 0)) return 1;
    /* Text the engine shows is wide text: L"..." in C. */
    SetWindowTitle(L"Vornix Engine - hello");

    /* A bitmap font is an image of its characters; Media/Arial.bmp is the one
     * the build prepares. */
    font = LoadBitmapFont("Media/Arial.bmp");
    if (!font) return example_fail(&ex, "cannot load Media/Arial.bmp");

    while (example_frame(&ex)) {
        /* Every frame starts by clearing the window to a colour (0-255 each). */
        BeginScene(32, 48, 96);
        /* Text is drawn in white from the rectangle's upper-left corner (pixels). */
        Draw2DText(font, L"Hello from Vornix Engine!", 40, 40, 600, 60);
        Draw2DText(font, L"A window, a clear colour and a bitmap font.", 40, 80, 600, 100);
        Draw2DText(font, L"Press Escape or close the window to end.", 40, 100, 600, 120);
        /* Wide text made at run time: swprintf, as printf for wchar_t. */
        swprintf(line, sizeof line / sizeof line[0], L"This is frame %ld.", ex.frame);
        Draw2DText(font, line, 40, 140, 600, 160);
        /* A line that moves by a fixed step each frame, wrapping around. */
        Draw2DText(font, L"-> moving along", (int)(40 + (ex.frame * 4) % 480), 200, 640, 220);
        EndScene();
    }
    return example_end(&ex);
}
