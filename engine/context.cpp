// The engine context, device start and stop, and the frame cycle.
#include "input.h"
#include "listener.h"
#include "thread.h"
#include "loading.h"

#include "files.h"
#include "platform.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace vx {

EngineContext context;

namespace {

// X and Win32 both measure windows in 16-bit signed coordinates.
constexpr int kLargestSide = 32767;

// The OpenGL driver's own allocations rise and fall by megabytes within a
// frame (llvmpipe's binned scenes); the C library gives the heap's top back
// to the kernel each time more than its trim threshold lies free there, and
// takes it again, page fault by page fault, in the next frame. Its own
// tuning raises that threshold when the program frees a block large enough
// to have been mapped apart, to twice the block's size: one such block (the
// largest the tuning takes), freed once a process, sets it to some 64 MiB,
// as a program that had freed one would have. VORNIX_HEAP_PAD=0 leaves the
// C library's defaults.
void padHeapTop() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* setting = std::getenv("VORNIX_HEAP_PAD");
    if (setting && std::strcmp(setting, "0") == 0) return;
    constexpr std::size_t kBlock = (32u << 20) - (64u << 10);
    if (void* block = std::malloc(kBlock)) {
        static_cast<volatile char*>(block)[0] = 0;
        std::free(block);
    }
}

// The time between the last two EndScenes, on a steady clock finer than the
// engine's milliseconds (a frame of 60 Hz is 16.7 ms).
struct FrameClock {
    bool shownOnce = false;
    std::chrono::steady_clock::time_point last;
    float seconds = 0.0f;

    void shown() {
        const auto now = std::chrono::steady_clock::now();
        if (shownOnce) seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        shownOnce = true;
    }
};
FrameClock frameClock;

// The world's clock is Irrlicht's virtual timer, which animations,
// particles, animators and the collision responses read each frame: a
// paused world is that timer stopped, and it goes on from where it stood
// when started again. Irrlicht counts its stops process-wide, so the library
// stops it once however often it is asked, and starts it again before the
// device goes.
bool worldPaused = false;

void pauseWorld(bool paused) {
    if (paused == worldPaused) return;
    worldPaused = paused;
    if (paused)
        context.Device->getTimer()->stop();
    else
        context.Device->getTimer()->start();
}

// With VORNIX_CLOCK_STEP=N in the environment (milliseconds, 1 to 60000) the
// world's clock does not follow real time: it stands between frames and
// moves on exactly N at each EngineRunning (not while the world is paused),
// so that a run draws the same frames however fast the machine draws them: a
// replay, a picture that must come out the same. Irrlicht's timer is kept
// stopped for it from StartEngine to StopEngine.
constexpr long kLongestClockStep = 60000;
irr::u32 clockStep = 0;

// The step the environment asks for, 0 for none (or one not understood,
// which is said).
irr::u32 clockStepAsked() {
    const char* setting = std::getenv("VORNIX_CLOCK_STEP");
    if (!setting || !*setting) return 0;
    char* end = nullptr;
    errno = 0;
    const long step = std::strtol(setting, &end, 10);
    if (errno || *end || step < 1 || step > kLongestClockStep) {
        misuse("StartEngine",
               "VORNIX_CLOCK_STEP=%s is not a whole number of milliseconds from 1 to %ld: the clock follows real "
               "time",
               setting, kLongestClockStep);
        return 0;
    }
    return static_cast<irr::u32>(step);
}

// Irrlicht's own seed, set anew by every StartEngine: the same particles in
// every run whose frames take the same times.
constexpr irr::s32 kStartSeed = 0x0f0f0f0f;
// The generator's modulus (Park and Miller's with Schrage's method, as
// Irrlicht has it): it gives only zeros from seed 0, so seeds are taken to
// 1 .. kModulus - 1.
constexpr irr::u32 kModulus = 2147483399u;

}  // namespace

// The copy of the shown frame that SaveScreenShot reads after EndScene on a
// driver that leaves the back buffer undefined after a swap (below).
void keepFrameBeforeSwap();
void forgetKeptFrame();

namespace {

// Ends the device and every engine-side handle (while the objects behind
// them still exist); a second stop has nothing to do.
void stopEngine() {
    if (!context.Device) return;
    pauseWorld(false);
    if (clockStep) context.Device->getTimer()->start();
    clockStep = 0;
    forgetListenerCamera();
    endEngineHandles();
    irr::IrrlichtDevice* device = context.Device;
    context.Started = false;
    context.FrameOpen = false;
    context.FrameShown = false;
    forgetKeptFrame();
    releaseHeldKeys();
    context.Device = nullptr;
    context.VideoDriver = nullptr;
    context.SceneManager = nullptr;
    context.GuiEnvironment = nullptr;
    device->drop();
}

}  // namespace

}  // namespace vx

using namespace vx;

int StartEngine(int width, int height, int bitsPerPixel, int fullscreen, int stencilBuffer, int /*reserved*/,
                int vsync) try {
    if (!claimThread(__func__)) return 0;
    const ReleaseThreadIfIdle ifFailed;
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) {
        fail(__func__, "window size %dx%d is not valid (each side must be 1 to %d)", width, height, kLargestSide);
        return 0;
    }
    if (context.Device) {
        // Two devices at once would leak the first and mix their handles.
        misuse(__func__, "the engine is already started: stopping it first (its handles end)");
        stopEngine();
    }
    DeviceStartWatch windowSystem;
    if (!windowSystem.open(__func__)) return 0;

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
    irr::IrrlichtDevice* device = irr::createDeviceEx(params);
    if (const char* refused = windowSystem.refusal(device)) {
        // Nothing of the half-made device stays; its teardown's own errors
        // still come to the watch.
        if (device) device->drop();
        fail(__func__, "%s", refused);
        return 0;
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
    // The driver draws no viewport larger than its own limit: a window
    // beyond it would show a part of every frame (llvmpipe takes 16384).
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (largest[0] > 0 && largest[1] > 0 && (width > largest[0] || height > largest[1])) {
        device->drop();
        fail(__func__, "window size %dx%d is larger than the OpenGL driver draws (at most %dx%d)", width, height,
             largest[0], largest[1]);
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
    clockStep = clockStepAsked();
    if (clockStep) device->getTimer()->stop();
    device->getRandomizer()->reset(kStartSeed);
    padHeapTop();
    startInput(device);
    frameClock = FrameClock{};
    context.Started = true;
    return 1;
}
VX_CATCH(0)

int EngineRunning(void) try {
    // Asked before a start or after a stop, the answer is simply "not running".
    if (!onOwnerThread(__func__) || !context.Started) return 0;
    const bool running = context.Device->run();
    if (clockStep && !worldPaused) {
        irr::ITimer* timer = context.Device->getTimer();
        timer->setTime(timer->getTime() + clockStep);
    }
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
    listenAtCamera();
}
VX_CATCH()

void EndScene(void) try {
    if (!started(__func__)) return;
    keepFrameBeforeSwap();
    context.VideoDriver->endScene();
    frameClock.shown();
    context.FrameOpen = false;
    context.FrameShown = true;
}
VX_CATCH()

void StopEngine(void) try {
    if (!onOwnerThread(__func__)) return;
    stopEngine();
    releaseThreadIfIdle();
}
VX_CATCH()


void SetWindowTitle(const wchar_t* title) try {
    if (!started(__func__) || !given(__func__, title, "title")) return;
    // Far more than a title bar shows, and, as the UTF-8 or compound text
    // the window system is sent, well inside the smallest request an X
    // server must take (256 KB): a longer one made Xlib end the process.
    constexpr std::size_t kTitleCharacters = 4096;
    std::wstring shortened;
    if (wcsnlen(title, kTitleCharacters + 1) > kTitleCharacters) {
        std::size_t keep = kTitleCharacters;
        // Never half of a UTF-16 pair (Windows).
        if (sizeof(wchar_t) == 2 && title[keep - 1] >= 0xD800 && title[keep - 1] < 0xDC00) --keep;
        shortened.assign(title, keep);
        title = shortened.c_str();
        static_assert(kTitleCharacters == 4096, "the message names the bound");
        misuse(__func__, "the title is longer than 4096 characters: its first 4096 are shown");
    }
    context.Device->setWindowCaption(title);
    showTitle(context.Device, title);
}
VX_CATCH()

unsigned int GetTime(void) try {
    if (!started(__func__)) return 0;
    return context.Device->getTimer()->getTime();
}
VX_CATCH(0)

float GetFrameTime(void) try { return started(__func__) ? frameClock.seconds : 0.0f; }
VX_CATCH(0.0f)

void SetWorldPaused(int paused) try {
    if (!started(__func__)) return;
    pauseWorld(flag32(paused));
}
VX_CATCH()

int WorldPaused(void) try {
    if (!started(__func__)) return 0;
    return truth(worldPaused);
}
VX_CATCH(0)

void SetRandomSeed(int seed) try {
    if (!started(__func__)) return;
    const irr::u32 taken = static_cast<irr::u32>(seed) % (kModulus - 1u) + 1u;
    context.Device->getRandomizer()->reset(static_cast<irr::s32>(taken));
}
VX_CATCH()

int GetFps(void) try {
    if (!started(__func__)) return 0;
    return context.VideoDriver->getFPS();
}
VX_CATCH(0)

int WindowWidth(void) try {
    if (!started(__func__)) return 0;
    return static_cast<int>(context.VideoDriver->getScreenSize().Width);
}
VX_CATCH(0)

int WindowHeight(void) try {
    if (!started(__func__)) return 0;
    return static_cast<int>(context.VideoDriver->getScreenSize().Height);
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
    if (!started(__func__) || !given(__func__, fileName, "fileName") || !loadable(__func__, fileName)) return;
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
    explicit CheckedWriteFile(const char* name) : name_(name), file_(openFile(name, "wb")) {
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

}  // namespace

// Where SaveScreenShot finds the frame last drawn. Between BeginScene and
// EndScene it is the back buffer. After EndScene it is where the driver says
// the swap left it (platform.h). A driver that does not say leaves the back
// buffer undefined: there the first screenshot after EndScene reads the back
// buffer (which drivers that do not say mostly keep, Wine's among them), and
// from then on every EndScene first copies the frame into a texture on the
// GPU, which later screenshots read. A program that never takes a screenshot
// after EndScene pays nothing per frame.
struct KeptFrame {
    bool keeping = false;  // EndScene copies each frame before its swap
    bool held = false;     // the texture holds the frame last shown
    GLuint texture = 0;
    irr::core::dimension2du size;
};
KeptFrame kept;

// Runs f with the kept frame's texture bound to the active unit, and gives
// Irrlicht back the binding it set.
template <class F>
void withKeptTexture(F f) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (!kept.texture) glGenTextures(1, &kept.texture);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    f();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void keepFrameBeforeSwap() {
    if (!kept.keeping) return;
    const irr::core::dimension2du size = context.VideoDriver->getScreenSize();
    withKeptTexture([&size] {
        GLint readBuffer = GL_BACK;
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(GL_BACK);
        if (size == kept.size && kept.held)
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, static_cast<GLsizei>(size.Width),
                                static_cast<GLsizei>(size.Height));
        else
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, static_cast<GLsizei>(size.Width),
                             static_cast<GLsizei>(size.Height), 0);
        glReadBuffer(static_cast<GLenum>(readBuffer));
    });
    kept.size = size;
    kept.held = glGetError() == GL_NO_ERROR;
}

// The device's GL context, and the texture with it, end with the device.
void forgetKeptFrame() { kept = KeptFrame{}; }

namespace {

// The pixels of the last drawn frame, top row first, opaque.
irr::video::IImage* readLastFrame() {
    const irr::core::dimension2du size = context.VideoDriver->getScreenSize();
    const AfterSwap swapped = context.FrameOpen ? AfterSwap::BackKept : afterSwap();
    const bool fromKept = swapped == AfterSwap::Undefined && kept.held && kept.size == size;
    if (swapped == AfterSwap::Undefined) kept.keeping = true;
    irr::video::IImage* image = context.VideoDriver->createImage(irr::video::ECF_R8G8B8, size);
    if (!image) return nullptr;
    auto* pixels = static_cast<unsigned char*>(image->lock());
    GLint readBuffer = GL_BACK, alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (fromKept) {
        withKeptTexture([pixels] { glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels); });
    } else {
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(swapped == AfterSwap::FrontShown ? GL_FRONT : GL_BACK);
        glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height), GL_RGB,
                     GL_UNSIGNED_BYTE, pixels);
        glReadBuffer(static_cast<GLenum>(readBuffer));
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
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
    removeFile(fileName);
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
