// What the engine needs from the window system beyond Irrlicht's device: one
// file per platform implements it (platform_x11.cpp, platform_win32.cpp),
// and the build compiles the one for its target. Nothing else in the engine
// names a window system.
#pragma once

#include "convert.h"

namespace vx {

// The window system around one StartEngine: opened before the device is
// made and held until it is, so that what goes wrong while it is made is
// told instead of ending the process.
class DeviceStartWatch {
public:
    DeviceStartWatch();
    ~DeviceStartWatch();
    DeviceStartWatch(const DeviceStartWatch&) = delete;
    DeviceStartWatch& operator=(const DeviceStartWatch&) = delete;

    // False, with the reason said for `function`, when this machine cannot
    // open a window with OpenGL at all.
    bool open(const char* function);
    // Once the device has been made (or not): why the window system refused
    // it, a sentence without a line end, or nullptr when it did not.
    const char* refusal(irr::IrrlichtDevice* device);

private:
    struct State;
    State* state_;
};

// What the back buffer holds after EndScene's swap, as the driver says.
enum class AfterSwap {
    BackKept,    // the frame just shown (a driver that copies on a swap)
    FrontShown,  // something else: the frame shown is the front buffer
    Undefined,   // the driver does not say
};
AfterSwap afterSwap();

// Shows the title on the device's window after its own setWindowCaption,
// whatever the program's locale.
void showTitle(irr::IrrlichtDevice* device, const wchar_t* title);

}  // namespace vx
