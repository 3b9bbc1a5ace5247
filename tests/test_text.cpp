// Bitmap fonts and 2D text: the font that bakefont writes for the demo, and
// text drawn with it, seen as pixels of the rendered frame.
#include "gfx2d.h"
#include "harness.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

using vxtest::Rgb;

namespace {

const Rgb Black{0, 0, 0};

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::startEngine();
        font = LoadBitmapFont(vxtest::media("Arial.bmp").c_str());
        ASSERT_NE(font, nullptr);
    }

    irr::gui::IGUIFont* irrFont() const { return vx::font(font); }
    irr::core::dimension2du size(const wchar_t* text) const { return irrFont()->getDimension(text); }

    // A block of the window after draw(), over black.
    static vxtest::Block drawn(const std::function<void()>& draw, int x, int y, int w, int h) {
        vxtest::Block b;
        vxtest::frame(Black, draw, [&] { b = vxtest::readBlock(x, y, w, h); });
        return b;
    }

    FontHandle font = nullptr;
};

TEST_F(Text, BakedFontLoadsWithItsOwnWidthPerCharacter) {
    // The demo's relative name, from the build tree where the tests run.
    FontHandle relative = LoadBitmapFont("Media/Arial.bmp");
    ASSERT_NE(relative, nullptr);
    // Characters 32 to 255, one glyph each.
    auto* bitmapFont = static_cast<irr::gui::IGUIFontBitmap*>(irrFont());
    ASSERT_EQ(irrFont()->getType(), irr::gui::EGFT_BITMAP);
    EXPECT_EQ(bitmapFont->getSpriteBank()->getSprites().size(), 224u);

    EXPECT_LT(size(L"i").Width, size(L"W").Width);
    EXPECT_LT(size(L"l").Width, size(L"m").Width);
    EXPECT_EQ(size(L"iiii").Width, 4 * size(L"i").Width);
    // About 16 pixels: a line of 16 to 24, a capital from 9 to 14 wide.
    EXPECT_GE(size(L"A").Height, 16u);
    EXPECT_LE(size(L"A").Height, 24u);
    EXPECT_GE(size(L"W").Width, 9u);
    EXPECT_LE(size(L"W").Width, 18u);
}

TEST_F(Text, TextShowsWhiteWithSmoothEdges) {
    const auto b = drawn([&] { Draw2DText(font, L"Hello, World", 40, 40, 400, 80); }, 30, 30, 200, 40);
    const auto ink = vxtest::inkOf(b, Black);
    ASSERT_FALSE(ink.empty);
    int white = 0, grey = 0, coloured = 0;
    for (const Rgb& p : b.px) {
        if (p == Black) continue;
        if (p.r != p.g || p.g != p.b) ++coloured;
        else if (p.r >= 250) ++white;
        else ++grey;
    }
    EXPECT_EQ(coloured, 0) << "glyphs are white; marker colours must not show";
    EXPECT_GT(white, 40);
    EXPECT_GT(grey, 20) << "antialiased edges";
    // It covers the text's measured size from (left, top).
    const auto dim = size(L"Hello, World");
    EXPECT_GE(ink.left, 40);
    EXPECT_LE(ink.left, 42);
    EXPECT_GE(ink.top, 40);
    EXPECT_LE(ink.right, 40 + static_cast<int>(dim.Width));
    EXPECT_GT(ink.right, 40 + static_cast<int>(dim.Width) - 4);
    EXPECT_LT(ink.bottom, 40 + static_cast<int>(dim.Height));
}

TEST_F(Text, TextStartsAtTheUpperLeftCornerAndIsNotCutByTheRectangle) {
    const wchar_t* text = L"WWWWWWWW Mg";
    const auto dim = size(text);
    const auto reference = drawn([&] { Draw2DText(font, text, 100, 200, 700, 500); }, 90, 190, 200, 40);
    const auto ink = vxtest::inkOf(reference, Black);
    ASSERT_FALSE(ink.empty);
    EXPECT_GT(ink.right - ink.left, static_cast<int>(dim.Width) - 6);
    struct Case {
        const char* what;
        int right, bottom;
    };
    const Case cases[] = {
        {"narrow rectangle", 105, 500},
        {"low rectangle", 700, 203},
        {"one pixel", 101, 201},
        {"inverted", 50, 150},
    };
    for (const Case& c : cases) {
        const auto b = drawn([&] { Draw2DText(font, text, 100, 200, c.right, c.bottom); }, 90, 190, 200, 40);
        EXPECT_EQ(b, reference) << c.what;
    }
    // Moved with its upper-left corner.
    const auto moved = drawn([&] { Draw2DText(font, text, 110, 207, 111, 208); }, 100, 197, 200, 40);
    EXPECT_TRUE(vxtest::blockMatches(
        moved, [&](int wx, int wy) { return wx - 10 < 90 || wy - 7 < 190 ? Black : reference.at(wx - 10, wy - 7); }, 0));
}

TEST_F(Text, NullOrEmptyTextDrawsNothing) {
    for (const wchar_t* text : {static_cast<const wchar_t*>(nullptr), L""}) {
        const auto b = drawn([&] { Draw2DText(font, text, 0, 0, 800, 600); }, 0, 0, 200, 40);
        EXPECT_TRUE(vxtest::inkOf(b, Black).empty) << (text ? "empty" : "null");
    }
    const auto b = drawn([] { Draw2DText(nullptr, L"no font", 0, 0, 800, 600); }, 0, 0, 200, 40);
    EXPECT_TRUE(vxtest::inkOf(b, Black).empty) << "no font";
}

// A rectangle at the ends of int is far off the window: nothing is drawn
// and nothing overflows (UndefinedBehaviorSanitizer reported Irrlicht's sums
// of the position and each glyph's width).
TEST_F(Text, FarOffRectanglesDrawNothingAndOverflowNothing) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const auto b = drawn(
        [&] {
            for (int x : {most, least, most - 5})
                for (int y : {most, least, 0}) Draw2DText(font, L"far off: WWWWWWWW", x, y, most, most);
            Draw2DText(font, L"far off", least, least, least, least);
        },
        0, 0, 200, 40);
    EXPECT_TRUE(vxtest::inkOf(b, Black).empty);
}

TEST_F(Text, WideCharactersReachTheFontUnchanged) {
    // Each Latin-1 letter draws its own glyph, glyph c - 32 of the image,
    // exactly as that glyph drawn straight from the font's sprites.
    auto* sprites = static_cast<irr::gui::IGUIFontBitmap*>(irrFont())->getSpriteBank();
    for (wchar_t c : {L'\u00e9', L'\u00c4', L'\u00df', L'\u00ff', L'A'}) {
        const wchar_t text[] = {c, 0};
        const auto viaText = drawn([&] { Draw2DText(font, text, 300, 300, 301, 301); }, 296, 296, 32, 32);
        const auto viaGlyph = drawn([&] { sprites->draw2DSprite(unsigned(c) - 32, {300, 300}); }, 296, 296, 32, 32);
        EXPECT_FALSE(vxtest::inkOf(viaText, Black).empty) << "U+" << std::hex << int(c);
        EXPECT_EQ(viaText, viaGlyph) << "U+" << std::hex << int(c);
    }
    // "é" is not its UTF-8 bytes read as Latin-1, nor a plain "e".
    const auto eAcute = drawn([&] { Draw2DText(font, L"\u00e9", 300, 300, 0, 0); }, 296, 296, 32, 32);
    const auto utf8 = drawn([&] { Draw2DText(font, L"\u00c3\u00a9", 300, 300, 0, 0); }, 296, 296, 32, 32);
    const auto plain = drawn([&] { Draw2DText(font, L"e", 300, 300, 0, 0); }, 296, 296, 32, 32);
    EXPECT_NE(eAcute, utf8);
    EXPECT_NE(eAcute, plain);
}

TEST_F(Text, TextAndImagesStackInCallOrder) {
    const std::string path = vxtest::tempPath("text-under.bmp");
    vxtest::writeBmp(path, 128, 32, [](int, int) { return Rgb{255, 0, 0}; });
    TextureHandle red = LoadTexture(path.c_str());
    ASSERT_NE(red, nullptr);
    auto whites = [](const vxtest::Block& b) {
        int n = 0;
        for (const Rgb& p : b.px) n += p == Rgb{255, 255, 255};
        return n;
    };
    const auto textOver = drawn([&] { DrawImage(red, 50, 400); Draw2DText(font, L"WWWW", 52, 404, 0, 0); }, 50, 400, 128, 32);
    const auto imageOver = drawn([&] { Draw2DText(font, L"WWWW", 52, 404, 0, 0); DrawImage(red, 50, 400); }, 50, 400, 128, 32);
    EXPECT_GT(whites(textOver), 20);
    EXPECT_EQ(whites(imageOver), 0);
    EXPECT_TRUE(vxtest::blockMatches(imageOver, [](int, int) { return Rgb{255, 0, 0}; }, 0));
    DeleteTexture(red);
}

TEST_F(Text, FontOutlivesDeletingItsImageAsATexture) {
    // A font of its own, so the other tests keep theirs untouched.
    const std::string path = vxtest::tempPath("font-copy.bmp");
    std::ofstream(path, std::ios::binary) << std::ifstream(vxtest::media("Arial.bmp"), std::ios::binary).rdbuf();
    FontHandle copy = LoadBitmapFont(path.c_str());
    ASSERT_NE(copy, nullptr);
    auto show = [&] { return drawn([&] { Draw2DText(copy, L"Still here", 20, 500, 0, 0); }, 10, 490, 150, 30); };
    const auto before = show();
    ASSERT_FALSE(vxtest::inkOf(before, Black).empty);

    // The driver hands out the font's own image under the font's name.
    TextureHandle image = LoadTexture(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(vx::texture(image), static_cast<irr::gui::IGUIFontBitmap*>(vx::font(copy))->getSpriteBank()->getTexture(0));
    DeleteTexture(image);
    EXPECT_EQ(show(), before);
}

// Media/sans-16.xml, the font for what users type, from the build tree's
// relative name as a game gives it: each of these characters draws ink (the
// demo's Latin-1 font draws the ones beyond Latin-1 as blanks), and its text
// advances as the bitmap font's does.
TEST_F(Text, TextFontDrawsTheCharactersUsersType) {
    FontHandle sans = LoadBitmapFont("Media/sans-16.xml");
    ASSERT_NE(sans, nullptr) << GetErrorText();
    auto* typed = vx::font(sans);
    EXPECT_EQ(typed->getType(), irr::gui::EGFT_BITMAP);
    EXPECT_EQ(static_cast<irr::gui::IGUIFontBitmap*>(typed)->getSpriteBank()->getTextureCount(), 2u);
    struct Row {
        const wchar_t* text;
        bool inLatin1;
    };
    const Row rows[] = {
        {L"A", true},        {L"\u00e9", true},  {L"\u00df", true},  {L"\u00bd", true},  // Latin-1
        {L"\u0141", false}, {L"\u0151", false}, {L"\u017e", false},                    // Latin Extended-A
        {L"\u2013", false}, {L"\u2014", false}, {L"\u2018", false}, {L"\u201d", false},  // dashes, quotes
        {L"\u2022", false}, {L"\u2026", false}, {L"\u20ac", false},                    // bullet, ellipsis, euro
        {L"\u2190", false}, {L"\u2192", false}, {L"\u2193", false}, {L"\u2194", false},  // arrows
    };
    for (const Row& row : rows) {
        const bool inked = !vxtest::inkOf(drawn([&] { Draw2DText(sans, row.text, 20, 20, 100, 50); }, 10, 10, 60, 40),
                                           Black).empty;
        const bool inkedBefore = !vxtest::inkOf(drawn([&] { Draw2DText(font, row.text, 20, 20, 100, 50); }, 10, 10, 60, 40),
                                                 Black).empty;
        EXPECT_TRUE(inked) << "U+" << std::hex << int(row.text[0]) << " draws nothing";
        EXPECT_EQ(inkedBefore, row.inLatin1) << "U+" << std::hex << int(row.text[0]) << " in the demo's font";
    }
    // The pen moves by each glyph's advance, which the bitmap font's cells
    // round up where ink reaches past it: text is as wide as its characters
    // together, and no wider than in the bitmap font.
    for (const wchar_t* text : {L"Hello, World", L"WAVE", L"\u00abj\u20ac\u2014\u0141\u00bb"}) {
        unsigned sum = 0;
        for (const wchar_t* c = text; *c; ++c) sum += typed->getDimension(std::wstring(1, *c).c_str()).Width;
        EXPECT_EQ(typed->getDimension(text).Width, sum) << "U+" << std::hex << int(text[0]) << "...";
    }
    for (const wchar_t* text : {L"Hello, World", L"WAVE"}) {
        EXPECT_LE(typed->getDimension(text).Width, size(text).Width);
        EXPECT_GE(typed->getDimension(text).Width + 4, size(text).Width);
    }
}

// Draw2DTextColor draws what Draw2DText draws, in its colour; TextWidth and
// TextHeight give the size of that ink, with the demo's font and with the
// built-in one (font 0).
TEST_F(Text, ColouredTextShowsItsColourWhereItsMeasuredSizeSays) {
    struct Case {
        const char* what;
        int red, green, blue;
        Rgb full;  // the colour where a glyph is solid
        bool builtIn;
    };
    const Case cases[] = {
        {"red", 255, 0, 0, {255, 0, 0}, false},
        {"green from low bytes", 0x100, 0x1FF, 0x200, {0, 255, 0}, false},
        {"orange, the built-in font", 255, 128, 0, {255, 128, 0}, true},
    };
    const wchar_t* text = L"Hello, World";
    for (const Case& c : cases) {
        FontHandle f = c.builtIn ? nullptr : font;
        const auto b = drawn([&] { Draw2DTextColor(f, text, 40, 40, 41, 41, c.red, c.green, c.blue); }, 30, 30, 200, 40);
        const auto ink = vxtest::inkOf(b, Black);
        ASSERT_FALSE(ink.empty) << c.what;
        int solid = 0;
        for (const Rgb& p : b.px) {
            if (p == Black) continue;
            // Every pixel is the colour at some strength (the glyphs' edges
            // are smooth): no other hue shows.
            const double strength = std::max({p.r, p.g, p.b}) / 255.0;
            const Rgb expected{int(c.full.r * strength + 0.5), int(c.full.g * strength + 0.5),
                               int(c.full.b * strength + 0.5)};
            EXPECT_TRUE(vxtest::near(p, expected, 3)) << c.what << ": " << p;
            solid += vxtest::near(p, c.full, 2);
        }
        EXPECT_GT(solid, 20) << c.what;
        const int w = TextWidth(f, text), h = TextHeight(f, text);
        EXPECT_GE(ink.left, 40) << c.what;
        EXPECT_GE(ink.top, 40) << c.what;
        EXPECT_LT(ink.right, 40 + w) << c.what;
        EXPECT_GT(ink.right, 40 + w - 5) << c.what;
        EXPECT_LT(ink.bottom, 40 + h) << c.what;
        EXPECT_GT(ink.bottom, 40 + h / 2) << c.what;
    }
    // The built-in font is another font, of its own size.
    EXPECT_NE(TextWidth(nullptr, text), TextWidth(font, text));
    EXPECT_EQ(TextWidth(nullptr, text),
              static_cast<int>(vx::context.GuiEnvironment->getBuiltInFont()->getDimension(text).Width));
}

TEST_F(Text, MeasuredSizeCountsLinesAndTheLongestLine) {
    for (FontHandle f : {font, static_cast<FontHandle>(nullptr)}) {
        const int line = TextHeight(f, L"A");
        ASSERT_GT(line, 0);
        EXPECT_EQ(TextHeight(f, L"A\nB\nC"), 3 * line);
        EXPECT_EQ(TextWidth(f, L"ab\nabcd\nabc"), TextWidth(f, L"abcd"));
        EXPECT_EQ(TextWidth(f, L"iiii"), 4 * TextWidth(f, L"i"));
        // Nothing to draw is 0 wide and one line high, null as empty.
        EXPECT_EQ(TextWidth(f, L""), 0);
        EXPECT_EQ(TextWidth(f, nullptr), 0);
        EXPECT_EQ(TextHeight(f, nullptr), line);
    }
    // Two lines drawn reach below one line's height, within two.
    const auto b = drawn([&] { Draw2DTextColor(font, L"Mg\nMg", 100, 100, 0, 0, 255, 255, 255); }, 90, 90, 60, 80);
    const auto ink = vxtest::inkOf(b, Black);
    EXPECT_GE(ink.bottom, 100 + TextHeight(font, L"Mg"));
    EXPECT_LT(ink.bottom, 100 + TextHeight(font, L"Mg\nMg"));
}

TEST_F(Text, MissingOrNullFontNameGivesNoFont) {
    EXPECT_EQ(LoadBitmapFont(vxtest::tempPath("no-such-font.bmp").c_str()), nullptr);
    EXPECT_EQ(LoadBitmapFont("Media/no-such-font.xml"), nullptr);
    EXPECT_EQ(LoadBitmapFont(""), nullptr);
    EXPECT_EQ(LoadBitmapFont(nullptr), nullptr);
}

}  // namespace
