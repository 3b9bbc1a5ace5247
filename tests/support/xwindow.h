// The engine's X window, for tests that send real input through the X server.
// Include after gtest: X11's None and Bool macros clash with gtest's names.
#pragma once

#include "handles.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vxtest {

struct EngineWindow {
    Display* display = nullptr;
    Window window = 0;
};

// Raises and focuses the engine's window so that XTest input reaches it;
// false when the server has no XTest extension.
inline bool focusEngineWindow(EngineWindow& out) {
    const auto& data = vx::context.VideoDriver->getExposedVideoData().OpenGLLinux;
    out.display = static_cast<Display*>(data.X11Display);
    out.window = data.X11Window;
    int event, error, major, minor;
    if (!XTestQueryExtension(out.display, &event, &error, &major, &minor)) return false;
    XRaiseWindow(out.display, out.window);
    XSetInputFocus(out.display, out.window, RevertToParent, CurrentTime);
    XSync(out.display, False);
    return true;
}

}  // namespace vxtest
