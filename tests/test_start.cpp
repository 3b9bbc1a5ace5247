// StartEngine on an X server of this test's own, started the way xvfb-run and
// many CI set-ups start it (without -noreset: it resets whenever its last
// client leaves): window sizes it refuses, reasons it gives, and a start
// after a stop that works every time.
#include "harness.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using vxtest::pixel;
using vxtest::Rgb;

namespace {

// An Xvfb of our own, started without -noreset; extra arguments go to it.
class XServer {
public:
    explicit XServer(const char* extra = nullptr) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);  // its notes on trying display numbers
            dup2(quiet, 1);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   extra ? "-extension" : nullptr, extra, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// DISPLAY names this test's own server for the whole process.
class OwnXServer : public ::testing::Environment {
public:
    void SetUp() override {
        server_ = std::make_unique<XServer>();
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server_->display().c_str(), 1);
    }
    void TearDown() override { server_.reset(); }
    static std::string display() { return server_ ? server_->display() : ""; }

private:
    static std::unique_ptr<XServer> server_;
};
std::unique_ptr<XServer> OwnXServer::server_;

const auto* const ownServer = ::testing::AddGlobalTestEnvironment(new OwnXServer);

// One frame cleared to a colour; the pixel at the centre of a w x h window.
Rgb centreOfFrame(Rgb clear, int w, int h) {
    Rgb seen;
    vxtest::frame(clear, nullptr, [&] { seen = pixel(w / 2, h / 2); });
    return seen;
}

}  // namespace

TEST(StartEngine, RefusesSizesNoWindowCanHave) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{0, 0}, Size{-1, -1}, Size{40000, 40000}, Size{0, 600}, Size{800, -5}, Size{32768, 1},
                         Size{-2147483647 - 1, 600}}) {
        const std::string said = vxtest::stderrOf([&] { EXPECT_EQ(StartEngine(s.w, s.h, 32, 0, 0, 0, 0), 0); });
        const std::string reason = "StartEngine: window size " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                   " is not valid (each side must be 1 to 32767)";
        EXPECT_EQ(GetErrorText(), reason);
        EXPECT_EQ(said, "vornix: " + reason + "\n");
        EXPECT_FALSE(vx::engineStarted());
        EXPECT_EQ(vx::context.Device, nullptr) << "nothing is made";
    }
}

// The largest side is what the OpenGL driver draws (its largest viewport,
// 16384 for llvmpipe): a window beyond it is refused with the driver's
// limit in the reason, before a frame (32767x32767 started, and the first
// EndScene aborted the process in libxcb).
TEST(StartEngine, OnePixelWindowAndTheLargestSideTheDriverDrawsStart) {
    ASSERT_EQ(StartEngine(1, 1, 32, 0, 0, 0, 0), 1);
    EXPECT_EQ(centreOfFrame({10, 20, 30}, 1, 1), (Rgb{10, 20, 30}));
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    StopEngine();
    ASSERT_GT(largest[0], 0);
    const int side = std::min(largest[0], 32767);
    ASSERT_EQ(StartEngine(side, 1, 32, 0, 0, 0, 0), 1);
    EXPECT_EQ(vx::context.VideoDriver->getScreenSize().Width, static_cast<unsigned>(side));
    StopEngine();
    if (largest[0] >= 32767 || largest[1] >= 32767) GTEST_SKIP() << "the driver draws every window X can have";
    const std::string limit = std::to_string(largest[0]) + "x" + std::to_string(largest[1]);
    for (const auto& size : {std::pair<int, int>{32767, 32767}, {largest[0] + 1, 1}, {1, largest[1] + 1}}) {
        const std::string said =
            vxtest::stderrOf([&] { EXPECT_EQ(StartEngine(size.first, size.second, 32, 0, 0, 0, 0), 0); });
        const std::string reason = "StartEngine: window size " + std::to_string(size.first) + "x" +
                                   std::to_string(size.second) + " is larger than the OpenGL driver draws (at most " +
                                   limit + ")";
        EXPECT_EQ(GetErrorText(), reason);
        EXPECT_EQ(said, "vornix: " + reason + "\n");
        EXPECT_FALSE(vx::engineStarted());
        EXPECT_EQ(vx::context.Device, nullptr);
    }
}

// Each stop leaves the server without clients, so it resets; each start
// comes in the middle of that.
TEST(StartEngine, ThirtyStopsAndStartsOnAServerThatResets) {
    for (int round = 0; round < 30; ++round) {
        ASSERT_EQ(StartEngine(320, 240, 32, 0, 0, 0, round % 2), 1) << "round " << round << ": " << GetErrorText();
        const std::wstring title = L"round " + std::to_wstring(round);
        SetWindowTitle(title.c_str());
        for (int f = 0; f < 3; ++f) EXPECT_EQ(centreOfFrame({round, 100, 200}, 320, 240), (Rgb{round, 100, 200}));
        StopEngine();
    }
}

// A start while started stops the running engine first, so its handles end.
TEST(StartEngine, ASecondStartStopsTheFirstEngine) {
    ASSERT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 1);
    NodeHandle cube = CreateCube(1);
    const std::string said = vxtest::stderrOf([] { ASSERT_EQ(StartEngine(400, 300, 32, 0, 0, 0, 0), 1); });
    EXPECT_EQ(said, "vornix: StartEngine: the engine is already started: stopping it first (its handles end)\n");
    EXPECT_EQ(vx::handles.kindOf(cube), vx::Kind::None);
    EXPECT_EQ(vx::context.VideoDriver->getScreenSize(), irr::core::dimension2du(400, 300));
    StopEngine();
}

TEST(StartEngine, SaysWhyThereIsNoDisplay) {
    unsetenv("DISPLAY");
    EXPECT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 0);
    EXPECT_STREQ(GetErrorText(), "StartEngine: no X display to open a window on (DISPLAY is not set)");
    setenv("DISPLAY", ":4321", 1);  // no server there: waits a moment for one, then gives up
    EXPECT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 0);
    EXPECT_STREQ(GetErrorText(), "StartEngine: cannot open the X display \":4321\"");
    setenv("DISPLAY", OwnXServer::display().c_str(), 1);
    EXPECT_FALSE(vx::engineStarted());
    ASSERT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 1);
    StopEngine();
}

TEST(StartEngine, SaysWhyThereIsNoOpenGL) {
    XServer withoutGlx("GLX");
    ASSERT_FALSE(withoutGlx.display().empty());
    setenv("DISPLAY", withoutGlx.display().c_str(), 1);
    EXPECT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 0);
    EXPECT_EQ(GetErrorText(), "StartEngine: the X display \"" + withoutGlx.display() + "\" has no OpenGL (GLX) support");
    setenv("DISPLAY", OwnXServer::display().c_str(), 1);
}
