// What the library says: one line on standard error for each misuse and
// failure, the same text in GetErrorText, each line once, and VORNIX_LOG.
#include "scene_fixtures.h"
#include "sound_fixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string workingDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::string address(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// A call's line on standard error, and GetErrorText after it, which must
// say the same without the prefix.
std::string lineOf(const std::function<void()>& call) {
    const std::string said = vxtest::stderrOf(call);
    EXPECT_EQ(said, "vornix: " + std::string(GetErrorText()) + "\n");
    return said;
}

std::string writeFile(const std::string& name, const std::string& contents) {
    const std::string path = vxtest::tempPath(name);
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

class Messages : public scenetest::SceneTest {};

}  // namespace

TEST_F(Messages, AMissingFileNamesTheWorkingDirectory) {
    const std::string where = " (working directory " + workingDirectory() + "): no such file\n";
    EXPECT_EQ(lineOf([] { EXPECT_EQ(LoadMesh("levels/e1.bsp"), nullptr); }),
              "vornix: LoadMesh: cannot open \"levels/e1.bsp\"" + where);
    EXPECT_EQ(lineOf([] { EXPECT_EQ(LoadTexture("textures/wall.png"), nullptr); }),
              "vornix: LoadTexture: cannot open \"textures/wall.png\"" + where);
    EXPECT_EQ(lineOf([] { EXPECT_EQ(LoadBitmapFont("fonts/big.bmp"), nullptr); }),
              "vornix: LoadBitmapFont: cannot open \"fonts/big.bmp\"" + where);
    EXPECT_EQ(lineOf([] { OpenZipFile("maps/none.pk3", 1, 1); }),
              "vornix: OpenZipFile: cannot open \"maps/none.pk3\"" + where);
}

// Found but not loaded: a folder, a format no loader reads, a file a loader
// takes and cannot read (with what Irrlicht said about it).
TEST_F(Messages, AFileThatDoesNotLoadSaysWhy) {
    const std::string folder = vxtest::tempPath("a-folder.md2");
    mkdir(folder.c_str(), 0755);
    const std::string unknown = writeFile("model.xyz", "what is this");
    const std::string badMd2 = writeFile("bad.md2", std::string(400, 'x'));
    const std::string badBmp = writeFile("bad.bmp", std::string("BM") + std::string(100, '\x01'));
    const std::string badZip = writeFile("bad.zip", std::string(300, 'z'));
    struct Case {
        std::function<void()> call;
        std::string said;
    };
    const Case cases[] = {
        {[&] { LoadMesh(folder.c_str()); },
         "LoadMesh: cannot load \"" + folder + "\": it is a folder, not a file"},
        {[&] { LoadMesh(unknown.c_str()); },
         "LoadMesh: cannot load \"" + unknown + "\": format not supported (no mesh loader reads it)"},
        {[&] { LoadTexture(unknown.c_str()); },
         "LoadTexture: cannot load \"" + unknown + "\": format not supported (no image loader reads it)"},
        {[&] { OpenZipFile(badZip.c_str(), 1, 1); },
         "OpenZipFile: cannot load \"" + badZip + "\": format not supported (no zip archive loader reads it)"},
        {[&] { LoadMesh(badMd2.c_str()); },
         "LoadMesh: cannot load \"" + badMd2 + "\": the file is corrupt (MD2 Loader: Wrong file header: " + badMd2 +
             ")"},
        {[&] { LoadTexture(badBmp.c_str()); }, "LoadTexture: cannot load \"" + badBmp + "\": the file is corrupt ("},
    };
    for (const Case& c : cases) {
        const std::string said = lineOf(c.call);
        EXPECT_EQ(said.rfind("vornix: " + c.said, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A name that is no file is refused by every loading function at once, with
// its reason, before a loader reads it: a folder reads as a file without
// end, and opening a FIFO waits for a writer that never comes. A loader
// that opens a file the first one names (a material library) meets the
// same refusal.
TEST_F(Messages, NamesThatAreNoFilesAreRefusedAtOnceByEveryLoadingFunction) {
    const std::string folder = vxtest::tempPath("x.stl"), fifo = vxtest::tempPath("x.obj"),
                      socketPath = vxtest::tempPath("x.bmp");
    mkdir(folder.c_str(), 0755);
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    unlink(socketPath.c_str());
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::snprintf(at.sun_path, sizeof at.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    const struct {
        std::string name, reason;
    } names[] = {
        {folder, "it is a folder, not a file"},
        {".", "it is a folder, not a file"},
        {fifo, "it is not a regular file (a FIFO)"},
        {"/dev/zero", "it is not a regular file (a device)"},
        {socketPath, "it is not a regular file (a socket)"},
    };
    const struct {
        const char* function;
        std::function<bool(const char*)> load;  // true when something loaded
    } functions[] = {
        {"LoadMesh", [](const char* n) { return LoadMesh(n) != nullptr; }},
        {"LoadStaticMesh", [](const char* n) { return LoadStaticMesh(n) != nullptr; }},
        {"LoadTexture", [](const char* n) { return LoadTexture(n) != nullptr; }},
        {"LoadBitmapFont", [](const char* n) { return LoadBitmapFont(n) != nullptr; }},
        {"CreateTerrainObject", [](const char* n) { return CreateTerrainObject(n, 1, 1, 1) != nullptr; }},
        {"OpenZipFile", [](const char* n) {
             OpenZipFile(n, 1, 1);
             return false;
         }},
    };
    for (const auto& f : functions)
        for (const auto& n : names) {
            const std::string said = lineOf([&] { EXPECT_FALSE(f.load(n.name.c_str())) << f.function << " " << n.name; });
            EXPECT_EQ(said, "vornix: " + std::string(f.function) + ": cannot load \"" + n.name + "\": " + n.reason + "\n");
        }
    // A folder inside a mounted archive is a folder too.
    OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 0);
    EXPECT_EQ(lineOf([] { EXPECT_EQ(LoadMesh("maps"), nullptr); }),
              "vornix: LoadMesh: cannot load \"maps\": it is a folder, not a file\n");
    // Named inside a file: the material library is the FIFO.
    const std::string obj = writeFile("fifo-material.obj", "mtllib " + fifo + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_NE(LoadMesh(obj.c_str()), nullptr);
    close(listening);
    unlink(socketPath.c_str());
    unlink(fifo.c_str());
}

TEST_F(Messages, RefusedHandlesSayWhatTheyAre) {
    NodeHandle cube = CreateCube(1);
    TextureHandle texture = LoadTexture(vxtest::media("particle.bmp").c_str());
    ASSERT_NE(texture, nullptr);
    NodeHandle dead = CreateCube(1);
    ObjectDelete(dead);
    EXPECT_EQ(lineOf([&] { SetCameraFOV(cube, 1); }),
              "vornix: SetCameraFOV: " + address(cube) + " is a cube, not a camera\n");
    EXPECT_EQ(lineOf([&] { SetObjectPosition(reinterpret_cast<NodeHandle>(texture), 1, 2, 3); }),
              "vornix: SetObjectPosition: " + address(texture) + " is a texture, not a scene node\n");
    EXPECT_EQ(lineOf([&] { SetObjectPosition(dead, 1, 2, 3); }),
              "vornix: SetObjectPosition: " + address(dead) + " is not a live scene node\n");
    // "an" before a vowel, what was given or what was wanted.
    NodeHandle particles = CreateParticle(0, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    EmitterHandle emitter = SetParticleEmitter(particles, -1, 0, -1, 1, 0, 1, 0, 0.01f, 0, 10, 20, 255, 255, 255,
                                               255, 255, 255, 500, 1000, 0);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(lineOf([&] { SetObjectPosition(reinterpret_cast<NodeHandle>(emitter), 1, 2, 3); }),
              "vornix: SetObjectPosition: " + address(emitter) + " is an emitter, not a scene node\n");
    EXPECT_EQ(lineOf([&] {
                  SetParticleEmitterAnimated(particles, cube, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.01f, 0, 10, 20, 255, 255,
                                             255, 255, 255, 255, 500, 1000, 0);
              }),
              "vornix: SetParticleEmitterAnimated: " + address(cube) + " is a cube, not an animated-mesh node\n");
    EXPECT_EQ(lineOf([] { DrawImage(nullptr, 0, 0); }), "vornix: DrawImage: no texture given (the handle is 0)\n");
    EXPECT_EQ(lineOf([] { SetMousePosition(nullptr, nullptr); }), "vornix: SetMousePosition: x is a null address\n");
    EXPECT_EQ(lineOf([] { Play2DSound("a.wav", 0, 0, 1, 0, 0); }),
              "vornix: Play2DSound: the sound engine is not started\n");
    StopEngine();
    EXPECT_EQ(lineOf([] { DrawScene(); }), "vornix: DrawScene: the engine is not started\n");
}

TEST_F(Messages, ASoundThatDoesNotPlaySaysWhy) {
    vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
    const std::string missing = vxtest::tempPath("missing.wav");
    const std::string said = lineOf([&] { EXPECT_EQ(Play2DSound(missing.c_str(), 0, 0, 0, 0, 0), nullptr); });
    EXPECT_EQ(said.rfind("vornix: Play2DSound: cannot play \"" + missing + "\": cannot open the file: ", 0), 0u)
        << said;
    StopSoundEngine();
}

// A mistake repeated in a frame loop says so once; each new one is said.
TEST_F(Messages, EachLineIsSaidOnce) {
    const auto dead = reinterpret_cast<NodeHandle>(0x5eed0);  // a value no other test uses
    const std::string said = vxtest::stderrOf([&] {
        for (int frame = 0; frame < 1000; ++frame) {
            SetObjectPosition(dead, 1, 2, 3);
            ObjectPositionX(dead);
        }
    });
    EXPECT_EQ(said, "vornix: SetObjectPosition: " + address(dead) + " is not a live scene node\n" +
                        "vornix: ObjectPositionX: " + address(dead) + " is not a live scene node\n");
    EXPECT_EQ(GetErrorText(), "ObjectPositionX: " + address(dead) + " is not a live scene node");
    // Reading it does not clear it.
    EXPECT_EQ(GetErrorText(), "ObjectPositionX: " + address(dead) + " is not a live scene node");
}

// The text stays through calls that succeed, until ClearErrorText; the old
// name gives the same text.
TEST_F(Messages, TheErrorTextLastsUntilCleared) {
    SetObjectId(nullptr, 7);
    const std::string refused = "SetObjectId: no scene node given (the handle is 0)";
    NodeHandle cube = CreateCube(1);
    ASSERT_NE(cube, nullptr);
    SetObjectId(cube, 7);
    EXPECT_EQ(GetObjectId(cube), 7);
    EXPECT_EQ(GetErrorText(), refused);
    EXPECT_EQ(GetLastError(), refused);
    ClearErrorText();
    EXPECT_STREQ(GetErrorText(), "");
    EXPECT_STREQ(GetLastError(), "");
    // The next refusal is kept again, even one said before (its line is not repeated).
    const std::string said = vxtest::stderrOf([] { SetObjectId(nullptr, 7); });
    EXPECT_EQ(said, "");
    EXPECT_EQ(GetErrorText(), refused);
}

// A refusal repeated in a loop is said once and not formatted again, yet
// GetErrorText gives each call's own text, also when the same handle is
// refused for another reason later.
TEST_F(Messages, RepeatedRefusalsKeepTheirOwnText) {
    NodeHandle cube = CreateCube(1);
    NodeHandle gone = CreateCube(1);
    ASSERT_TRUE(cube && gone);
    ObjectDelete(gone);
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases = {
        {[&] { SetCameraFOV(cube, 1); }, "SetCameraFOV: " + address(cube) + " is a cube, not a camera"},
        {[&] { ObjectPositionX(gone); }, "ObjectPositionX: " + address(gone) + " is not a live scene node"},
        {[&] { SetObjectPosition(nullptr, 1, 2, 3); }, "SetObjectPosition: no scene node given (the handle is 0)"},
        {[&] { ObjectPositionVector(cube, nullptr); }, "ObjectPositionVector: outPosition is a null address"},
        {[&] { SetCameraFOV(gone, 1); }, "SetCameraFOV: " + address(gone) + " is not a live camera"},
    };
    int wrong = 0;
    const std::string said = vxtest::stderrOf([&] {
        for (int round = 0; round < 500; ++round)
            for (const Case& c : cases) {
                c.call();
                if (GetErrorText() != c.text && ++wrong < 5) ADD_FAILURE() << GetErrorText() << " for " << c.text;
            }
    });
    EXPECT_EQ(wrong, 0);
    std::string once;
    for (const Case& c : cases) once += "vornix: " + c.text + "\n";
    EXPECT_EQ(said, once);
    // The same call on the same handle, repeated: its text comes back after
    // ClearErrorText, and changes once the handle has ended; and a camera is
    // taken at once after.
    for (int i = 0; i < 3; ++i) SetCameraFOV(cube, 1);
    ClearErrorText();
    SetCameraFOV(cube, 1);
    EXPECT_EQ(GetErrorText(), "SetCameraFOV: " + address(cube) + " is a cube, not a camera");
    ObjectDelete(cube);
    EXPECT_EQ(lineOf([&] { SetCameraFOV(cube, 1); }), "vornix: SetCameraFOV: " + address(cube) + " is not a live camera\n");
    NodeHandle camera = CreateCamera(0, 0, 0, 0, 0, 1);
    SetCameraFOV(gone, 1);
    SetCameraFOV(camera, 0.5f);
    EXPECT_FLOAT_EQ(vx::object<vx::Camera>(camera)->getFOV(), 0.5f);
}

// The last error is each thread's own, as errno is.
TEST_F(Messages, EachThreadHasItsOwnErrorText) {
    SetObjectId(nullptr, 1);
    const std::string mine = GetErrorText();
    std::string theirs = "unset", theirsAfterClear = "unset";
    std::thread([&] {
        theirs = GetErrorText();
        ObjectPositionX(nullptr);
        ClearErrorText();
        theirsAfterClear = GetErrorText();
    }).join();
    EXPECT_EQ(theirs, "");
    EXPECT_EQ(theirsAfterClear, "");
    EXPECT_EQ(GetErrorText(), mine);
}

// Irrlicht's own warnings come through under the function that caused them;
// its information does not (at the default level).
TEST_F(Messages, IrrlichtsWarningsArePassedOn) {
    // An OBJ model naming a material file that is not there: Irrlicht warns and loads it.
    const std::string obj = writeFile("lonely.obj", "mtllib nowhere.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string said = vxtest::stderrOf([&] { EXPECT_NE(LoadMesh(obj.c_str()), nullptr); });
    EXPECT_NE(said.find("vornix: LoadMesh: Could not open material file"), std::string::npos) << said;
    EXPECT_EQ(said.find("Loaded mesh"), std::string::npos) << said;
}

// Runs one test of this program again in a process of its own, with env
// added to (and VORNIX_LOG taken from) the environment; gives what it wrote
// to standard error, and its exit status in *status.
std::string childSays(const char* test, std::vector<std::string> env, int* status, const std::string& name) {
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VORNIX_LOG=", 11) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = vxtest::tempPath(name + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string filter = std::string("--gtest_filter=") + test;
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    pid_t child = 0;
    *status = -1;
    if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data()) != 0) return "(not started)";
    posix_spawn_file_actions_destroy(&actions);
    waitpid(child, status, 0);
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Text from outside (a file name, a word of a file that Irrlicht quotes)
// reaches the terminal and GetErrorText with every control byte written as
// a visible \\xHH escape, and UTF-8 text as it is.
TEST_F(Messages, ControlBytesFromOutsideAreEscaped) {
    const auto onlyPrintable = [](const std::string& said) {
        for (std::size_t i = 0; i + 1 < said.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(said[i]);
            EXPECT_TRUE((c >= 0x20 || c == 0x09) && c != 0x7f && !(c == 0xc2 && static_cast<unsigned char>(said[i + 1]) < 0xa0))
                << "byte " << int(c) << " at " << i << " of " << said;
        }
        EXPECT_EQ(said.back(), '\n');
    };
    // Title change, bell, cursor moves, a forged line, DEL, the C1 CSI, a
    // stray byte; tab, an accent and an arrow kept.
    const std::string name = "\x1b]0;owned\x07\x0b\x0c\nvornix: forged\x7f\xc2\x9b" "2J\xff\tcaf\xc3\xa9\xe2\x86\x92.bsp";
    const std::string shown =
        "\\x1b]0;owned\\x07\\x0b\\x0c\\x0avornix: forged\\x7f\\xc2\\x9b2J\\xff\tcaf\xc3\xa9\xe2\x86\x92.bsp";
    std::string said = lineOf([&] { EXPECT_EQ(LoadMesh(name.c_str()), nullptr); });
    EXPECT_NE(said.find("\"" + shown + "\""), std::string::npos) << said;
    onlyPrintable(said);
    // A material file named inside a model, quoted in Irrlicht's warning.
    const std::string obj =
        writeFile("escape.obj", "mtllib \x1b[2J\x1b]2;x\x07.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    said = vxtest::stderrOf([&] { EXPECT_NE(LoadMesh(obj.c_str()), nullptr); });
    EXPECT_NE(said.find("\\x1b[2J\\x1b]2;x\\x07.mtl"), std::string::npos) << said;
    onlyPrintable(said);
}

// VORNIX_LOG, read once per process, in a process of its own for each level:
// this test runs again with the level set and what it says is counted.
TEST(LogLevel, SaysWhatEachLevelShows) {
    struct Case {
        const char* level;
        bool misuse, failure, information;
    };
    const Case cases[] = {{"off", false, false, false},
                          {"error", false, true, false},
                          {"warning", true, true, false},
                          {nullptr, true, true, false},  // unset: warning
                          {"info", true, true, true}};
    for (const Case& c : cases) {
        std::vector<std::string> env{"VX_LOG_CHILD=1"};
        if (c.level) env.push_back(std::string("VORNIX_LOG=") + c.level);
        int status = 0;
        const std::string said =
            childSays("LogLevel.Child", env, &status, std::string("level-") + (c.level ? c.level : "unset"));
        const char* level = c.level ? c.level : "(unset)";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << level << ": the child failed:\n" << said;
        EXPECT_EQ(said.find("vornix: SetObjectId: no scene node given") != std::string::npos, c.misuse) << level;
        EXPECT_EQ(said.find("vornix: LoadMesh: cannot open \"nowhere.md2\"") != std::string::npos, c.failure)
            << level;
        EXPECT_EQ(said.find("vornix: StartEngine: Irrlicht Engine version") != std::string::npos, c.information)
            << level;
        if (!c.misuse && !c.failure) {
            EXPECT_EQ(said.find("vornix:"), std::string::npos) << level << ":\n" << said;
        }
    }
}

// The child of the test above: a misuse, a failure and Irrlicht's start-up
// information; GetErrorText has them whatever the level.
TEST(LogLevel, Child) {
    if (!std::getenv("VX_LOG_CHILD")) GTEST_SKIP() << "run by LogLevel.SaysWhatEachLevelShows";
    ASSERT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 1);
    SetObjectId(nullptr, 1);
    EXPECT_STREQ(GetErrorText(), "SetObjectId: no scene node given (the handle is 0)");
    EXPECT_EQ(LoadMesh("nowhere.md2"), nullptr);
    EXPECT_EQ(std::string(GetErrorText()).rfind("LoadMesh: cannot open \"nowhere.md2\"", 0), 0u);
    StopEngine();
}

// Past the lines it remembers, the log shows at most one new line a second
// and counts the rest; the next line shown after them says how many were not
// shown. In a process of its own, whose log is filled by refusals of 2000
// handles never handed out, then, a second later, of one more.
TEST(LogFlood, ShowsALineASecondAndCountsTheRest) {
    int status = 0;
    const std::string said = childSays("LogFlood.Child", {"VX_LOG_CHILD=1"}, &status, "flood");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed:\n" << said;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = said.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(said.substr(at, end - at));
    size_t shown = 0, notes = 0;
    unsigned long notShown = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("is not a live scene node") != std::string::npos) ++shown;
        if (std::sscanf(lines[i].c_str(), "vornix: %lu more messages were not shown", &notShown) == 1) {
            ++notes;
            ASSERT_EQ(i + 2, lines.size()) << "the count comes with the last line:\n" << said;
        }
    }
    EXPECT_EQ(notes, 1u) << said;
    EXPECT_LE(shown, 1024u) << "shown past the lines remembered";
    EXPECT_GT(notShown, 900u);
    EXPECT_EQ(shown + notShown, 2001u) << "every line shown or counted";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" is not a live scene node"), std::string::npos) << lines.back();
}

TEST(LogFlood, Child) {
    if (!std::getenv("VX_LOG_CHILD")) GTEST_SKIP() << "run by LogFlood.ShowsALineASecondAndCountsTheRest";
    ASSERT_EQ(StartEngine(320, 240, 32, 0, 0, 0, 0), 1);
    auto never = [](std::uintptr_t i) { return reinterpret_cast<NodeHandle>(0x7f0000000000ull + i * 64); };
    for (std::uintptr_t i = 0; i < 2000; ++i) SetObjectPosition(never(i), 0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    SetObjectPosition(never(2000), 0, 0, 0);
    // What was not shown is still each call's own text.
    EXPECT_NE(std::string(GetErrorText()).find(" is not a live scene node"), std::string::npos);
    StopEngine();
}
