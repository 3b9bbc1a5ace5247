// Bitmap fonts and 2D text. Fonts belong to the GUI environment; text is
// drawn in white from the rectangle's upper-left corner, neither centred nor
// clipped, so the rectangle's right and bottom edges do not cut it.
#include "context.h"

using namespace vx;

FontHandle LoadBitmapFont(const char* fileName) {
    if (!ready()) return nullptr;
    return handle(context.Device->getGUIEnvironment()->getFont(narrow(fileName)));
}

void Draw2DText(FontHandle f, const wchar_t* text, int left, int top, int right, int bottom) {
    if (!ready(f)) return;
    font(f)->draw(wide(text), irr::core::recti(left, top, right, bottom), opaqueWhite(), false, false, nullptr);
}
