/*
 * images: 2D images and a colour key.
 *
 * Media/sprites.png holds several pictures on a white ground: a room, two
 * frames of an imp and a logo. The colour key makes the white texels
 * transparent, so each part can be drawn on its own over whatever lies
 * below: the room over a plain background, and the imp walking through it,
 * switching between its two frames. On the right the whole sheet is drawn
 * small, turning, tinted and faded (DrawImageEx), with its size in pixels.
 */
#include "example.h"

#include <wchar.h>

/* Parts of the sheet, in texels: left, top, right, bottom. */
static const int ROOM[4] = {0, 0, 342, 224};
static const int IMP[2][4] = {{349, 15, 385, 78}, {387, 15, 423, 78}};
static const int LOGO[4] = {354, 87, 442, 118};

int main(void) {
    Example ex;
    TextureHandle sheet;
    FontHandle font;
    int x;
    const int* imp;
    wchar_t size[64];

    if (!example_start(&ex, "images", 800, 560, 0)) return 1;
    SetWindowTitle(L"Vornix Engine - images");
    font = LoadBitmapFont("Media/Arial.bmp");
    sheet = LoadTexture("Media/sprites.png");
    if (!font || !sheet) return example_fail(&ex, "cannot load Media/Arial.bmp or Media/sprites.png");
    /* From now on the sheet's white texels are transparent when drawn with
     * its alpha channel (the last argument of DrawImagePart). */
    SetTextureColorkey(sheet);
    /* The sheet's size as its image was loaded. */
    swprintf(size, sizeof size / sizeof size[0], L"the sheet: %d x %d pixels", TextureWidth(sheet),
             TextureHeight(sheet));

    while (example_frame(&ex)) {
        BeginScene(40, 60, 40);
        Draw2DText(font, L"2D images and a colour key", 20, 4, 400, 24);
        /* The room, keyed: the background shows around it. */
        DrawImagePart(sheet, 20, 26, ROOM[0], ROOM[1], ROOM[2], ROOM[3], 1);
        /* The imp walks right two pixels a frame, changing its frame every 8. */
        x = 60 + (int)((ex.frame * 2) % 240);
        imp = IMP[(ex.frame / 8) % 2];
        DrawImagePart(sheet, x, 110, imp[0], imp[1], imp[2], imp[3], 1);

        DrawImagePart(sheet, 400, 30, LOGO[0], LOGO[1], LOGO[2], LOGO[3], 1);
        /* The same imp with and without the alpha channel: without it, its
         * white ground shows. */
        DrawImagePart(sheet, 420, 90, imp[0], imp[1], imp[2], imp[3], 1);
        DrawImagePart(sheet, 540, 90, imp[0], imp[1], imp[2], imp[3], 0);
        Draw2DText(font, L"with the key", 400, 160, 520, 180);
        Draw2DText(font, L"without", 535, 160, 640, 180);

        /* DrawImage puts the whole texture down as it is: no key. */
        Draw2DText(font, L"below: the whole sheet", 400, 210, 640, 230);
        DrawImage(sheet, 64, 256);
        Draw2DText(font, size, 64, 520, 400, 540);

        /* DrawImageEx draws the whole texture with its alpha channel, from
         * its upper-left corner before turning: a quarter of its size,
         * turned about its centre (degrees, clockwise), tinted (red, green,
         * blue times the texels') and faded (alpha 0 unseen to 255). */
        Draw2DText(font, L"DrawImageEx:", 620, 4, 800, 24);
        DrawImageEx(sheet, 630, 70, 0.25f, (float)(ex.frame * 3 % 360), 255, 255, 255, 255);
        Draw2DText(font, L"turning", 664, 178, 800, 198);
        DrawImageEx(sheet, 630, 214, 0.25f, 0.0f, 255, 140, 140, 255);
        Draw2DText(font, L"tinted red", 652, 282, 800, 302);
        DrawImageEx(sheet, 630, 318, 0.25f, 0.0f, 255, 255, 255, 110);
        Draw2DText(font, L"faded", 668, 386, 800, 406);
        DrawImageEx(sheet, 612, 424, 0.33f, -20.0f, 140, 200, 255, 200);
        Draw2DText(font, L"all at once", 652, 526, 800, 546);
        EndScene();
    }
    return example_end(&ex);
}
