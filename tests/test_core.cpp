// Engine start and stop, the frame cycle, title, archives, and the guard.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using vxtest::pixel;
using vxtest::Rgb;

namespace {

Display* xDisplay() {
    return static_cast<Display*>(vx::context.VideoDriver->getExposedVideoData().OpenGLLinux.X11Display);
}
Window xWindow() { return vx::context.VideoDriver->getExposedVideoData().OpenGLLinux.X11Window; }

std::string windowTitle() {
    XTextProperty prop;
    std::string title;
    if (XGetWMName(xDisplay(), xWindow(), &prop) && prop.value) {
        title.assign(reinterpret_cast<const char*>(prop.value), prop.nitems);
        XFree(prop.value);
    }
    return title;
}

// Asks the window to close the way a window manager does.
void requestClose() {
    Display* d = xDisplay();
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xWindow();
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", True);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, xWindow(), False, NoEventMask, &ev);
    XSync(d, False);
}

}  // namespace

// Runs first, before any engine exists in this process.
TEST(Guard, FunctionsBeforeStartDoNothing) {
    ASSERT_FALSE(vx::engineStarted());
    EXPECT_EQ(EngineRunning(), 0);
    EXPECT_EQ(GetFps(), 0);
    BeginScene(1, 2, 3);
    DrawScene();
    EndScene();
    SetWindowTitle(L"x");
    AllowTransparentZWrite();
    OpenZipFile("none.zip", 1, 1);
    DisplayMouse(1);
    float x = 0.5f, y = 0.5f;
    SetMousePosition(&x, &y);
    EXPECT_EQ(x, 0.5f);
    StopEngine();
}

TEST(StartEngine, FlagsUseLowByteAndVsyncSurvivesSoftwareGl) {
    // 256 as "fullscreen" is false; vsync is asked for and refused by software GLX.
    ASSERT_EQ(StartEngine(800, 600, 32, 256, 0, 12345, 1), 1);
    EXPECT_FALSE(vx::context.Device->isFullscreen());
    EXPECT_EQ(vx::context.VideoDriver->getScreenSize(), irr::core::dimension2du(800, 600));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EngineRunning(), 1);
        BeginScene(0, 0, 0);
        DrawScene();
        EndScene();
    }
    StopEngine();
    EXPECT_FALSE(vx::engineStarted());
    EXPECT_EQ(vx::context.Device, nullptr);
}

TEST(BeginScene, ClearsToLowBytesOfColour) {
    vxtest::startEngine();
    vxtest::frame({300, -1, 511}, nullptr, [] {
        EXPECT_EQ(pixel(400, 300), (Rgb{44, 255, 255}));
        EXPECT_EQ(pixel(0, 0), (Rgb{44, 255, 255}));
        EXPECT_EQ(pixel(799, 599), (Rgb{44, 255, 255}));
    });
    vxtest::frame({166, 235, 255}, nullptr, [] { EXPECT_EQ(pixel(10, 590), (Rgb{166, 235, 255})); });
}

TEST(SetWindowTitle, KeepsTitleAfterCallerReleasesText) {
    vxtest::startEngine();
    auto text = std::make_unique<wchar_t[]>(32);
    wcscpy(text.get(), L"Frame 60");
    SetWindowTitle(text.get());
    wmemset(text.get(), L'#', 8);
    text.reset();
    EngineRunning();
    EXPECT_EQ(windowTitle(), "Frame 60");
    SetWindowTitle(nullptr);  // ignored, title stays
    EXPECT_EQ(windowTitle(), "Frame 60");
}

TEST(OpenZipFile, ArchiveFilesFoundByBareNameAnyCase) {
    vxtest::startEngine();
    irr::io::IFileSystem* fs = vx::context.Device->getFileSystem();
    const irr::u32 before = fs->getFileArchiveCount();
    OpenZipFile("no-such-archive.pk3", 1, 1);  // returns normally, adds nothing
    EXPECT_EQ(fs->getFileArchiveCount(), before);
    EXPECT_FALSE(fs->existFile("20kdm2.bsp"));
    OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);
    EXPECT_EQ(fs->getFileArchiveCount(), before + 1);
    EXPECT_TRUE(fs->existFile("20kdm2.bsp"));
    EXPECT_TRUE(fs->existFile("20KDM2.BSP"));
}

TEST(AllowTransparentZWrite, SetsSceneParameterOnceAndForAll) {
    vxtest::startEngine();
    irr::io::IAttributes* params = vx::context.SceneManager->getParameters();
    AllowTransparentZWrite();
    EXPECT_TRUE(params->getAttributeAsBool(irr::scene::ALLOW_ZWRITE_ON_TRANSPARENT));
    AllowTransparentZWrite();
    EXPECT_TRUE(params->getAttributeAsBool(irr::scene::ALLOW_ZWRITE_ON_TRANSPARENT));
}

// The frame rate is counted over real time, in periods of 1.5 s or more:
// frames drawn every 50 ms for long enough that a whole period falls among
// them give about 20. (0 before the engine starts: see the Guard test.)
TEST(GetFps, ReportsTheRateFramesAreDrawnAt) {
    vxtest::startEngine();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    int frames = 0;
    while (Clock::now() - start < std::chrono::milliseconds(3500)) {
        next += std::chrono::milliseconds(50);
        BeginScene(0, 0, 0);
        EndScene();
        ++frames;
        std::this_thread::sleep_until(next);
    }
    const double rate = frames / std::chrono::duration<double>(Clock::now() - start).count();
    const int fps = GetFps();
    EXPECT_GT(fps, rate / 1.5) << "drawn at " << rate << " a second";
    EXPECT_LT(fps, rate * 1.5) << "drawn at " << rate << " a second";
}

TEST(Lifecycle, ClosedWindowEndsRunningAndEngineRestarts) {
    vxtest::startEngine();
    requestClose();
    // The request goes through the X server: wait for it, a few seconds at most.
    int running = 1;
    for (int i = 0; i < 500 && running; ++i) {
        running = EngineRunning();
        if (running) usleep(10000);
    }
    EXPECT_EQ(running, 0);
    StopEngine();
    EXPECT_EQ(EngineRunning(), 0);  // stopped: the guard answers
    EXPECT_EQ(GetFps(), 0);
    BeginScene(1, 2, 3);

    ASSERT_EQ(StartEngine(640, 480, 32, 0, 1, 0, 0), 1);
    EXPECT_EQ(EngineRunning(), 1);
    EXPECT_EQ(vx::context.VideoDriver->getScreenSize(), irr::core::dimension2du(640, 480));
    vxtest::frame({10, 20, 30}, nullptr, [] { EXPECT_EQ(pixel(320, 240), (Rgb{10, 20, 30})); });
    StopEngine();
}
