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
// (PFD_SWAP_COPY), leaving it as it was, or exchanges the two buffers
// (PFD_SWAP_EXCHANGE); with neither flag (Wine's formats, many drivers') the
// back buffer's content after a swap is undefined.
AfterSwap afterSwap() {
    HDC dc = wglGetCurrentDC();
    const int format = dc ? GetPixelFormat(dc) : 0;
    PIXELFORMATDESCRIPTOR pfd{};
    if (format <= 0 || !DescribePixelFormat(dc, format, sizeof pfd, &pfd)) return AfterSwap::Undefined;
    if (pfd.dwFlags & PFD_SWAP_COPY) return AfterSwap::BackKept;
    if (pfd.dwFlags & PFD_SWAP_EXCHANGE) return AfterSwap::FrontShown;
    return AfterSwap::Undefined;
}

// The device's window is a Unicode window (its class registered with
// RegisterClassExW, its messages taken with the W calls) and the device sets
// its caption with WM_SETTEXT in UTF-16: the title shows as it is given,
// every character of it.
void showTitle(irr::IrrlichtDevice*, const wchar_t*) {}

}  // namespace vx
