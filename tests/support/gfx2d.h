// Test support for the 2D graphics tests: blocks of the frame under way,
// the extent of what was drawn, and texels read back from a texture.
#pragma once

#include "harness.h"

#include <functional>
#include <string>
#include <vector>

namespace vxtest {

// A w x h block of the frame under way, upper-left corner (x, y) of the
// window. Read between BeginScene and EndScene.
struct Block {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<Rgb> px;  // row by row from the top
    Rgb at(int wx, int wy) const { return px[static_cast<size_t>(wy - y) * w + (wx - x)]; }
    bool operator==(const Block& o) const { return x == o.x && y == o.y && w == o.w && h == o.h && px == o.px; }
    bool operator!=(const Block& o) const { return !(*this == o); }
};
// A block prints as its place, its size and the number of pixels that are not
// black.
std::ostream& operator<<(std::ostream& os, const Block& b);
Block readBlock(int x, int y, int w, int h);

// The window pixels of a block that differ from the background colour.
struct Extent {
    bool empty = true;
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive window coordinates
    int count = 0;
};
Extent inkOf(const Block& block, Rgb background);

// Checks every pixel of the block against expected(x, y) (window coordinates)
// and reports the first that differs by more than tolerance.
::testing::AssertionResult blockMatches(const Block& block, const std::function<Rgb(int, int)>& expected,
                                        int tolerance = 2);

// Texels of a 32-bit texture, read through a lock: ARGB of texel (x, y).
std::vector<unsigned> texels(irr::video::ITexture* texture);

}  // namespace vxtest
