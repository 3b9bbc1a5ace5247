// The window system on Windows: Win32 and WGL.
#include "platform.h"

#include <windows.h>

namespace vx {

// Irrlicht's Win32 device registers its window class, makes the window and
// chooses the pixel format itself, and says through its log what failed;
// nothing is asked of the system before it, and nothing arrives afterwards
// that a watch would have to catch.
struct DeviceStartWatch::State {};

DeviceStartWatch::DeviceStartWatch() : state_(nullptr) {}
DeviceStartWatch::~DeviceStartWatch() = default;

bool DeviceStartWatch::open(const char*) { return true; }

const char* DeviceStartWatch::refusal(irr::IrrlichtDevice*) { return nullptr; }

// The pixel format says whether a swap copies the back buffer to the window
// (PFD_SWAP_COPY) and so leaves it as it was; without that flag the back
// buffer's content is undefined after a swap.
bool backBufferHoldsShownFrame() {
    HDC dc = wglGetCurrentDC();
    if (!dc) return false;
    const int format = GetPixelFormat(dc);
    PIXELFORMATDESCRIPTOR pfd{};
    if (format <= 0 || !DescribePixelFormat(dc, format, sizeof pfd, &pfd)) return false;
    return (pfd.dwFlags & PFD_SWAP_COPY) != 0;
}

}  // namespace vx
