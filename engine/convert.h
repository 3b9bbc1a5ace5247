// Conversions between the flat interface's values and Irrlicht's types,
// shared by every family of functions. Handles and their objects are
// converted in handles.h.
#pragma once

#include "vornix.h"

#include <irrlicht.h>

#include <string>

// A constant of the public header has the value of the engine's constant
// it stands for.
#define VX_SAME_VALUE(ours, engines) \
    static_assert(static_cast<long long>(ours) == static_cast<long long>(engines), #ours " is " #engines)

namespace vx {

// Byte flag: only the low 8 bits count (256 is false).
inline bool flag8(int value) { return (value & 0xFF) != 0; }
// Int flag: the whole value counts (256 is true).
inline bool flag32(int value) { return value != 0; }
// Truth results are handed out as 1 or 0.
inline int truth(bool value) { return value ? 1 : 0; }

// Integer colour from the low bytes of red, green, blue, alpha 0.
inline irr::video::SColor colour0(int red, int green, int blue) {
    return irr::video::SColor(0, red & 0xFF, green & 0xFF, blue & 0xFF);
}
// Integer colour from the low bytes of red, green, blue, opaque: text is
// drawn with its alpha.
inline irr::video::SColor opaque(int red, int green, int blue) {
    return irr::video::SColor(255, red & 0xFF, green & 0xFF, blue & 0xFF);
}
// Opaque white (0xFFFFFFFF): 2D images and text are drawn untinted with it.
inline irr::video::SColor opaqueWhite() { return irr::video::SColor(255, 255, 255, 255); }

// A 2D coordinate (pixels) as Irrlicht's 2D drawing takes it: within
// 2^24 of the origin, far off any window (the largest is 32767 wide), so
// that adding a texture's or a glyph's size to it cannot overflow.
inline irr::s32 pixel2d(int value) {
    constexpr int kFarthest = 1 << 24;
    return value < -kFarthest ? -kFarthest : value > kFarthest ? kFarthest : value;
}

// A client's Vec3 as Irrlicht's vector, and back.
inline irr::core::vector3df toIrr(const Vec3& v) { return irr::core::vector3df(v.X, v.Y, v.Z); }
inline Vec3 toVec3(const irr::core::vector3df& v) { return Vec3{v.X, v.Y, v.Z}; }

// Narrow text (file and node names); null is the empty text.
inline irr::core::stringc narrow(const char* text) { return irr::core::stringc(text ? text : ""); }
// Wide text, copied one character for one, each value unchanged; null is empty.
inline irr::core::stringw wide(const wchar_t* text) { return irr::core::stringw(text ? text : L""); }

// Wide text as UTF-8: UCS-4, or UTF-16 where wchar_t is 2 bytes; a value
// that is no character becomes U+FFFD. Null is empty.
inline std::string utf8(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        unsigned long c = static_cast<unsigned long>(*text);
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(*++text) - 0xDC00);
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace vx
