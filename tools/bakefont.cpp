// bakefont: renders a TrueType font with FreeType into a font that the GUI
// environment's font loader reads (IGUIEnvironment::getFont).
//
//   bakefont FONT.ttf OUT.bmp [PIXEL_SIZE]    one bitmap-font image, Latin-1
//   bakefont FONT.ttf OUT.xml [PIXEL_SIZE]    an XML font with its textures
//
// XML: the characters a user types beyond ASCII: Latin-1, Latin Extended-A,
// General Punctuation's dashes, quotes, bullet, ellipsis, per mille and
// guillemets, the euro and trade mark signs, and the common arrows (those
// the font has). Their cells are packed into 256x256 32-bit BMP textures
// OUT-0.bmp, OUT-1.bmp, ... beside the XML file, which names them by bare
// name (the loader reads them from the XML file's folder) and gives each
// character its texture, rectangle and the overhangs that put its ink where
// FreeType's pen would. The XML file is UTF-16 (with its byte order mark),
// so every character fits its attribute.
//
// The bitmap-font image is a 32-bit BMP. Pixel (0,0) has the upper-left marker colour,
// (1,0) the lower-right marker colour and (2,0) the background colour. Every
// glyph lies in a cell whose upper-left texel is an upper-left marker and
// whose lower-right corner, one texel beyond the cell, is a lower-right
// marker. The loader pairs the markers in scan order and gives glyph i the
// character 32 + i, so the cells are laid out in rows with all upper-left
// markers of a row on the row's top line and all its lower-right markers on
// the line under it. Glyphs are white; their antialiasing is in the alpha
// channel. Characters 32 to 255 (ASCII and Latin-1) are baked; those the font
// has no glyph for (the C1 controls 127 to 159 among them) are blank.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FirstChar = 32;
constexpr int LastChar = 255;
constexpr int AtlasWidth = 512;
constexpr int TextureSide = 256;

// The XML font's characters: ranges of code points, both ends included.
constexpr std::pair<std::uint32_t, std::uint32_t> kXmlRanges[] = {
    {0x20, 0x7E},      // ASCII
    {0xA0, 0xFF},      // Latin-1
    {0x100, 0x17F},    // Latin Extended-A
    {0x2010, 0x2027},  // dashes, quotes, bullet, ellipsis
    {0x2030, 0x203A},  // per mille, primes, guillemets
    {0x20AC, 0x20AC},  // euro
    {0x2122, 0x2122},  // trade mark
    {0x2190, 0x2195},  // arrows
};

constexpr std::uint32_t UpperLeftMarker = 0xFFFFFF00;  // opaque yellow
constexpr std::uint32_t LowerRightMarker = 0xFFFF0000;  // opaque red
constexpr std::uint32_t Background = 0x00000000;        // transparent

struct Glyph {
    std::uint32_t code = 0;    // the character
    bool present = false;      // the font has a glyph for it
    int advance = 0;           // pen advance in pixels
    int left = 0, top = 0;     // bitmap offset from the pen position on the baseline
    int width = 0, rows = 0;   // bitmap size
    std::vector<std::uint8_t> coverage;  // width * rows, row by row

    int cellLeft() const { return std::min(0, left); }
    int cellWidth() const { return std::max(1, std::max(advance, left + width) - cellLeft()); }
    std::uint8_t at(int x, int y) const {  // x, y relative to the bitmap
        if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
        return coverage[static_cast<std::size_t>(y) * width + x];
    }
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t& at(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Renders the glyphs of codes (the first must be the blank). A character the
// font has no glyph for is as wide as a blank and has no ink.
bool renderGlyphs(const char* fontPath, int pixelSize, const std::vector<std::uint32_t>& codes,
                  std::vector<Glyph>& glyphs, int& ascent, int& descent) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "bakefont: FreeType did not start\n");
        return false;
    }
    FT_Face face = nullptr;
    bool ok = false;
    if (FT_New_Face(library, fontPath, 0, &face)) {
        std::fprintf(stderr, "bakefont: cannot open font %s\n", fontPath);
    } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize))) {
        std::fprintf(stderr, "bakefont: font %s has no size %d\n", fontPath, pixelSize);
    } else {
        ok = true;
        ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        Glyph blank;
        for (std::size_t i = 0; i < codes.size() && ok; ++i) {
            const std::uint32_t c = codes[i];
            Glyph g;
            g.code = c;
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
            if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
                g.present = true;
                const FT_GlyphSlot slot = face->glyph;
                const FT_Bitmap& bm = slot->bitmap;
                g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
                    g.width = static_cast<int>(bm.width);
                    g.rows = static_cast<int>(bm.rows);
                    g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
                    for (int y = 0; y < g.rows; ++y)
                        for (int x = 0; x < g.width; ++x)
                            g.coverage[static_cast<std::size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
                }
            } else if (i != 0) {
                g.advance = glyphs.front().advance;  // no glyph: as wide as a blank
            } else {
                std::fprintf(stderr, "bakefont: font %s has no space character\n", fontPath);
                ok = false;
            }
            ascent = std::max(ascent, g.top);
            descent = std::max(descent, g.rows - g.top);
            glyphs.push_back(std::move(g));
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

// Draws a glyph's cell with its upper-left corner at (x0, y0): white, its
// coverage as alpha. True when ink falls on that corner texel.
bool drawCell(const Glyph& g, int ascent, int cellHeight, Image& image, int x0, int y0) {
    const int penX = -g.cellLeft();  // pen position within the cell
    for (int cy = 0; cy < cellHeight; ++cy)
        for (int cx = 0; cx < g.cellWidth(); ++cx)
            if (const std::uint8_t a = g.at(cx - penX - g.left, cy - (ascent - g.top)))
                image.at(x0 + cx, y0 + cy) = (static_cast<std::uint32_t>(a) << 24) | 0x00FFFFFF;
    return g.at(-penX - g.left, -(ascent - g.top)) != 0;
}

// Lays the cells out and paints markers and glyphs. Fails when a glyph's ink
// would lie on its cell's upper-left marker texel (the loader clears it).
bool paint(const std::vector<Glyph>& glyphs, int ascent, int descent, Image& image) {
    const int cellHeight = ascent + descent;
    const int rowPitch = cellHeight + 1;  // the line under each row holds its lower-right markers

    // Positions first, to know the height.
    std::vector<std::pair<int, int>> origin;
    int x = 0, y = 0;
    for (const Glyph& g : glyphs) {
        const int w = g.cellWidth();
        if (x + w + 1 > AtlasWidth) {
            x = 0;
            y += rowPitch;
        }
        origin.emplace_back(x, y);
        x += w + 1;  // one free column for the lower-right marker
    }
    image.width = AtlasWidth;
    image.height = y + rowPitch;
    image.argb.assign(static_cast<std::size_t>(image.width) * image.height, Background);

    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const int x0 = origin[i].first, y0 = origin[i].second, w = g.cellWidth();
        if (drawCell(g, ascent, cellHeight, image, x0, y0)) return false;
        image.at(x0, y0) = UpperLeftMarker;
        image.at(x0 + w, y0 + cellHeight) = LowerRightMarker;
    }
    // The colour definitions sit in the first cell's top line, which must be free.
    if (glyphs.front().cellWidth() < 3) {
        std::fprintf(stderr, "bakefont: the blank is too narrow to hold the marker colours\n");
        return false;
    }
    image.at(1, 0) = LowerRightMarker;
    image.at(2, 0) = Background;
    return true;
}

// The XML font's textures: cells packed in rows, one free texel between
// cells and rows. Gives each glyph's texture and rectangle.
struct Placed {
    int texture = 0;
    int x = 0, y = 0;
};
std::vector<Placed> pack(const std::vector<Glyph>& glyphs, int ascent, int descent, std::vector<Image>& textures) {
    const int cellHeight = ascent + descent;
    std::vector<Placed> placed;
    int x = 0, y = 0;
    auto fresh = [&textures] {
        Image image;
        image.width = image.height = TextureSide;
        image.argb.assign(static_cast<std::size_t>(TextureSide) * TextureSide, Background);
        textures.push_back(std::move(image));
    };
    fresh();
    for (const Glyph& g : glyphs) {
        const int w = g.cellWidth();
        if (x + w > TextureSide) {
            x = 0;
            y += cellHeight + 1;
        }
        if (y + cellHeight > TextureSide) {
            fresh();
            x = y = 0;
        }
        Image& image = textures.back();
        drawCell(g, ascent, cellHeight, image, x, y);
        placed.push_back(Placed{static_cast<int>(textures.size()) - 1, x, y});
        x += w + 1;
    }
    return placed;
}

// UTF-16LE with a byte order mark; the code points here are all in the BMP.
void putUtf16(std::string& out, const std::u32string& text) {
    for (char32_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
}

std::u32string ascii(const std::string& s) { return std::u32string(s.begin(), s.end()); }

// The character as an attribute value.
std::u32string attribute(std::uint32_t c) {
    switch (c) {
        case '"': return U"&quot;";
        case '&': return U"&amp;";
        case '<': return U"&lt;";
        case '>': return U"&gt;";
        case '\'': return U"&apos;";
        default: return std::u32string(1, static_cast<char32_t>(c));
    }
}

bool writeFile(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

bool writeBmp32(const std::string& path, const Image& image);

// OUT.xml and its textures OUT-<i>.bmp.
bool writeXmlFont(const std::string& path, const std::vector<Glyph>& glyphs, int ascent, int descent) {
    std::vector<Image> textures;
    const std::vector<Placed> placed = pack(glyphs, ascent, descent, textures);
    const std::string stem = path.substr(0, path.size() - 4);
    const std::size_t slash = stem.find_last_of('/');
    const std::string bare = slash == std::string::npos ? stem : stem.substr(slash + 1);
    std::string out = "\xFF\xFE";
    putUtf16(out, ascii("<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"));
    for (std::size_t t = 0; t < textures.size(); ++t) {
        if (!writeBmp32(stem + "-" + std::to_string(t) + ".bmp", textures[t])) return false;
        putUtf16(out, ascii("<Texture index=\"" + std::to_string(t) + "\" filename=\"" + bare + "-" + std::to_string(t) +
                            ".bmp\" hasAlpha=\"true\" />\n"));
    }
    const int cellHeight = ascent + descent;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (!g.present && i != 0) continue;
        const Placed& p = placed[i];
        const int w = g.cellWidth();
        // The pen moves by underhang, the cell's width and overhang: by the advance.
        const int underhang = g.cellLeft();
        const int overhang = g.advance - (w + underhang);
        putUtf16(out, U"<c c=\"" + attribute(g.code) +
                          ascii("\" r=\"" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                                std::to_string(p.x + w) + ", " + std::to_string(p.y + cellHeight) + "\" u=\"" +
                                std::to_string(underhang) + "\" o=\"" + std::to_string(overhang) + "\" i=\"" +
                                std::to_string(p.texture) + "\" />\n"));
    }
    putUtf16(out, ascii("</font>\n"));
    return writeFile(path, out);
}

bool writeBmp32(const std::string& path, const Image& image) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(image.width) * image.height * 4;
    std::vector<std::uint8_t> out(54 + dataSize, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        out[at] = v & 0xFF;
        out[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);                                     // pixel data offset
    put32(14, 40);                                     // BITMAPINFOHEADER
    put32(18, static_cast<std::uint32_t>(image.width));
    put32(22, static_cast<std::uint32_t>(image.height));  // positive: bottom-up rows
    put16(26, 1);                                      // planes
    put16(28, 32);                                     // bits per pixel: B, G, R, A
    put32(34, dataSize);
    put32(38, 2835);                                   // 72 dpi
    put32(42, 2835);
    std::size_t at = 54;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x, at += 4)
            put32(at, image.argb[static_cast<std::size_t>(y) * image.width + x]);
    }
    return writeFile(path, std::string(out.begin(), out.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bakefont FONT.ttf OUT.bmp|OUT.xml [PIXEL_SIZE]\n");
        return 2;
    }
    const int pixelSize = argc == 4 ? std::atoi(argv[3]) : 16;
    if (pixelSize < 6 || pixelSize > 128) {
        std::fprintf(stderr, "bakefont: pixel size %s is out of range 6..128\n", argv[3]);
        return 2;
    }
    const std::string out = argv[2];
    const bool xml = out.size() > 4 && out.compare(out.size() - 4, 4, ".xml") == 0;
    std::vector<std::uint32_t> codes;
    if (xml) {
        for (const auto& range : kXmlRanges)
            for (std::uint32_t c = range.first; c <= range.second; ++c) codes.push_back(c);
    } else {
        for (int c = FirstChar; c <= LastChar; ++c) codes.push_back(static_cast<std::uint32_t>(c));
    }
    std::vector<Glyph> glyphs;
    int ascent = 0, descent = 0;
    if (!renderGlyphs(argv[1], pixelSize, codes, glyphs, ascent, descent)) return 1;
    if (xml) {
        if (!writeXmlFont(out, glyphs, ascent, descent)) {
            std::fprintf(stderr, "bakefont: cannot write %s or its textures\n", argv[2]);
            return 1;
        }
        return 0;
    }

    Image image;
    while (!paint(glyphs, ascent, descent, image)) {
        if (glyphs.front().cellWidth() < 3) return 1;
        ++ascent;  // one more free line above the glyphs keeps the markers clear of ink
    }
    if (!writeBmp32(argv[2], image)) {
        std::fprintf(stderr, "bakefont: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
