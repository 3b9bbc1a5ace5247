/*
 * Copies rectangles of the back buffer and whole textures into memory, where a test can examine
 * many pixels after a single read. readBlock turns GL's bottom-up rows into window order, and
 * inkOf and blockMatches then walk that copy in window coordinates without going back to GL.
 * texels takes the other path, through a lock on the texture.
 */
#include "gfx2d.h"

#include "gl.h"

#include <algorithm>
#include <sstream>

namespace vxtest {

Block readBlock(int x, int y, int w, int h) {
    const int height = static_cast<int>(vx::context.VideoDriver->getScreenSize().Height);
    std::vector<unsigned char> raw(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    // raw has no room for row padding: with an alignment of 8 and an odd w, GL would pad each row
    // by 4 bytes and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom-up: the block's bottom row is read first.
    glReadPixels(x, height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    Block b{x, y, w, h, std::vector<Rgb>(static_cast<size_t>(w) * h)};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // With h = 10, row 0 of the block comes from row 9 of raw. The alpha byte is dropped.
            const unsigned char* p = &raw[(static_cast<size_t>(h - 1 - row) * w + col) * 4];
            b.px[static_cast<size_t>(row) * w + col] = Rgb{p[0], p[1], p[2]};
        }
    return b;
}

std::ostream& operator<<(std::ostream& os, const Block& b) {
    int lit = 0;
    for (const Rgb& p : b.px) lit += p != Rgb{};
    return os << b.w << "x" << b.h << " block at (" << b.x << ", " << b.y << ") with " << lit << " lit pixels";
}

Extent inkOf(const Block& block, Rgb background) {
    Extent e;
    for (int wy = block.y; wy < block.y + block.h; ++wy)
        for (int wx = block.x; wx < block.x + block.w; ++wx) {
            if (block.at(wx, wy) == background) continue;
            if (e.empty) {
                // The first differing pixel becomes all four edges, since the zeros of a default
                // Extent would hold left and top at 0. count starts at 0 because this pixel is
                // counted below.
                e = Extent{false, wx, wy, wx, wy, 0};
            }
            e.left = std::min(e.left, wx);
            e.top = std::min(e.top, wy);
            e.right = std::max(e.right, wx);
            e.bottom = std::max(e.bottom, wy);
            ++e.count;
        }
    return e;
}

::testing::AssertionResult blockMatches(const Block& block, const std::function<Rgb(int, int)>& expected,
                                        int tolerance) {
    for (int wy = block.y; wy < block.y + block.h; ++wy)
        for (int wx = block.x; wx < block.x + block.w; ++wx) {
            const Rgb want = expected(wx, wy);
            const Rgb got = block.at(wx, wy);
            if (!near(got, want, tolerance)) {
                std::ostringstream os;
                os << "pixel (" << wx << ", " << wy << ") is " << got << ", expected " << want;
                return ::testing::AssertionFailure() << os.str();
            }
        }
    return ::testing::AssertionSuccess();
}

std::vector<unsigned> texels(irr::video::ITexture* texture) {
    std::vector<unsigned> out;
    // The loop below reads 4 bytes a texel, which would overrun the rows of a 16-bit texture.
    if (!texture || texture->getColorFormat() != irr::video::ECF_A8R8G8B8) return out;
    const auto size = texture->getSize();
    const auto* data = static_cast<const unsigned char*>(texture->lock(irr::video::ETLM_READ_ONLY));
    if (!data) return out;
    const unsigned pitch = texture->getPitch();
    // Rows are stepped by the pitch in bytes, which may exceed Width * 4.
    for (unsigned y = 0; y < size.Height; ++y)
        for (unsigned x = 0; x < size.Width; ++x)
            out.push_back(reinterpret_cast<const unsigned*>(data + y * pitch)[x]);
    texture->unlock();
    return out;
}

}  // namespace vxtest
