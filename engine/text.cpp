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

namespace {

// A font handle that may be 0, the built-in font; null (and a message) for
// one that is not live.
irr::gui::IGUIFont* fontOrBuiltIn(const char* function, FontHandle h) {
    irr::gui::IGUIFont* f = nullptr;
    if (!optional<Font>(function, h, f)) return nullptr;
    return f ? f : context.GuiEnvironment->getBuiltInFont();
}

// The text's size as the font draws it from a rectangle's corner: its
// longest line wide, a line height for each line.
irr::core::dimension2du measured(const char* function, FontHandle h, const wchar_t* text) {
    if (!started(function)) return {};
    irr::gui::IGUIFont* f = fontOrBuiltIn(function, h);
    if (!f) return {};
    return f->getDimension(wide(text).c_str());
}

int clampedSide(irr::u32 side) { return side > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(side); }

}  // namespace

void Draw2DTextColor(FontHandle h, const wchar_t* text, int left, int top, int right, int bottom, int red, int green,
                     int blue) try {
    if (!started(__func__)) return;
    if (irr::gui::IGUIFont* f = fontOrBuiltIn(__func__, h))
        f->draw(wide(text), irr::core::recti(pixel2d(left), pixel2d(top), pixel2d(right), pixel2d(bottom)),
                opaque(red, green, blue), false, false, nullptr);
}
VX_CATCH()

int TextWidth(FontHandle h, const wchar_t* text) try { return clampedSide(measured(__func__, h, text).Width); }
VX_CATCH(0)

int TextHeight(FontHandle h, const wchar_t* text) try { return clampedSide(measured(__func__, h, text).Height); }
VX_CATCH(0)
