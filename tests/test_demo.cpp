// bspmapdemo end to end: run the built program under the X server as a user
// would, look at its window, walk, turn, and close it.
#include <gtest/gtest.h>
// X11 after gtest: its None and Bool macros would clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// findWindow matches this as the start of a title, and the tests put it unescaped into a regular
// expression, so it must stay free of characters special there.
const char* const kPrefix = "Vornix Engine - BSP Map Demo FPS : ";

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Pixels run row by row from the top, w * h of them. A failed capture leaves the sizes 0 and px
// empty.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned> px;  // 0xRRGGBB
};

// Owns the child process and its own X connection, through which it acts as another client.
// findWindow must succeed before capture, focus, the input methods or requestClose, since they use
// window_.
class Demo {
public:
    // With errors, the demo's standard error goes to that file.
    explicit Demo(const std::string& dir, const std::string& errors = "") {
        display_ = XOpenDisplay(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // _exit skips the exit handlers and stdio buffers copied from the test process. A
            // status of 127 tells a failed start from the demo's own result.
            if (chdir(dir.c_str()) != 0) _exit(127);
            if (!errors.empty()) {
                const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) dup2(fd, 2);
            }
#ifdef VX_DEMO_PRELOAD
            // Set after the fork, so the library is loaded into the demo and not into the test
            // process.
            setenv("LD_PRELOAD", VX_DEMO_PRELOAD, 1);
#endif
            execl(VX_DEMO_PATH, "bspmapdemo", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Demo() {
        // The check for a positive pid matters because kill with -1, what a failed fork returns,
        // would signal every process it may. Once waitExit has reaped the child, its pid may
        // belong to another process, so exited_ stops the kill.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (display_) XCloseDisplay(display_);
    }
    Display* display() const { return display_; }

    // Waits for the demo's window (found by its title prefix).
    bool findWindow() {
        // Up to 200 looks with 50 ms between them, so about 10 seconds for the window to appear
        // with its title.
        for (int i = 0; i < 200 && !window_; ++i) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
                // Only direct children of the root are looked at. rfind from position 0 makes this
                // a test for how the title starts, as the frame rate after the prefix varies.
                for (unsigned c = 0; c < count && !window_; ++c)
                    if (title(children[c]).rfind(kPrefix, 0) == 0) window_ = children[c];
                if (children) XFree(children);
            }
            if (!window_) pause(50);
        }
        return window_ != 0;
    }

    // Without an argument it reads the window found by findWindow. A window with no name gives an
    // empty string.
    std::string title(Window w = 0) const {
        char* name = nullptr;
        std::string out;
        if (XFetchName(display_, w ? w : window_, &name) && name) {
            out = name;
            XFree(name);
        }
        return out;
    }

    Image capture() const {
        Image img;
        XWindowAttributes attrs;
        XGetWindowAttributes(display_, window_, &attrs);
        XImage* x = XGetImage(display_, window_, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
        if (!x) return img;
        img.w = attrs.width;
        img.h = attrs.height;
        img.px.resize(static_cast<size_t>(img.w) * img.h);
        // The mask keeps the low 24 bits, as the upper byte of a 32-bit pixel may hold something
        // other than colour.
        for (int y = 0; y < img.h; ++y)
            for (int xx = 0; xx < img.w; ++xx) img.px[y * img.w + xx] = XGetPixel(x, xx, y) & 0xFFFFFF;
        XDestroyImage(x);
        return img;
    }

    // Faked keys go to whichever window has the focus, so this comes before holdKey. The pointer
    // starts at 400, 300, the middle of the 800x600 window, from which moveMouse measures.
    void focus() {
        XRaiseWindow(display_, window_);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XWarpPointer(display_, None, window_, 0, 0, 0, 0, 400, 300);
        XSync(display_, False);
    }

    void holdKey(KeySym sym, int ms) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        // Sends the press out before the wait. Left in Xlib's buffer, it would reach the server
        // together with the release and the key would not be held.
        XSync(display_, False);
        pause(ms);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XSync(display_, False);
    }

    // Each step puts the pointer at the same place, dx right of the middle, and not dx further on:
    // 150 and 8 steps mean x = 550 eight times, 60 ms apart.
    void moveMouse(int dx, int steps) {
        for (int i = 0; i < steps; ++i) {
            XWarpPointer(display_, None, window_, 0, 0, 0, 0, 400 + dx, 300);
            XSync(display_, False);
            pause(60);
        }
    }

    void requestClose() {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window_;
        ev.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        // With an empty event mask the server delivers the message to the client that created the
        // window. It is only a request: waitExit tells whether the demo followed it.
        XSendEvent(display_, window_, False, NoEventMask, &ev);
        XSync(display_, False);
    }

    // The exit status, or -1 if the process did not end by itself in time.
    int waitExit(int ms = 15000) {
        for (int waited = 0; waited < ms; waited += 50) {
            int status = 0;
            // WNOHANG returns 0 while the demo still runs, so the loop can give up after ms.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // Death by a signal gives 128 plus its number, such as 139 for signal 11, so a
                // crash can't pass for exit status 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            pause(50);
        }
        return -1;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
    pid_t pid_ = -1;
    bool exited_ = false;
};

// Accepts the background colour 0xA6EBFF (166, 235, 255) with 2 either way per channel, so red
// from 164 to 168 passes.
bool isSky(unsigned p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return std::abs(r - 166) <= 2 && std::abs(g - 235) <= 2 && std::abs(b - 255) <= 2;
}

double skyFraction(const Image& img) {
    size_t sky = 0;
    for (unsigned p : img.px) sky += isSky(p);
    return img.px.empty() ? 0.0 : static_cast<double>(sky) / img.px.size();
}

// Share of pixels that changed clearly between two captures.
double changed(const Image& a, const Image& b) {
    // Missing or differently sized captures count as wholly changed, so captureSettled can't take
    // two failed captures for a still view.
    if (a.px.size() != b.px.size() || a.px.empty()) return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        const unsigned x = a.px[i], y = b.px[i];
        // The channels become int before subtracting, as unsigned differences would wrap. A pixel
        // counts when the three differences add up to more than 48: 16 on each does not, 17 on
        // each does.
        const int d = std::abs(int((x >> 16) & 255) - int((y >> 16) & 255)) +
                      std::abs(int((x >> 8) & 255) - int((y >> 8) & 255)) + std::abs(int(x & 255) - int(y & 255));
        n += d > 48;
    }
    return static_cast<double>(n) / a.px.size();
}

// Captures the window until what it shows passes the check (or the time is
// up): the last capture.
template <typename Check>
Image captureUntil(const Demo& demo, Check check, int ms = 20000) {
    Image img = demo.capture();
    // The check runs exactly once per capture, which captureSettled relies on. When time runs out
    // the returned image may still fail it, so callers test the result again.
    for (int waited = 0; !check(img) && waited < ms; waited += 50) {
        pause(50);
        img = demo.capture();
    }
    return img;
}

// The view stands still: two captures a frame or two apart are the same.
Image captureSettled(const Demo& demo) {
    Image last = demo.capture();
    return captureUntil(demo, [&](const Image& img) {
        const bool same = changed(last, img) < 0.001;
        // Moves on even after a mismatch, so each capture is compared with the one just before it.
        // At 800x600 fewer than 480 pixels may differ.
        last = img;
        return same;
    });
}

}  // namespace

TEST(Demo, WalksTurnsShowsFrameRateAndClosesCleanly) {
    Demo demo(VX_BUILD_DIR);
    ASSERT_NE(demo.display(), nullptr) << "no X display";
    ASSERT_TRUE(demo.findWindow()) << "the demo opened no window";
    // Loaded: the level covers the view.
    const Image loaded = captureUntil(demo, [](const Image& img) { return skyFraction(img) < 0.10; });
    EXPECT_LT(skyFraction(loaded), 0.10) << "the level should cover the view";

    // A whole number without leading zeros: "0", "60" and "-5" match, "060" and "-0" do not.
    const std::regex title(std::string("^") + kPrefix + "(0|-?[1-9][0-9]*)$");
    EXPECT_TRUE(std::regex_match(demo.title(), title)) << demo.title();

    demo.focus();
    // Taken after focus, since the pointer jump may itself turn the view, and once still, so that
    // later change can be put down to the key.
    const Image start = captureSettled(demo);
    ASSERT_EQ(start.w, 800);
    ASSERT_EQ(start.h, 600);
    EXPECT_LT(skyFraction(start), 0.10) << "the level should cover the view";

    demo.holdKey(XK_Up, 600);
    const Image walked = captureUntil(demo, [&](const Image& img) { return changed(start, img) > 0.05; });
    EXPECT_GT(changed(start, walked), 0.05) << "holding the up arrow should walk the camera";

    demo.moveMouse(150, 8);
    // Compared with walked and not start, so the change from walking doesn't count as turning.
    const Image turned = captureUntil(demo, [&](const Image& img) { return changed(walked, img) > 0.05; });
    EXPECT_GT(changed(walked, turned), 0.05) << "moving the mouse should turn the camera";

    EXPECT_TRUE(std::regex_match(demo.title(), title)) << demo.title();
    demo.requestClose();
    EXPECT_EQ(demo.waitExit(), 0);
}

// Started from the wrong folder the demo still runs, and says what it missed.
TEST(Demo, WithoutMediaStillOpensClearsSaysWhyAndExits) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char dir[] = "/tmp/vornix-demo-nomedia-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Beside the folder, not in it, so that rmdir finds the folder empty.
    const std::string errors = std::string(dir) + ".stderr";
    Demo demo(dir, errors);
    ASSERT_TRUE(demo.findWindow());
    const Image img = captureUntil(demo, [](const Image& i) { return skyFraction(i) > 0.99; });
    ASSERT_FALSE(img.px.empty());
    EXPECT_GT(skyFraction(img), 0.99);
    EXPECT_TRUE(std::regex_match(demo.title(), std::regex(std::string("^") + kPrefix + "(0|[1-9][0-9]*)$")));
    demo.requestClose();
    EXPECT_EQ(demo.waitExit(), 0);
    rmdir(dir);
    // Read after waitExit, when the demo has finished writing.
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    const std::string where = std::string(" (working directory ") + dir + "): no such file\n";
    for (const std::string& line : {"bspmapdemo: no Media/map-20kdm2.pk3 in " + std::string(dir) +
                                        ", the folder it was started in: start it in the folder that holds Media/, or "
                                        "start the installed launcher, bin/bspmapdemo, which finds them from anywhere\n",
                                    "vornix: OpenZipFile: cannot open \"Media/map-20kdm2.pk3\"" + where,
                                    "vornix: LoadMesh: cannot open \"20kdm2.bsp\"" + where})
        EXPECT_NE(said.find(line), std::string::npos) << said;
}

TEST(Demo, WithoutDisplaySaysSoAndExitsWithOne) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 2);
        close(out[0]);
        // Changes the child's environment only; the test process keeps its display.
        unsetenv("DISPLAY");
        execl(VX_DEMO_PATH, "bspmapdemo", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent holds a write end open, read would never report the end and the loop below
    // would hang.
    close(out[1]);
    std::string err;
    char buf[512];
    // Empties the pipe before waitpid: a child blocked on a full pipe could not exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(err.find("bspmapdemo: could not open its 800x600 OpenGL window: there is no display"), std::string::npos)
        << err;
}
