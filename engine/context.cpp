// The engine context, device start and stop, and the frame cycle.
#include "input.h"
#include "loading.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vx {

EngineContext context;

namespace {

// X measures windows in 16-bit signed coordinates.
constexpr int kLargestSide = 32767;
// How long a start waits for an X server that is resetting to answer again.
constexpr long kDisplayPatienceMs = 2000;
constexpr useconds_t kDisplayRetryUs = 20000;

long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Our own connection to the X display while the device is made. An X server
// with no client left resets (Xvfb without -noreset, as xvfb-run and many CI
// set-ups start it): when StopEngine closed the last connection, the server
// may be resetting as the next start comes. The probe waits for it to answer
// again and, being a client itself, keeps it from resetting until the device
// has its own connection. It also tells a missing display or missing GLX
// from other failures.
class DisplayProbe {
public:
    DisplayProbe() = default;
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;
    ~DisplayProbe() {
        if (display_) XCloseDisplay(display_);
    }

    bool open(const char* function) {
        const char* name = std::getenv("DISPLAY");
        if (!name || !*name) {
            fail(function, "no X display to open a window on (DISPLAY is not set)");
            return false;
        }
        const long long deadline = nowMs() + kDisplayPatienceMs;
        while (!(display_ = XOpenDisplay(nullptr))) {
            if (nowMs() >= deadline) {
                fail(function, "cannot open the X display \"%s\"", name);
                return false;
            }
            usleep(kDisplayRetryUs);
        }
        int event = 0, error = 0;
        if (!XQueryExtension(display_, "GLX", &glxOpcode_, &event, &error)) {
            fail(function, "the X display \"%s\" has no OpenGL (GLX) support", name);
            return false;
        }
        return true;
    }
    int glxOpcode() const { return glxOpcode_; }

private:
    Display* display_ = nullptr;
    int glxOpcode_ = 0;
};

// GLX requests through which an extension such as the swap interval is asked
// for (the GLX protocol's VendorPrivate and VendorPrivateWithReply).
constexpr int kGlxVendorPrivate = 16;
constexpr int kGlxVendorPrivateWithReply = 17;

// While the device is made, X errors come here instead of ending the process.
// Software GLX (Xvfb, servers without a GPU driver) refuses the swap-interval
// request that asks for vsync: that one is forgiven, and frames are simply
// not synced. Any other error fails the start, with its text.
class XErrorWatch {
public:
    explicit XErrorWatch(int glxOpcode) {
        glxOpcode_ = glxOpcode;
        failed_ = false;
        text_[0] = '\0';
        previous_ = XSetErrorHandler(&XErrorWatch::handle);
    }
    ~XErrorWatch() { XSetErrorHandler(previous_); }
    XErrorWatch(const XErrorWatch&) = delete;
    XErrorWatch& operator=(const XErrorWatch&) = delete;

    bool failed() const { return failed_; }
    const char* text() const { return text_; }

private:
    static int handle(Display* display, XErrorEvent* event) {
        if (event->request_code == glxOpcode_ &&
            (event->minor_code == kGlxVendorPrivate || event->minor_code == kGlxVendorPrivateWithReply))
            return 0;
        if (failed_) return 0;
        failed_ = true;
        // Error and request names come from Xlib's tables, not the server.
        char error[160], code[16], request[96];
        XGetErrorText(display, event->error_code, error, sizeof error);
        std::snprintf(code, sizeof code, "%d", event->request_code);
        XGetErrorDatabaseText(display, "XRequest", code, code, request, sizeof request);
        std::snprintf(text_, sizeof text_, "%s, from request %s", error, request);
        return 0;
    }

    static int glxOpcode_;
    static bool failed_;
    static char text_[320];
    static XErrorHandler previous_;
};

int XErrorWatch::glxOpcode_ = 0;
bool XErrorWatch::failed_ = false;
char XErrorWatch::text_[320];
XErrorHandler XErrorWatch::previous_ = nullptr;

// Errors arrive asynchronously: flush them while the watch is on.
void syncDevice(irr::IrrlichtDevice* device) {
    if (!device || !device->getVideoDriver()) return;
    auto* display = static_cast<Display*>(device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Display);
    if (display) XSync(display, False);
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartEngine(int width, int height, int bitsPerPixel, int fullscreen, int stencilBuffer, int /*reserved*/,
                int vsync) try {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        fail(__func__, "window size %dx%d is not valid (each side must be 1 to %d)", width, height, kLargestSide);
        return 0;
    }
    if (context.Device) {
        // Two devices at once would leak the first and mix their handles.
        misuse(__func__, "the engine is already started: stopping it first (its handles end)");
        StopEngine();
    }
    DisplayProbe probe;
    if (!probe.open(__func__)) return 0;

    // The same parameters createDevice() would build from its arguments.
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_OPENGL;
    params.WindowSize = irr::core::dimension2du(static_cast<irr::u32>(width), static_cast<irr::u32>(height));
    params.Bits = static_cast<irr::u8>(bitsPerPixel);
    params.Fullscreen = flag8(fullscreen);
    params.Stencilbuffer = flag8(stencilBuffer);
    params.Vsync = flag8(vsync);
    params.EventReceiver = &receiver();

    Attempt attempt(__func__, nullptr);
    irr::IrrlichtDevice* device = nullptr;
    {
        XErrorWatch watch(probe.glxOpcode());
        device = irr::createDeviceEx(params);
        syncDevice(device);
        if (watch.failed()) {
            // Nothing of the half-made device stays; its teardown's own
            // errors still come to the watch.
            if (device) device->drop();
            fail(__func__, "the X server refused the window: %s", watch.text());
            return 0;
        }
    }
    if (!device || !device->getVideoDriver() || !device->getSceneManager() || !device->getGUIEnvironment()) {
        if (device) device->drop();
        const char* heard = attempt.takeReason();
        if (*heard)
            fail(__func__, "cannot create the OpenGL device: %s", heard);
        else
            fail(__func__, "cannot create the OpenGL device");
        return 0;
    }
    context.Device = device;
    context.VideoDriver = device->getVideoDriver();
    context.SceneManager = device->getSceneManager();
    context.GuiEnvironment = device->getGUIEnvironment();
    context.FrameOpen = false;
    context.FrameShown = false;
    // The engine's clock is the process's: a device made after another
    // would go on from the first one's time.
    device->getTimer()->setTime(0);
    releaseHeldKeys();
    context.Started = true;
    return 1;
}
VX_CATCH(0)

int EngineRunning(void) try {
    // Asked before a start or after a stop, the answer is simply "not running".
    if (!context.Started) return 0;
    const bool running = context.Device->run();
    watchKeyboardFocus(context.Device->isWindowFocused());
    return truth(running);
}
VX_CATCH(0)

void BeginScene(int red, int green, int blue) try {
    if (!started(__func__)) return;
    context.VideoDriver->beginScene(true, true, colour0(red, green, blue));
    context.FrameOpen = true;
}
VX_CATCH()

void DrawScene(void) try {
    if (!started(__func__)) return;
    context.SceneManager->drawAll();
}
VX_CATCH()

void EndScene(void) try {
    if (!started(__func__)) return;
    context.VideoDriver->endScene();
    context.FrameOpen = false;
    context.FrameShown = true;
}
VX_CATCH()

void StopEngine(void) try {
    // A second stop has nothing to do. Every engine-side handle ends here,
    // while the objects behind them still exist.
    if (!context.Device) return;
    endEngineHandles();
    irr::IrrlichtDevice* device = context.Device;
    context.Started = false;
    context.FrameOpen = false;
    context.FrameShown = false;
    releaseHeldKeys();
    context.Device = nullptr;
    context.VideoDriver = nullptr;
    context.SceneManager = nullptr;
    context.GuiEnvironment = nullptr;
    device->drop();
}
VX_CATCH()

void SetWindowTitle(const wchar_t* title) try {
    if (!started(__func__) || !given(__func__, title, "title")) return;
    context.Device->setWindowCaption(title);
}
VX_CATCH()

unsigned int GetTime(void) try {
    if (!started(__func__)) return 0;
    return context.Device->getTimer()->getTime();
}
VX_CATCH(0)

int GetFps(void) try {
    if (!started(__func__)) return 0;
    return context.VideoDriver->getFPS();
}
VX_CATCH(0)

void AllowTransparentZWrite(void) try {
    if (!started(__func__)) return;
    context.SceneManager->getParameters()->setAttribute(irr::scene::ALLOW_ZWRITE_ON_TRANSPARENT, true);
}
VX_CATCH()

namespace {

bool isZipArchive(irr::io::IReadFile* file) {
    irr::io::IFileSystem* fs = context.Device->getFileSystem();
    for (irr::u32 i = 0; i < fs->getArchiveLoaderCount(); ++i) {
        irr::io::IArchiveLoader* loader = fs->getArchiveLoader(i);
        file->seek(0);
        if (loader->isALoadableFileFormat(irr::io::EFAT_ZIP) && loader->isALoadableFileFormat(file)) return true;
    }
    return false;
}

}  // namespace

void OpenZipFile(const char* fileName, int ignoreCase, int ignorePaths) try {
    if (!started(__func__) || !given(__func__, fileName, "fileName")) return;
    Attempt attempt(__func__, fileName);
    if (!context.Device->getFileSystem()->addFileArchive(fileName, flag8(ignoreCase), flag8(ignorePaths),
                                                          irr::io::EFAT_ZIP))
        notLoaded(__func__, fileName, attempt, isZipArchive, "zip archive");
}
VX_CATCH()

// ---- Screenshots ------------------------------------------------------------

namespace vx {
namespace {

// A file written through the C library, keeping the first error: Irrlicht's
// image writers do not look at what their writes return.
class CheckedWriteFile : public irr::io::IWriteFile {
public:
    explicit CheckedWriteFile(const char* name) : name_(name), file_(std::fopen(name, "wb")) {
        if (!file_) error_ = errno ? errno : EIO;
    }
    ~CheckedWriteFile() override { close(); }

    irr::s32 write(const void* buffer, irr::u32 size) override {
        if (!file_ || error_) return 0;
        const std::size_t done = std::fwrite(buffer, 1, size, file_);
        if (done != size) error_ = errno ? errno : EIO;
        return static_cast<irr::s32>(done);
    }
    bool seek(long position, bool relative) override {
        if (!file_ || error_) return false;
        return std::fseek(file_, position, relative ? SEEK_CUR : SEEK_SET) == 0;
    }
    long getPos() const override { return file_ ? std::ftell(file_) : 0; }
    const irr::io::path& getFileName() const override { return name_; }

    // Closes the file (flushing it); 0 when every byte reached it, else the error.
    int close() {
        if (file_) {
            if (std::fclose(file_) != 0 && !error_) error_ = errno ? errno : EIO;
            file_ = nullptr;
        }
        return error_;
    }
    bool opened() const { return file_ != nullptr; }

private:
    irr::io::path name_;
    FILE* file_;
    int error_ = 0;
};

bool hasGlxExtension(Display* display, const char* name) {
    const char* all = glXQueryExtensionsString(display, DefaultScreen(display));
    const std::size_t n = std::strlen(name);
    for (const char* at = all; at && (at = std::strstr(at, name)); at += n)
        if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
    return false;
}

// Where the last drawn frame is. Between BeginScene and EndScene it is the
// back buffer. After EndScene, a driver that copies the back buffer to the
// window on a swap keeps it there (as the software rasteriser under Xvfb
// does, whose front buffer reads black); one that swaps buffers says so
// through the back buffer's age, and the frame shown is then the front one.
GLenum bufferOfLastFrame() {
#ifndef GLX_BACK_BUFFER_AGE_EXT
#define GLX_BACK_BUFFER_AGE_EXT 0x20F4
#endif
    if (context.FrameOpen) return GL_BACK;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable || !hasGlxExtension(display, "GLX_EXT_buffer_age")) return GL_BACK;
    unsigned int age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return age == 1 ? GL_BACK : GL_FRONT;
}

// The pixels of the last drawn frame, top row first, opaque.
irr::video::IImage* readLastFrame() {
    const irr::core::dimension2du size = context.VideoDriver->getScreenSize();
    irr::video::IImage* image = context.VideoDriver->createImage(irr::video::ECF_R8G8B8, size);
    if (!image) return nullptr;
    auto* pixels = static_cast<unsigned char*>(image->lock());
    GLint readBuffer = GL_BACK, alignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glReadBuffer(bufferOfLastFrame());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_RGB, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    // OpenGL's rows run bottom up.
    const irr::u32 pitch = image->getPitch();
    for (irr::u32 top = 0, bottom = size.Height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * pitch, pixels + top * pitch + pitch, pixels + bottom * pitch);
    image->unlock();
    if (glGetError() != GL_NO_ERROR) {
        image->drop();
        return nullptr;
    }
    return image;
}

irr::video::IImageWriter* writerFor(const char* fileName) {
    const irr::io::path name(fileName);
    for (irr::u32 i = 0; i < context.VideoDriver->getImageWriterCount(); ++i)
        if (irr::video::IImageWriter* w = context.VideoDriver->getImageWriter(i))
            if (w->isAWriteableFileExtension(name)) return w;
    return nullptr;
}

}  // namespace
}  // namespace vx

int SaveScreenShot(const char* fileName) try {
    if (!started(__func__) || !given(__func__, fileName, "fileName")) return 0;
    if (!context.FrameOpen && !context.FrameShown) {
        fail(__func__, "nothing has been drawn yet (call it between BeginScene and EndScene, or after EndScene)");
        return 0;
    }
    irr::video::IImageWriter* writer = writerFor(fileName);
    if (!writer) {
        fail(__func__, "cannot write \"%s\": no image format has that extension (.png, .bmp, .jpg, .tga, .pcx, .ppm)",
             fileName);
        return 0;
    }
    Held<irr::video::IImage> frame(readLastFrame());
    if (!frame) {
        fail(__func__, "the frame could not be read back from the driver");
        return 0;
    }
    Attempt attempt(__func__, fileName);
    CheckedWriteFile file(fileName);
    char reason[128];
    if (!file.opened()) {
        fail(__func__, "cannot write \"%s\": %s", fileName, systemReason(file.close(), reason, sizeof reason));
        return 0;
    }
    const bool written = writer->writeImage(&file, frame.get());
    const int error = file.close();
    if (written && !error) return 1;
    // No half-written image is left behind.
    std::remove(fileName);
    const char* heard = attempt.takeReason();
    if (error)
        fail(__func__, "cannot write \"%s\": %s", fileName, systemReason(error, reason, sizeof reason));
    else if (*heard)
        fail(__func__, "cannot write \"%s\": %s", fileName, heard);
    else
        fail(__func__, "cannot write \"%s\": the image writer failed", fileName);
    return 0;
}
VX_CATCH(0)
