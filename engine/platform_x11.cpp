// The window system on Linux and other X11 systems: Xlib and GLX.
#include "platform.h"

#include "log.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vx {
namespace {

// How long a start waits for an X server that is resetting to answer again.
constexpr long kDisplayPatienceMs = 2000;
constexpr useconds_t kDisplayRetryUs = 20000;

long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// GLX requests through which an extension such as the swap interval is asked
// for (the GLX protocol's VendorPrivate and VendorPrivateWithReply).
constexpr int kGlxVendorPrivate = 16;
constexpr int kGlxVendorPrivateWithReply = 17;

// While the device is made, X errors come here instead of ending the process.
// Software GLX (Xvfb, servers without a GPU driver) refuses the swap-interval
// request that asks for vsync: that one is forgiven, and frames are simply
// not synced. Any other error fails the start, with its text.
struct ErrorWatch {
    static int handle(Display* display, XErrorEvent* event) {
        if (event->request_code == glxOpcode &&
            (event->minor_code == kGlxVendorPrivate || event->minor_code == kGlxVendorPrivateWithReply))
            return 0;
        if (failed) return 0;
        failed = true;
        // Error and request names come from Xlib's tables, not the server.
        char error[160], code[16], request[96];
        XGetErrorText(display, event->error_code, error, sizeof error);
        std::snprintf(code, sizeof code, "%d", event->request_code);
        XGetErrorDatabaseText(display, "XRequest", code, code, request, sizeof request);
        std::snprintf(text, sizeof text, "the X server refused the window: %s, from request %s", error, request);
        return 0;
    }

    static int glxOpcode;
    static bool failed;
    static char text[360];
};

int ErrorWatch::glxOpcode = 0;
bool ErrorWatch::failed = false;
char ErrorWatch::text[360];

bool hasGlxExtension(Display* display, const char* name) {
    const char* all = glXQueryExtensionsString(display, DefaultScreen(display));
    const std::size_t n = std::strlen(name);
    for (const char* at = all; at && (at = std::strstr(at, name)); at += n)
        if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

}  // namespace

// Our own connection to the X display while the device is made. An X server
// with no client left resets (Xvfb without -noreset, as xvfb-run and many CI
// set-ups start it): when StopEngine closed the last connection, the server
// may be resetting as the next start comes. The probe waits for it to answer
// again and, being a client itself, keeps it from resetting until the device
// has its own connection. It also tells a missing display or missing GLX
// from other failures.
struct DeviceStartWatch::State {
    Display* display = nullptr;
    bool watching = false;
    XErrorHandler previous = nullptr;
};

DeviceStartWatch::DeviceStartWatch() : state_(new State) {}

DeviceStartWatch::~DeviceStartWatch() {
    if (state_->watching) XSetErrorHandler(state_->previous);
    if (state_->display) XCloseDisplay(state_->display);
    delete state_;
}

bool DeviceStartWatch::open(const char* function) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        fail(function, "no X display to open a window on (DISPLAY is not set)");
        return false;
    }
    const long long deadline = nowMs() + kDisplayPatienceMs;
    while (!(state_->display = XOpenDisplay(nullptr))) {
        if (nowMs() >= deadline) {
            fail(function, "cannot open the X display \"%s\"", name);
            return false;
        }
        usleep(kDisplayRetryUs);
    }
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(state_->display, "GLX", &opcode, &event, &error)) {
        fail(function, "the X display \"%s\" has no OpenGL (GLX) support", name);
        return false;
    }
    ErrorWatch::glxOpcode = opcode;
    ErrorWatch::failed = false;
    ErrorWatch::text[0] = '\0';
    state_->previous = XSetErrorHandler(&ErrorWatch::handle);
    state_->watching = true;
    return true;
}

const char* DeviceStartWatch::refusal(irr::IrrlichtDevice* device) {
    // Errors arrive asynchronously: flush them while the watch is on.
    if (device && device->getVideoDriver()) {
        auto* display =
            static_cast<Display*>(device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Display);
        if (display) XSync(display, False);
    }
    return ErrorWatch::failed ? ErrorWatch::text : nullptr;
}

// A driver that copies the back buffer to the window on a swap keeps the
// frame there (as the software rasteriser under Xvfb does, whose front buffer
// reads black); one that swaps buffers says so through the back buffer's age.
AfterSwap afterSwap() {
#ifndef GLX_BACK_BUFFER_AGE_EXT
#define GLX_BACK_BUFFER_AGE_EXT 0x20F4
#endif
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable || !hasGlxExtension(display, "GLX_EXT_buffer_age")) return AfterSwap::BackKept;
    unsigned int age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return age == 1 ? AfterSwap::BackKept : AfterSwap::FrontShown;
}

// The title from UTF-8, whatever the program's locale: the device's own
// caption converts through the C library's locale, which leaves a title of
// characters outside it unset in a program that never chose one (the "C"
// locale of a C, Lua or Mono program). WM_NAME is STRING (Latin-1) or
// COMPOUND_TEXT as the characters need; _NET_WM_NAME is UTF-8.
void showTitle(irr::IrrlichtDevice* device, const wchar_t* title) {
    const auto& data = device->getVideoDriver()->getExposedVideoData().OpenGLLinux;
    auto* display = static_cast<Display*>(data.X11Display);
    const auto window = static_cast<Window>(data.X11Window);
    if (!display || !window) return;
    std::string text = utf8(title);
    char* list[] = {&text[0]};
    XTextProperty property;
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &property) >= Success) {
        XSetWMName(display, window, &property);
        XSetWMIconName(display, window, &property);
        XFree(property.value);
    }
    const Atom type = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(display, window, XInternAtom(display, name, False), type, 8, PropModeReplace, bytes,
                        static_cast<int>(text.size()));
    XFlush(display);
}

}  // namespace vx
