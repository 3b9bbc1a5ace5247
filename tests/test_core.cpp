// Engine start and stop, the frame cycle, title, archives, and the guard.
#include "gfx2d.h"
#include "scene_fixtures.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The window's title (WM_NAME) in UTF-8.
std::string windowTitle() {
    XTextProperty prop;
    std::string title;
    if (XGetWMName(xDisplay(), xWindow(), &prop) && prop.value) {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(xDisplay(), &prop, &list, &count) >= Success && count > 0) title = list[0];
        if (list) XFreeStringList(list);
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
    EXPECT_EQ(GetTime(), 0u);
    EXPECT_EQ(SaveScreenShot("before.png"), 0);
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

// Characters outside the program's locale (this one never sets one: "C")
// still reach the window, as UTF-8.
TEST(SetWindowTitle, ShowsCharactersOutsideTheLocale) {
    vxtest::startEngine();
    SetWindowTitle(L"Gr\u00f6\u00dfe \u20ac \U0001F600");
    EngineRunning();
    EXPECT_EQ(windowTitle(), "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x98\x80");
    SetWindowTitle(L"Frame 60");
    EXPECT_EQ(windowTitle(), "Frame 60");
}

// A title longer than an X request can carry (16 MB with BIG-REQUESTS)
// made Xlib end the process: it is shortened, once said, and the window
// goes on. Short titles after it are whole again.
TEST(SetWindowTitle, ATitleTooLongForTheWindowSystemIsShortened) {
    vxtest::startEngine();
    const std::wstring huge(20u << 20, L'\u00e9');
    ClearErrorText();
    const std::string said = vxtest::stderrOf([&] { SetWindowTitle(huge.c_str()); });
    EXPECT_EQ(said, "vornix: SetWindowTitle: the title is longer than 4096 characters: its first 4096 are shown\n");
    EXPECT_EQ(EngineRunning(), 1);
    std::string shown;
    for (int i = 0; i < 4096; ++i) shown += "\xc3\xa9";
    EXPECT_EQ(windowTitle(), shown);
    SetWindowTitle(L"Frame 60");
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
    EXPECT_EQ(WindowWidth(), 0);
    EXPECT_EQ(WindowHeight(), 0);
    BeginScene(1, 2, 3);

    ASSERT_EQ(StartEngine(640, 480, 32, 0, 1, 0, 0), 1);
    EXPECT_EQ(EngineRunning(), 1);
    EXPECT_EQ(vx::context.VideoDriver->getScreenSize(), irr::core::dimension2du(640, 480));
    EXPECT_EQ(WindowWidth(), 640);
    EXPECT_EQ(WindowHeight(), 480);
    vxtest::frame({10, 20, 30}, nullptr, [] { EXPECT_EQ(pixel(320, 240), (Rgb{10, 20, 30})); });
    StopEngine();
}

// The engine's clock starts at StartEngine, moves on as the window is pumped,
// and is the time the animations are drawn at.
TEST(GetTime, CountsFromStartAndIsTheClockAnimationsUse) {
    StopEngine();
    vxtest::startEngine();
    EXPECT_LT(GetTime(), 2000u);
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    LoopObject(model, 0, 150);
    SetObjectSpeed(model, 10);
    scenetest::fixedCamera();
    vxtest::frame({0, 0, 0}, nullptr, nullptr);  // the node takes its first time
    SetObjectFrame(model, 0);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    const unsigned int before = GetTime();
    const float frameBefore = GetObjectFrame(model);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    const unsigned int after = GetTime();
    EXPECT_GE(after - before, 300u);
    EXPECT_LT(after - before, 10000u);
    EXPECT_NEAR(GetObjectFrame(model) - frameBefore, (after - before) / 100.0f, 0.01f);
    EXPECT_EQ(GetTime(), after);  // still until the window is pumped again
    DeleteAllObjects();
}

// VORNIX_CLOCK_STEP: the world's clock moves on exactly the step at each
// EngineRunning, however long a frame takes, and stands while the world is
// paused; without it the clock follows real time again.
TEST(GetTime, AStepFromTheEnvironmentMovesTheClockExactlyEachFrame) {
    StopEngine();
    setenv("VORNIX_CLOCK_STEP", "40", 1);
    vxtest::startEngine();  // its first EngineRunning: 40
    unsetenv("VORNIX_CLOCK_STEP");
    EXPECT_EQ(GetTime(), 40u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(GetTime(), 40u);
    EngineRunning();
    EXPECT_EQ(GetTime(), 80u);
    SetWorldPaused(1);
    EngineRunning();
    EngineRunning();
    EXPECT_EQ(GetTime(), 80u);
    SetWorldPaused(0);
    EngineRunning();
    EXPECT_EQ(GetTime(), 120u);

    StopEngine();
    vxtest::startEngine();
    const unsigned int start = GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EngineRunning();
    EXPECT_GE(GetTime() - start, 60u) << "real time again";

    // A step that is not a whole number of milliseconds up to a minute is said, and not taken.
    for (const char* bad : {"0", "-40", "40ms", "60001", "1e9"}) {
        StopEngine();
        setenv("VORNIX_CLOCK_STEP", bad, 1);
        const std::string said = vxtest::stderrOf([] { vxtest::startEngine(); });
        unsetenv("VORNIX_CLOCK_STEP");
        EXPECT_NE(said.find(std::string("vornix: StartEngine: VORNIX_CLOCK_STEP=") + bad +
                            " is not a whole number of milliseconds from 1 to 60000: the clock follows real time"),
                  std::string::npos)
            << bad << ": " << said;
    }
    StopEngine();
}

// Paused, the world's clock and the animations on it stand however long;
// resumed, they go on from there, the pause not counted.
TEST(WorldPaused, TheClockAndAnimationsStandAndGoOnWithoutAJump) {
    vxtest::startEngine();
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    LoopObject(model, 0, 150);
    SetObjectSpeed(model, 10);
    scenetest::fixedCamera();
    auto pumpAfter = [](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        EngineRunning();
        vxtest::frame({0, 0, 0}, nullptr, nullptr);
    };
    pumpAfter(0);
    pumpAfter(0);
    EXPECT_EQ(WorldPaused(), 0);
    SetWorldPaused(256);  // an int flag
    EXPECT_EQ(WorldPaused(), 1);
    const unsigned int stood = GetTime();
    const float frame = GetObjectFrame(model);
    pumpAfter(200);
    SetWorldPaused(1);  // paused already
    pumpAfter(100);
    EXPECT_EQ(GetTime(), stood);
    EXPECT_EQ(GetObjectFrame(model), frame);

    SetWorldPaused(0);
    EXPECT_EQ(WorldPaused(), 0);
    const auto resumed = std::chrono::steady_clock::now();
    pumpAfter(100);
    const unsigned int ran = GetTime() - stood;
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - resumed);
    EXPECT_GE(ran, 100u);
    EXPECT_LE(ran, static_cast<unsigned int>(real.count()) + 5u);
    EXPECT_NEAR(GetObjectFrame(model) - frame, ran / 100.0f, 0.01f);

    // Stopped while paused, the engine starts again with its clock running.
    SetWorldPaused(1);
    StopEngine();
    EXPECT_EQ(WorldPaused(), 0);
    vxtest::startEngine();
    EXPECT_EQ(WorldPaused(), 0);
    const unsigned int started = GetTime();
    pumpAfter(50);
    EXPECT_GE(GetTime() - started, 50u);
    DeleteAllObjects();
}

namespace {

// The pixels of an image file as Irrlicht reads it, top row first.
vxtest::Block imageFile(const std::string& path) {
    vxtest::Block b;
    irr::video::IImage* image = vx::context.VideoDriver->createImageFromFile(path.c_str());
    if (!image) return b;
    b.w = static_cast<int>(image->getDimension().Width);
    b.h = static_cast<int>(image->getDimension().Height);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const irr::video::SColor c = image->getPixel(x, y);
            b.px.push_back(Rgb{static_cast<int>(c.getRed()), static_cast<int>(c.getGreen()),
                               static_cast<int>(c.getBlue())});
        }
    image->drop();
    return b;
}

// How two blocks of the same size differ: the largest difference of a
// channel, and the mean over all channels.
struct Difference {
    int largest = 0;
    double mean = 0;
};
Difference difference(const vxtest::Block& a, const vxtest::Block& b) {
    Difference d;
    long long sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        const int dr = std::abs(a.px[i].r - b.px[i].r), dg = std::abs(a.px[i].g - b.px[i].g),
                  db = std::abs(a.px[i].b - b.px[i].b);
        d.largest = std::max({d.largest, dr, dg, db});
        sum += dr + dg + db;
    }
    if (!a.px.empty()) d.mean = static_cast<double>(sum) / (3.0 * a.px.size());
    return d;
}

// A frame of the scene with a red line across it.
void drawTestScene(const Rgb& clear) {
    vxtest::frame(clear, [] { Create3DLine(-30, -20, 0, 25, 22, 0, 255, 0, 0); }, nullptr);
}

}  // namespace

TEST(SaveScreenShot, WritesTheFrameDrawnAsPngBmpOrJpg) {
    vxtest::startEngine();
    scenetest::fixedCamera();
    NodeHandle cube = scenetest::whiteCube(12);
    const Vec3 tilt{20, 35, 10};
    RotateObjectVector(cube, &tilt);
    const std::string inside = vxtest::tempPath("inside.png");
    vxtest::Block drawn;
    EngineRunning();
    BeginScene(20, 40, 60);
    DrawScene();
    Create3DLine(-30, -20, 0, 25, 22, 0, 255, 0, 0);
    drawn = vxtest::readBlock(0, 0, 800, 600);
    EXPECT_EQ(SaveScreenShot(inside.c_str()), 1) << GetErrorText();
    EndScene();
    const vxtest::Block saved = imageFile(inside);
    ASSERT_EQ(saved.w, 800);
    ASSERT_EQ(saved.h, 600);
    EXPECT_EQ(difference(saved, drawn).largest, 0);
    EXPECT_GT(vxtest::inkOf(saved, Rgb{20, 40, 60}).count, 1000);

    // After EndScene, the frame just shown; the format by the extension,
    // JPEG's losses mostly along the sharp line.
    struct Case {
        const char* name;
        double meanTolerance;
    };
    for (const Case c : {Case{"after.png", 0}, Case{"after.BMP", 0}, Case{"after.jpg", 3}}) {
        const std::string path = vxtest::tempPath(c.name);
        ASSERT_EQ(SaveScreenShot(path.c_str()), 1) << c.name << ": " << GetErrorText();
        const vxtest::Block file = imageFile(path);
        ASSERT_EQ(file.w, 800) << c.name;
        const Difference d = difference(file, drawn);
        EXPECT_LE(d.mean, c.meanTolerance) << c.name;
        if (c.meanTolerance == 0) {
            EXPECT_EQ(d.largest, 0) << c.name;
        }
    }
    std::FILE* f = std::fopen(vxtest::tempPath("after.BMP").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fgetc(f), 'B');
    std::fclose(f);

    // The next frame shown replaces it.
    drawTestScene(Rgb{200, 0, 0});
    const std::string next = vxtest::tempPath("next.png");
    ASSERT_EQ(SaveScreenShot(next.c_str()), 1);
    EXPECT_EQ(imageFile(next).at(5, 5), (Rgb{200, 0, 0}));
    ObjectDelete(cube);
}

TEST(SaveScreenShot, SaysWhyNothingWasWritten) {
    StopEngine();
    vxtest::startEngine();
    const std::string early = vxtest::tempPath("early.png");
    EXPECT_EQ(SaveScreenShot(early.c_str()), 0);
    EXPECT_STREQ(GetErrorText(),
                 "SaveScreenShot: nothing has been drawn yet (call it between BeginScene and EndScene, or after "
                 "EndScene)");
    EXPECT_NE(access(early.c_str(), F_OK), 0);

    drawTestScene(Rgb{0, 0, 0});
    EXPECT_EQ(SaveScreenShot(vxtest::tempPath("shot.gif").c_str()), 0);
    EXPECT_NE(std::strstr(GetErrorText(), "no image format has that extension"), nullptr) << GetErrorText();
    EXPECT_EQ(SaveScreenShot("/no-such-folder/shot.png"), 0);
    EXPECT_STREQ(GetErrorText(), "SaveScreenShot: cannot write \"/no-such-folder/shot.png\": no such file or directory");
    EXPECT_EQ(SaveScreenShot(nullptr), 0);
    EXPECT_STREQ(GetErrorText(), "SaveScreenShot: fileName is a null address");
    // A write that fails half way (a full disk: here a name that leads to
    // /dev/full) leaves nothing behind under the name.
    const std::string full = vxtest::tempPath("Größe voll.png");
    std::remove(full.c_str());
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    EXPECT_EQ(SaveScreenShot(full.c_str()), 0);
    EXPECT_NE(std::strstr(GetErrorText(), "no space left on device"), nullptr) << GetErrorText();
    EXPECT_NE(access(full.c_str(), F_OK), 0) << "the half-written file is still there";
    std::remove(full.c_str());
    StopEngine();
}

// The time between the last two EndScenes lies between the times measured
// just inside and just outside the two calls; 0 until a new engine has
// shown two frames.
TEST(GetFrameTime, IsTheTimeBetweenTheLastTwoEndScenes) {
    StopEngine();
    vxtest::startEngine();
    using Clock = std::chrono::steady_clock;
    EXPECT_EQ(GetFrameTime(), 0.0f);
    BeginScene(0, 0, 0);
    Clock::time_point before = Clock::now();
    EndScene();
    Clock::time_point after = Clock::now();
    EXPECT_EQ(GetFrameTime(), 0.0f);
    for (int pause : {120, 10, 60}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        BeginScene(0, 0, 0);
        const Clock::time_point nextBefore = Clock::now();
        EndScene();
        const Clock::time_point nextAfter = Clock::now();
        const double shortest = std::chrono::duration<double>(nextBefore - after).count();
        const double longest = std::chrono::duration<double>(nextAfter - before).count();
        const float seconds = GetFrameTime();
        EXPECT_GE(seconds, shortest * (1 - 1e-6)) << pause;
        EXPECT_LE(seconds, longest * (1 + 1e-6)) << pause;
        EXPECT_GE(seconds, pause / 1000.0) << pause;
        before = nextBefore;
        after = nextAfter;
    }
    // It stays until the next EndScene.
    const float last = GetFrameTime();
    EngineRunning();
    EXPECT_EQ(GetFrameTime(), last);
    StopEngine();
    EXPECT_EQ(GetFrameTime(), 0.0f);
    EXPECT_STREQ(GetErrorText(), "GetFrameTime: the engine is not started");
}
