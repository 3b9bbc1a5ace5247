/*
 * Drives the one engine that the tests of a process share, and gives them pixels, files and
 * captured output to check. startEngine comes first, because pixel and frame use the window and
 * driver it brings up. frame hands control to the test twice before EndScene, first to draw and
 * then to inspect, so pixel can be called from the second callback.
 */
#include "harness.h"

#include "system.h"

#include "gl.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace vxtest {

namespace {
bool startedWithStencil = false;
}  // namespace

void startEngine(bool stencil) {
    // A running engine with a stencil buffer also serves tests that ask for none, so only a
    // missing stencil buffer forces a restart.
    if (vx::engineStarted() && (startedWithStencil || !stencil)) return;
    if (vx::engineStarted()) StopEngine();
    // On failure ASSERT_EQ returns from this function only; the calling test runs on unless it
    // checks for the failure.
    ASSERT_EQ(StartEngine(800, 600, 32, 0, stencil ? 1 : 0, 0, 0), 1) << "no OpenGL window (is DISPLAY set?)";
    startedWithStencil = stencil;
    EngineRunning();
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Rgb pixel(int x, int y) {
    const int height = static_cast<int>(vx::context.VideoDriver->getScreenSize().Height);
    unsigned char px[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // In a window 600 high, y = 0 reads GL row 599.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return Rgb{px[0], px[1], px[2]};
}

void frame(Rgb clear, const std::function<void()>& draw, const std::function<void()>& inspect) {
    EngineRunning();
    BeginScene(clear.r, clear.g, clear.b);
    DrawScene();
    if (draw) draw();
    if (inspect) inspect();
    EndScene();
}

std::string media(const std::string& name) { return std::string(VX_MEDIA_DIR) + "/" + name; }

std::string tempPath(const std::string& name) {
    // The folder is made on the first call and kept, so the same name gives the same path again.
    static const std::string dir = makeTempFolder();
    return dir + "/" + name;
}

void writeBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& colour) {
    // BMP rows are padded to a multiple of 4 bytes: w = 5 needs 15 and takes 16.
    const int rowSize = (w * 3 + 3) & ~3;
    const int dataSize = rowSize * h;
    std::vector<unsigned char> out(54 + dataSize, 0);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    out[26] = 1;
    out[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < h; ++y) {
        unsigned char* row = &out[54 + (h - 1 - y) * rowSize];  // bottom-up rows
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            row[x * 3 + 0] = c.b;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.r;
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
}

std::string stderrOf(const std::function<void()>& run) {
    // Flushed before descriptor 2 is switched, so that earlier text stays out of the capture; the
    // flush after run() keeps its text in.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // The duplicated descriptor shares the file's offset, which stands at the end after writing.
    std::rewind(capture);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) text.append(buffer, n);
    std::fclose(capture);
    return text;
}

}  // namespace vxtest
