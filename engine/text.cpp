// Bitmap fonts and 2D text. Fonts belong to the GUI environment; text is
// drawn in white from the rectangle's upper-left corner, neither centred nor
// clipped, so the rectangle's right and bottom edges do not cut it.
#include "loading.h"

using namespace vx;

FontHandle LoadBitmapFont(const char* fileName) try {
    if (!started(__func__) || !given(__func__, fileName, "fileName") || !loadable(__func__, fileName))
        return nullptr;
    Attempt attempt(__func__, fileName);
    irr::gui::IGUIFont* f = context.Device->getGUIEnvironment()->getFont(narrow(fileName));
    if (!f) notLoaded(__func__, fileName, attempt, imageLoaderTakes, "image");
    return issue(f);
}
VX_CATCH(nullptr)

void Draw2DText(FontHandle h, const wchar_t* text, int left, int top, int right, int bottom) try {
    // Null text is the empty text.
    if (irr::gui::IGUIFont* f = live<Font>(__func__, h))
        f->draw(wide(text), irr::core::recti(pixel2d(left), pixel2d(top), pixel2d(right), pixel2d(bottom)),
                opaqueWhite(), false, false, nullptr);
}
VX_CATCH()
