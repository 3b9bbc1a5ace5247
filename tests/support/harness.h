// Test support shared by every family's tests: one engine per process,
// pixels read back from the frame under way, media and fixture paths.
#pragma once

#include "handles.h"
#include "vornix.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vxtest {

// Starts the engine (800x600 window) once for this process, or again after a
// test stopped it. With stencil true the window gets a stencil buffer; a
// running engine without one is restarted with it.
void startEngine(bool stencil = false);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);
// True when every channel differs by at most tolerance.
bool near(const Rgb& a, const Rgb& b, int tolerance = 2);

// A pixel of the back buffer of the frame under way, (0, 0) the upper-left
// corner of the window. Call between BeginScene and EndScene.
Rgb pixel(int x, int y);

// Renders one frame: BeginScene(clear), DrawScene, then draw(); inspect()
// runs before EndScene, while the back buffer holds the frame.
void frame(Rgb clear, const std::function<void()>& draw, const std::function<void()>& inspect);

// The build tree's Media/ folder, where the Irrlicht media are unpacked.
std::string media(const std::string& name);
// A fresh file path in this process's temporary folder.
std::string tempPath(const std::string& name);

// Writes a 24-bit BMP of w x h pixels, colour(x, y) for each, (0, 0) upper-left.
void writeBmp(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& colour);

// What run() wrote to standard error (file descriptor 2).
std::string stderrOf(const std::function<void()>& run);

}  // namespace vxtest
