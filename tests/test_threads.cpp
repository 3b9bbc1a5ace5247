// The thread rule under load: while the thread that started the engines
// draws frames and changes its objects, a second thread deletes, creates,
// loads, plays and stops. Every call of the second thread is refused and
// said; the first thread's scene and sound are untouched, and nothing races
// (this test runs under ThreadSanitizer too).
#include "harness.h"
#include "sound_fixtures.h"
#include "thread.h"

#include <sndfile.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

TEST(Threads, ASecondThreadIsRefusedWhileTheFirstDraws) {
    vxtest::startEngine();
    if (!vx::context.SoundEngine) vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
    const std::string tone = vxtest::tempPath("threads.wav");
    vxsoundtest::Tone t;
    t.seconds = 0.5;
    ASSERT_TRUE(vxsoundtest::writeTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, t));
    const std::string image = vxtest::tempPath("threads.bmp");
    vxtest::writeBmp(image, 4, 4, [](int, int) { return vxtest::Rgb{200, 0, 0}; });

    NodeHandle cube = CreateCube(20);
    NodeHandle camera = CreateCamera(0, 0, -40, 0, 0, 0);
    TextureHandle texture = LoadTexture(image.c_str());
    SoundHandle sound = Play2DSound(tone.c_str(), 1, 1, 1, 0, 0);
    ASSERT_TRUE(cube && camera && texture && sound);
    TextureObject(cube, texture, 0);
    SetObjectLightOff(cube);

    std::atomic<bool> drawing{true};
    int calls = 0, results = 0, said = 0;
    std::thread other([&] {
        const std::string refusal = "called from another thread than StartEngine's";
        auto check = [&](bool gaveSomething) {
            ++calls;
            if (gaveSomething) ++results;
            if (std::string(GetErrorText()).find(refusal) != std::string::npos) ++said;
            ClearErrorText();
        };
        while (drawing.load()) {
            SetObjectPosition(cube, 500, 0, 0), check(false);
            ObjectDelete(cube), check(false);
            check(CreateCube(5) != nullptr);
            check(LoadTexture(image.c_str()) != nullptr);
            DeleteTexture(texture), check(false);
            check(Play2DSound(tone.c_str(), 0, 0, 1, 0, 0) != nullptr);
            ReleaseSound(sound), check(false);
            DeleteAllObjects(), check(false);
            StopSoundEngine(), check(false);
            StopEngine(), check(false);
        }
    });
    vxtest::Rgb centre{};
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_EQ(EngineRunning(), 1);
        YrotateObject(cube, static_cast<float>(frame));
        vxtest::frame(vxtest::Rgb{0, 0, 80}, [] {}, [&] { centre = vxtest::pixel(400, 300); });
        UpdateSounds();
    }
    drawing = false;
    other.join();

    EXPECT_GT(calls, 0);
    EXPECT_EQ(results, 0) << "a call of the second thread made something";
    EXPECT_EQ(said, calls) << "calls of the second thread refused without a word";
    // The first thread's world is as it left it, and drawn: the red cube fills the centre.
    EXPECT_TRUE(vx::engineStarted());
    EXPECT_EQ(ObjectPositionX(cube), 0.0f);
    EXPECT_EQ(ObjectAngleY(cube), 39.0f);
    EXPECT_TRUE(vxtest::near(centre, vxtest::Rgb{200, 0, 0}, 8)) << centre;
    EXPECT_EQ(GetPlayLength(sound), 500u);
    EXPECT_EQ(SoundIsFinished(sound), 0);
    ReleaseSound(sound);
    DeleteAllObjects();
}

namespace {

// The child of the test below: exits with 0 when every call was refused.
[[noreturn]] void startOnAThreadThatEnds() {
    std::uintptr_t first = 0, second = 0;
    std::thread([&] {
        first = vx::currentThread();
        vxtest::startEngine();
    }).join();
    irr::IrrlichtDevice* device = vx::context.Device;
    NodeHandle cube = nullptr;
    int started = -1;
    std::string said;
    std::thread([&] {
        second = vx::currentThread();
        cube = CreateCube(5);
        said = GetErrorText();
        started = StartEngine(320, 240, 32, 0, 0, 0, 0);
    }).join();
    DeleteAllObjects();
    const std::string mainSaid = GetErrorText();
    std::fprintf(stderr, "same block %d, device %d, cube %p, start %d, device kept %d\nthread: %s\nmain: %s\n",
                 first == second, device != nullptr, static_cast<void*>(cube), started, vx::context.Device == device,
                 said.c_str(), mainSaid.c_str());
    const std::string ended = "than StartEngine's, which has ended without stopping the engines";
    const bool ok = first == second && device && !cube && started == 0 && vx::context.Device == device &&
                    said.find(ended) != std::string::npos && mainSaid.find(ended) != std::string::npos;
    std::_Exit(ok ? 0 : 1);
}

[[noreturn]] void exitWithTheEngineStarted() {
    vxtest::startEngine();
    std::atexit([] {
        ClearErrorText();
        StopEngine();
        std::fprintf(stderr, "%s: \"%s\"\n", vx::engineStarted() ? "still started" : "stopped", GetErrorText());
    });
    std::exit(0);
}

}  // namespace

// A thread that started the engine and ended without stopping it owns
// nothing after: the next thread made is given the ended one's thread block
// (the same thread pointer), and is refused all the same, its StartEngine
// too, which leaves the engine as it was. In a process of its own, whose
// engine stays behind.
TEST(ThreadsDeathTest, AThreadThatEndedOwnsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startOnAThreadThatEnds(), ::testing::ExitedWithCode(0), "");
}

// The thread that calls exit() is still the owner in the exit handlers that
// run after its thread-local objects have gone: a StopEngine there stops.
TEST(ThreadsDeathTest, TheOwnerStillOwnsInItsExitHandlers) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithTheEngineStarted(), ::testing::ExitedWithCode(0), "stopped: \"\"");
}
