/*
 * hello: a window and text.
 *
 * Opens a window, gives it a title, loads a bitmap font and draws a few lines
 * of text over a clear colour, one of them changing every frame; below them
 * text in colours, placed by its measured size, and the built-in font.
 */
#include "example.h"

#include <wchar.h>

int main(void) {
    Example ex;
    FontHandle font;
    wchar_t line[64];
    const wchar_t* centred = L"Centred by its measured width";
    const wchar_t* twoLines = L"Two lines of text\nmeasured together:";
    int width, height;

    if (!example_start(&ex, "hello", 640, 480, 0)) return 1;
    /* Text the engine shows is wide text: L"..." in C. */
    SetWindowTitle(L"Vornix Engine - hello");

    /* A bitmap font is an image of its characters. Media/sans-16.xml, which
     * the build prepares, has those a user types: Latin-1, Latin Extended-A,
     * dashes, quotes, the ellipsis and bullet, the euro sign and arrows
     * (Media/Arial.bmp, the demo's, has Latin-1 only). */
    font = LoadBitmapFont("Media/sans-16.xml");
    if (!font) return example_fail(&ex, "cannot load Media/sans-16.xml");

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
        /* Characters beyond ASCII, written as \u escapes in the source. */
        Draw2DText(font, L"Caf\u00e9, na\u00efve, \u0141\u00f3d\u017a, \u0150rs\u00e9g \u2014 \u201cquoted\u201d, \u2018so\u2019\u2026",
                   40, 180, 600, 200);
        Draw2DText(font, L"\u20ac 9.99 \u2022 \u2190 \u2191 \u2192 \u2193 \u2194 \u2022 \u00a9 \u00bd \u00b0 \u2122 \u00ab\u00bb \u2013",
                   40, 200, 600, 220);
        /* A line that moves by a fixed step each frame, wrapping around. */
        Draw2DText(font, L"\u2192 moving along", (int)(40 + (ex.frame * 4) % 480), 240, 640, 260);

        /* Text in a colour of its own (0-255 each), drawn opaque. */
        Draw2DTextColor(font, L"Text in a colour of its own", 40, 300, 600, 320, 255, 200, 64);
        /* TextWidth and TextHeight give the pixels Draw2DText covers: here
         * the line is put in the middle of the 640-pixel window. */
        width = TextWidth(font, centred);
        Draw2DTextColor(font, centred, (640 - width) / 2, 330, 640, 350, 120, 220, 255);
        /* A text of two lines is a line height twice; the longest line wide. */
        width = TextWidth(font, twoLines);
        height = TextHeight(font, twoLines);
        Draw2DTextColor(font, twoLines, 40, 370, 600, 410, 255, 140, 200);
        swprintf(line, sizeof line / sizeof line[0], L"%d x %d pixels", width, height);
        Draw2DTextColor(font, line, 40 + width + 10, 370 + height - TextHeight(font, line), 600, 410, 255, 255, 255);
        /* Font 0 is the engine's own small font, always there. */
        Draw2DTextColor(0, L"Font 0: the built-in font, in green", 40, 430, 600, 450, 140, 255, 140);
        EndScene();
    }
    return example_end(&ex);
}
