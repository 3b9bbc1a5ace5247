// The sound engine and the sound functions, judged by the rendered mix:
// loopback-rendered samples for the engine, and a wave file written by
// OpenAL Soft's file backend for the exported functions end to end.
#include "harness.h"
#include "scene_fixtures.h"
#include "sound_fixtures.h"
#include "system.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

using vxsound::kHandBack;
using vxsound::kLooped;
using vxsound::kStartPaused;
using vxsound::kUnknownMillis;
using vxsound::Sound;
using vxsound::StreamMode;
using vxsound::Vector3;
using vxsoundtest::Loopback;
using vxsoundtest::Rendered;
using vxsoundtest::Tone;
using vxsoundtest::writeTone;

namespace {

constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
// How long a stopped sound may still be heard fading out, in seconds.
constexpr double kStopFade = 0.01;

// OpenAL Soft reads its configuration at its first use: point it at the file
// backend before anything opens a device. Only a default (non-loopback)
// device, as StartSoundEngine opens, writes to the wave file.
std::string waveOutput() {
    static const std::string path = vxtest::tempPath("sound-out.wav");
    return path;
}
const bool configured = [] {
    std::string conf = vxtest::tempPath("alsoft.conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << waveOutput() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    return true;
}();

// A tone file made once per process.
std::string fixture(const std::string& name, int format, const Tone& tone) {
    std::string path = vxtest::tempPath(name);
    if (!std::ifstream(path)) {
        EXPECT_TRUE(writeTone(path, format, tone)) << path;
    }
    return path;
}
std::string stereoTone() { return fixture("tone-stereo.wav", kWav, Tone{}); }
std::string monoTone() {
    Tone t;
    t.channels = 1;
    return fixture("tone-mono.wav", kWav, t);
}
// 2 s: the first second at a fifth of the level of the second.
std::string twoHalves() {
    Tone t;
    t.seconds = 2.0;
    t.envelope = [](double s) { return s < 1.0 ? 0.2f : 1.0f; };
    return fixture("tone-halves.wav", kWav, t);
}

// An owned reference to a sound.
struct Held {
    explicit Held(Sound* s) : sound(s) {}
    ~Held() {
        if (sound) sound->release();
    }
    Sound* operator->() const { return sound; }
    explicit operator bool() const { return sound != nullptr; }
    Sound* sound;
};

constexpr double kStereoRms = 0.5 / M_SQRT2;  // a 0.5-peak sine

}  // namespace

// ---- Decoding and stream modes ------------------------------------------------

struct FormatCase {
    const char* file;
    int format;
    double tolerance;  // relative level error a lossy codec may add
    int rate = 44100;
};

class Formats : public ::testing::TestWithParam<std::tuple<FormatCase, vxsound::StreamMode>> {};

TEST_P(Formats, PlaysTheToneAtLevelAndKnowsItsLength) {
    auto [fc, mode] = GetParam();
    Tone tone;
    tone.rate = fc.rate;
    std::string path = fixture(fc.file, fc.format, tone);
    Loopback engine;
    ASSERT_TRUE(engine.get());
    Held s(engine->play2D(path.c_str(), kHandBack, mode));
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->length(), 1000.0, 40.0);
    Rendered r = engine.render(1.3);
    EXPECT_NEAR(r.rms(0, 0.2, 0.8), kStereoRms, kStereoRms * fc.tolerance);
    EXPECT_NEAR(r.rms(1, 0.2, 0.8), kStereoRms, kStereoRms * fc.tolerance);
    EXPECT_NEAR(r.frequency(0, 0.2, 0.8), 441.0, 3.0);
    EXPECT_LT(r.rms(0, 1.1, 1.3), 0.001) << "plays on past its end";
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->offset(), kUnknownMillis);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, Formats,
    ::testing::Combine(::testing::Values(FormatCase{"f.wav", kWav, 0.01},
                                         FormatCase{"f.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.01},
                                         FormatCase{"f.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05},
                                         FormatCase{"f.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0.05, 48000},
                                         FormatCase{"f.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.05}),
                       ::testing::Values(StreamMode::Whole, StreamMode::Streamed)));

TEST(Sound, Mp3WithoutXingFrameHasItsTrueLength) {
    Tone t;
    t.seconds = 3.0;
    std::string path = vxtest::tempPath("noxing.mp3");
    ASSERT_TRUE(writeTone(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, t));
    ASSERT_TRUE(vxsoundtest::stripXingFrame(path)) << "the writer left no Xing/Info frame to remove";
    Loopback engine;
    Held s(engine->play2D(path.c_str(), kHandBack, StreamMode::Streamed));
    ASSERT_TRUE(s);
    // Encoder delay and padding remain without the frame: a few dozen ms.
    EXPECT_NEAR(s->length(), 3000.0, 80.0);
    Rendered r = engine.render(3.3);
    EXPECT_NEAR(r.rms(0, 2.5, 2.9), kStereoRms, kStereoRms * 0.05) << "stopped at an estimated length";
    EXPECT_TRUE(s->isFinished());
}

// ---- Placement: 2D at the listener, 3D in the world ---------------------------------

TEST(Sound, TwoDMonoToneIsCentred) {
    Loopback engine;
    Held s(engine->play2D(monoTone().c_str(), kLooped | kHandBack));
    ASSERT_TRUE(s);
    Rendered r = engine.render(0.4);
    EXPECT_GT(r.rms(0, 0.1), 0.1);
    EXPECT_NEAR(r.rms(0, 0.1), r.rms(1, 0.1), r.rms(0, 0.1) * 0.01);
}

// A 2D sound is at the listener: the same level and centred wherever the
// listener stands and looks, in either distance model.
TEST(Sound, TwoDMonoToneKeepsItsLevelWhereverTheListenerStands) {
    double level = 0;
    for (unsigned options : {0u, unsigned(vxsound::kLinearRolloff)}) {
        for (Vector3 at : {Vector3{0, 0, 0}, Vector3{500, -40, 3000}}) {
            Loopback engine(options);
            engine->setListener(at, Vector3{-1, 0, 0}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
            Held s(engine->play2D(monoTone().c_str(), kLooped | kHandBack));
            ASSERT_TRUE(s);
            Rendered r = engine.render(0.3);
            if (level == 0) level = r.rms(0, 0.1);
            EXPECT_GT(level, 0.1);
            EXPECT_NEAR(r.rms(0, 0.1), level, level * 0.01) << "options " << options << ", listener x " << at.x;
            EXPECT_NEAR(r.rms(1, 0.1), level, level * 0.01) << "options " << options << ", listener x " << at.x;
        }
    }
}

// Level in each channel of a looped mono tone at a position, heard by the
// listener as it stands.
std::pair<double, double> heardAt(Loopback& engine, Vector3 at, const std::string& file = monoTone(),
                                  float minDistance = 1.0f) {
    Held s(engine->play3D(file.c_str(), at, kLooped | kStartPaused | kHandBack));
    EXPECT_TRUE(s);
    if (!s) return {0, 0};
    if (minDistance != 1.0f) s->setMinDistance(minDistance);
    s->setPaused(false);
    Rendered r = engine.render(0.3);
    s->stop();
    return {r.rms(0, 0.1), r.rms(1, 0.1)};
}

TEST(Sound, ThreeDToneAtNegativeXComesFromTheLeft) {
    Loopback engine;
    // Looking down +z, up +y: -x is on the left.
    engine->setListener(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    auto [left, right] = heardAt(engine, Vector3{-3, 0, 0});
    EXPECT_GT(left, 0.02);
    EXPECT_GT(left, 4 * right);
    // Turned round (looking down -z) the same sound is on the right.
    engine->setListener(Vector3{0, 0, 0}, Vector3{0, 0, -1}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    auto [left2, right2] = heardAt(engine, Vector3{-3, 0, 0});
    EXPECT_GT(right2, 4 * left2);
    // Listener moved to x = -6: the sound is now 3 to its right.
    engine->setListener(Vector3{-6, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    auto [left3, right3] = heardAt(engine, Vector3{-3, 0, 0});
    EXPECT_GT(right3, 4 * left3);
}

TEST(Sound, ThreeDLevelFallsInverselyWithDistanceBeyondTheMinimum) {
    Loopback engine;
    const double near = heardAt(engine, Vector3{0, 0, 1}).first;
    ASSERT_GT(near, 0.05);
    for (float d : {2.0f, 4.0f, 8.0f}) {
        EXPECT_NEAR(heardAt(engine, Vector3{0, 0, d}).first / near, 1.0 / d, 0.02 / d) << "distance " << d;
    }
    // Inside the minimum distance the sound plays at full volume.
    EXPECT_NEAR(heardAt(engine, Vector3{0, 0, 0.5f}).first / near, 1.0, 0.02);
    EXPECT_NEAR(heardAt(engine, Vector3{0, 0, 2}, monoTone(), 4.0f).first / near, 1.0, 0.02);
    EXPECT_NEAR(heardAt(engine, Vector3{0, 0, 8}, monoTone(), 4.0f).first / near, 0.5, 0.01);
    // A stereo file is mixed to mono and attenuated and placed like one.
    EXPECT_NEAR(heardAt(engine, Vector3{0, 0, 4}, stereoTone()).first / near, 0.25, 0.005);
    auto [left, right] = heardAt(engine, Vector3{-3, 0, 0}, stereoTone());
    EXPECT_GT(left, 4 * right);
}

TEST(Sound, AZeroUpVectorIsTakenAsGiven) {
    // With up (0, 0, 0) the listener has no left and right: a sound off to
    // the left is heard centred. A default up vector put in its place would
    // hear it from the left, as up +y does.
    Loopback engine;
    engine->setListener(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, 0}, Vector3{0, 0, 0});
    auto [left, right] = heardAt(engine, Vector3{-2, 0, 1});
    EXPECT_GT(left, 0.1);
    EXPECT_NEAR(left, right, left * 0.01);
    engine->setListener(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    auto [upLeft, upRight] = heardAt(engine, Vector3{-2, 0, 1});
    EXPECT_GT(upLeft, 4 * upRight);
}

// ---- Volume, pause, stop, seek, speed ---------------------------------------------

TEST(Sound, SoundAndMasterVolumeScaleTheSamples) {
    Loopback engine;
    Held s(engine->play2D(stereoTone().c_str(), kLooped | kHandBack));
    const double full = engine.render(0.3).rms(0, 0.1);
    EXPECT_NEAR(full, kStereoRms, kStereoRms * 0.01);
    s->setVolume(0.5f);
    EXPECT_NEAR(engine.render(0.3).rms(0, 0.1) / full, 0.5, 0.01);
    engine->setMasterVolume(0.5f);
    EXPECT_NEAR(engine.render(0.3).rms(1, 0.1) / full, 0.25, 0.01);
    s->setVolume(0.0f);
    EXPECT_LT(engine.render(0.3).rms(0, 0.1), 1e-4);
}

TEST(Sound, PauseResumeAndStopActOnTheRenderedStream) {
    Loopback engine;
    Held s(engine->play2D(stereoTone().c_str(), kLooped | kHandBack));
    EXPECT_GT(engine.render(0.2).rms(0, 0.05), 0.3);
    s->setPaused(true);
    const unsigned at = s->offset();
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
    EXPECT_EQ(s->offset(), at);
    EXPECT_FALSE(s->isFinished());
    s->setPaused(false);
    EXPECT_GT(engine.render(0.2).rms(0, 0.05), 0.3);
    EXPECT_NEAR(s->offset(), at + 200.0, 15.0);
    s->stop();
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->offset(), kUnknownMillis);
    EXPECT_EQ(s->length(), 1000u);
    EXPECT_FALSE(s->seek(0));
    EXPECT_FALSE(s->setSpeed(1.0f));
    s->setPaused(false);  // a finished sound stays finished
    EXPECT_LT(engine.render(0.2).rms(0), 1e-4);
}

class Seeking : public ::testing::TestWithParam<vxsound::StreamMode> {};

TEST_P(Seeking, SetPlayPositionMovesWhatIsHeard) {
    Loopback engine;
    Held s(engine->play2D(twoHalves().c_str(), kHandBack, GetParam()));
    ASSERT_TRUE(s);
    EXPECT_NEAR(engine.render(0.3).rms(0, 0.1), kStereoRms * 0.2, 0.01);
    EXPECT_TRUE(s->seek(1200));
    EXPECT_NEAR(s->offset(), 1200.0, 15.0);
    EXPECT_NEAR(engine.render(0.3).rms(0, 0.05), kStereoRms, 0.01);
    EXPECT_NEAR(s->offset(), 1500.0, 25.0);
    // Back into the quiet half, while paused: stays paused there.
    s->setPaused(true);
    EXPECT_TRUE(s->seek(100));
    EXPECT_LT(engine.render(0.1).rms(0), 1e-4);
    EXPECT_NEAR(s->offset(), 100.0, 15.0);
    s->setPaused(false);
    EXPECT_NEAR(engine.render(0.3).rms(0, 0.05, 0.25), kStereoRms * 0.2, 0.01);
    EXPECT_FALSE(s->seek(2500)) << "beyond the end";
    EXPECT_FALSE(s->seek(2000)) << "at the end of the two seconds";
    EXPECT_FALSE(s->isFinished());
    EXPECT_TRUE(s->seek(1999)) << "the last millisecond";
}

// Started paused, a sound reads back where it was sent before it ever
// played, and plays from there once resumed.
TEST_P(Seeking, SeekBeforeTheFirstPlayShows) {
    Loopback engine;
    Held s(engine->play2D(twoHalves().c_str(), kHandBack | kStartPaused, GetParam()));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->seek(1200));
    EXPECT_EQ(s->offset(), 1200u);
    EXPECT_TRUE(s->seek(1000));
    EXPECT_LT(engine.render(0.1).rms(0), 1e-4);
    EXPECT_EQ(s->offset(), 1000u);
    s->setPaused(false);
    EXPECT_NEAR(engine.render(0.3).rms(0, 0.05), kStereoRms, 0.01);
    EXPECT_NEAR(s->offset(), 1300.0, 25.0);
}

INSTANTIATE_TEST_SUITE_P(Sound, Seeking, ::testing::Values(StreamMode::Whole, StreamMode::Streamed));

class Speed : public ::testing::TestWithParam<vxsound::StreamMode> {};

TEST_P(Speed, DoubleSpeedDoublesThePitchAndHalvesTheTime) {
    Loopback engine;
    Held s(engine->play2D(stereoTone().c_str(), kHandBack, GetParam()));
    EXPECT_TRUE(s->setSpeed(2.0f));
    Rendered r = engine.render(0.7);
    EXPECT_NEAR(r.frequency(0, 0.1, 0.4), 882.0, 6.0);
    EXPECT_LT(r.rms(0, 0.52), 1e-4);
    EXPECT_TRUE(s->isFinished());
}

INSTANTIATE_TEST_SUITE_P(Sound, Speed, ::testing::Values(StreamMode::Whole, StreamMode::Streamed));

TEST(Sound, RefusedSpeedsReturnFalseAndChangeNothing) {
    Loopback engine;
    Held s(engine->play2D(stereoTone().c_str(), kLooped | kHandBack));
    // Beyond what the mixer and the streams honour too: 0 and -0, infinity,
    // the largest floats, and just outside 1/64 to 8.
    for (float bad : {-1.0f, std::nanf(""), -INFINITY, 0.0f, -0.0f, INFINITY, 3e38f, 8.01f, 1.0f / 65})
        EXPECT_FALSE(s->setSpeed(bad)) << bad;
    EXPECT_NEAR(engine.render(0.3).frequency(0, 0.05), 441.0, 4.0);
    // The fastest is honoured.
    EXPECT_TRUE(s->setSpeed(8.0f));
    EXPECT_NEAR(engine.render(0.3).frequency(0, 0.05), 8 * 441.0, 30.0);
}

class Looping : public ::testing::TestWithParam<vxsound::StreamMode> {};

TEST_P(Looping, LoopedSoundPlaysOnPastItsLength) {
    Tone t;
    t.seconds = 0.25;
    std::string path = fixture("short.wav", kWav, t);
    Loopback engine;
    Held s(engine->play2D(path.c_str(), kLooped | kHandBack, GetParam()));
    Rendered r = engine.render(1.0);
    EXPECT_NEAR(r.rms(0, 0.3, 1.0), kStereoRms, kStereoRms * 0.02);
    EXPECT_FALSE(s->isFinished());
    EXPECT_LT(s->offset(), 250u);
}

INSTANTIATE_TEST_SUITE_P(Sound, Looping, ::testing::Values(StreamMode::Whole, StreamMode::Streamed));

// ---- Streaming ---------------------------------------------------------------------

TEST(Sound, LongFileStreamsToTheEndInFlatMemory) {
    Tone t;
    t.seconds = 40.0;
    std::string path = fixture("long.wav", kWav, t);
    const double decodedBytes = t.seconds * t.rate * 2 * 2;
    // Multi-threaded: the engine's thread refills while the device renders.
    Loopback engine(vxsound::kThreaded);
    Held s(engine->play2D(path.c_str(), kHandBack));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->length(), 40000u);
    std::size_t most = 0;
    for (int second = 0; second < 40; ++second) {
        Rendered r = engine.render(1.0);
        ASSERT_NEAR(r.rms(0), kStereoRms, kStereoRms * 0.01) << "at second " << second;
        most = std::max(most, engine.stats().bufferBytes);
    }
    EXPECT_LT(most, 256u * 1024) << "streamed sounds keep a few buffers";
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(engine.stats().buffers, 0u);
    // The same file asked for as a whole is held as a whole.
    Held whole(engine->play2D(path.c_str(), kStartPaused | kHandBack, StreamMode::Whole));
    EXPECT_GE(static_cast<double>(engine.stats().bufferBytes), decodedBytes);
    std::remove(path.c_str());
}

TEST(Sound, UpdateRefillsStreamsOfASingleThreadedEngine) {
    Tone t;
    t.seconds = 3.0;
    std::string path = fixture("three.wav", kWav, t);
    Loopback engine;  // no thread of its own
    Held s(engine->play2D(path.c_str(), kHandBack, StreamMode::Streamed));
    // What was queued at the start plays, then the stream runs dry...
    Rendered r = engine.render(1.2, false);
    EXPECT_NEAR(r.rms(0, 0.1, 0.5), kStereoRms, 0.01);
    EXPECT_LT(r.rms(0, 1.0), 1e-4);
    EXPECT_FALSE(s->isFinished()) << "a stream that ran dry is not finished";
    // ...until update() refills it, and it plays on from where it was.
    engine->update();
    r = engine.render(0.5, false);
    EXPECT_NEAR(r.rms(0, 0.05), kStereoRms, 0.01);
}

TEST(Sound, TheEngineThreadRefillsStreamsWithoutUpdate) {
    Tone t;
    t.seconds = 3.0;
    std::string path = fixture("three.wav", kWav, t);
    Loopback engine(vxsound::kThreaded);
    Held s(engine->play2D(path.c_str(), kHandBack, StreamMode::Streamed));
    const std::size_t full = engine.stats().streamQueued;
    ASSERT_GT(full, 1u);
    for (int block = 0; block < 10; ++block) {
        // Wait (bounded) for the engine's thread to top the queue up again.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine.stats().streamQueued < full && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(engine.stats().streamQueued, full) << "block " << block;
        EXPECT_NEAR(engine.render(0.25, false).rms(0), kStereoRms, 0.01) << "block " << block;
    }
}

TEST(Sound, AStreamPlaysOnWhileAnotherFileIsDecodedWhole) {
    // A stream holds about 0.74 s queued. While a file is decoded whole, and
    // the decoding takes 1.5 s as a long file's does, the engine's thread
    // has to go on refilling the stream: else it is heard to run dry.
    Loopback engine(vxsound::kThreaded);
    Held s(engine->play2D(stereoTone().c_str(), kLooped | kHandBack, StreamMode::Streamed));
    ASSERT_TRUE(s);
    vxsoundtest::RealTimeOutput output(engine.get());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int blocks = 0;
    vxsound::setDecodeHook(engine.get(), [&blocks] {
        if (blocks++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    {
        Held whole(engine->play2D(twoHalves().c_str(), kStartPaused, StreamMode::Whole));
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->length(), 2000u);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Rendered r = output.stop();
    EXPECT_GT(blocks, 0);
    ASSERT_GT(r.frames(), r.rate * 1.6);
    EXPECT_EQ(r.gaps(0, kStereoRms / 2, 0.05), 0) << "over " << double(r.frames()) / r.rate << " s";
    EXPECT_NEAR(r.rms(0, 0.05), kStereoRms, kStereoRms * 0.02);
}

// ---- Sources, tracking, pausing all ----------------------------------------------------

TEST(Sound, SoundsOfOneFileShareItsSourceAndRemovingItStopsThem) {
    Loopback engine;
    Held a(engine->play2D(stereoTone().c_str(), kLooped | kHandBack, StreamMode::Whole));
    const vxsound::EngineStats one = engine.stats();
    Held b(engine->play2D(stereoTone().c_str(), kLooped | kHandBack, StreamMode::Whole));
    EXPECT_EQ(engine.stats().sources, 1u);
    EXPECT_EQ(engine.stats().buffers, one.buffers) << "decoded once";
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), 2 * kStereoRms, 0.01);
    Held other(engine->play2D(monoTone().c_str(), kLooped | kHandBack));
    engine->removeSource(stereoTone().c_str());
    EXPECT_TRUE(a->isFinished());
    EXPECT_TRUE(b->isFinished());
    EXPECT_FALSE(other->isFinished());
    EXPECT_EQ(engine.stats().sources, 1u);
    other->stop();
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
    engine->removeAllSources();
    EXPECT_EQ(engine.stats().sources, 0u);
    EXPECT_EQ(engine.stats().buffers, 0u);
    EXPECT_EQ(engine.stats().bufferBytes, 0u);
    // Played again, the file is decoded anew.
    Held again(engine->play2D(stereoTone().c_str(), kLooped | kHandBack));
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    engine->removeAllSources();
    EXPECT_TRUE(again->isFinished());
}

// Without update(), the plays that follow free the sounds that ended by
// themselves, a few at each play: a game that only plays never piles them up.
TEST(Sound, SoundsThatEndedAreFreedByLaterPlaysWithoutUpdate) {
    // A one-second tone every 0.1 s: about ten play at any time.
    Loopback engine;
    std::size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(engine->play2D(stereoTone().c_str()), nullptr);
        engine.render(0.1, false);
        most = std::max(most, engine.stats().activeSounds);
    }
    EXPECT_LE(most, 20u) << "the sounds that ended are freed";
    // A stopped sound goes at the next play.
    Loopback other;
    Held stopped(other->play2D(stereoTone().c_str(), kHandBack));
    stopped->stop();
    EXPECT_EQ(other.stats().activeSounds, 1u);
    other->play2D(stereoTone().c_str());
    EXPECT_EQ(other.stats().activeSounds, 1u);
}

TEST(Sound, UntrackedSoundPlaysWithoutAHandleAndIsFreedAtItsEnd) {
    Loopback engine;
    EXPECT_EQ(engine->play2D(stereoTone().c_str()), nullptr);
    EXPECT_EQ(engine->play3D(monoTone().c_str(), Vector3{0, 0, 1}), nullptr);
    EXPECT_GT(engine.render(0.5).rms(0, 0.1), 0.3);
    EXPECT_EQ(engine.stats().activeSounds, 2u);
    engine.render(0.7);
    engine->update();
    EXPECT_EQ(engine.stats().activeSounds, 0u);
    // Starting paused also hands the sound back.
    Held paused(engine->play2D(stereoTone().c_str(), kStartPaused));
    EXPECT_TRUE(paused);
}

TEST(Sound, ResumingAllResumesEveryPausedSound) {
    Loopback engine;
    Held playing(engine->play2D(stereoTone().c_str(), kLooped | kHandBack));
    Tone high;
    high.frequency = 882.0;
    Held waiting(engine->play2D(fixture("tone-high.wav", kWav, high).c_str(), kLooped | kStartPaused | kHandBack));
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    engine->setAllPaused(true);
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
    // Both play again: the one paused with the rest and the one started paused.
    engine->setAllPaused(false);
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), M_SQRT2 * kStereoRms, 0.01);
    // As does a sound paused on its own.
    waiting->setPaused(true);
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    engine->setAllPaused(false);
    EXPECT_NEAR(engine.render(0.2).rms(0, 0.05), M_SQRT2 * kStereoRms, 0.01);
    engine->stopAll();
    EXPECT_TRUE(playing->isFinished());
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_LT(engine.render(0.2).rms(0, 0.05), 1e-4);
}

// ---- Files that cannot be played, engines that cannot be made, handles outliving ---------

TEST(Sound, UnplayableFilesGiveNoSoundAndOneLineEach) {
    std::string garbage = vxtest::tempPath("garbage.wav"), empty = vxtest::tempPath("empty.ogg"),
                fakeMp3 = vxtest::tempPath("fake.mp3"), silentWav = vxtest::tempPath("noframes.wav");
    std::ofstream(garbage) << "this is not audio at all, just some words in a file";
    std::ofstream(empty).flush();
    std::ofstream(fakeMp3) << std::string(3000, 'x');
    Tone none;
    none.seconds = 0;
    ASSERT_TRUE(writeTone(silentWav, kWav, none));
    Loopback engine(vxsound::kReportFailures);
    for (const std::string& file :
         {vxtest::tempPath("missing.wav"), garbage, empty, fakeMp3, silentWav}) {
        for (auto mode : {StreamMode::Whole, StreamMode::Streamed}) {
            ::testing::internal::CaptureStdout();
            Sound* s = engine->play2D(file.c_str(), kHandBack, mode);
            std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(s, nullptr) << file;
            if (s) s->release();
            EXPECT_NE(out.find(file), std::string::npos) << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
            EXPECT_GT(out.size(), file.size() + 30) << "no reason given: " << out;
        }
    }
    EXPECT_EQ(engine->play2D(nullptr, kHandBack), nullptr);
    // Quiet without the option.
    Loopback quiet;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(quiet->play2D(garbage.c_str(), kHandBack), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Names a decoder must not be handed, and files it must not believe: each is
// refused with its reason, at once (a FIFO would block the open, a folder
// read for ever, a huge header be decoded for seconds into gigabytes) and
// without keeping memory (libsndfile kept 6 KB per cut-off Vorbis stream,
// also behind a tag it skips).
TEST(Sound, NamesThatAreNoFilesAndHugeOrCutOffFilesAreRefusedWithTheirReason) {
    const std::string folder = vxtest::tempPath("folder.wav"), fifo = vxtest::tempPath("fifo.ogg"),
                      cutVorbis = vxtest::tempPath("cut.ogg"), huge = vxtest::tempPath("huge.wav"),
                      taggedCutVorbis = vxtest::tempPath("tagged-cut.ogg");
    mkdir(folder.c_str(), 0755);
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    {
        ASSERT_TRUE(writeTone(cutVorbis, SF_FORMAT_OGG | SF_FORMAT_VORBIS, Tone{}));
        std::ifstream in(cutVorbis, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1000u);
        std::ofstream(cutVorbis, std::ios::binary | std::ios::trunc) << bytes.substr(0, 1000);
        // The same behind an ID3v2 tag of four bytes, which libsndfile skips.
        std::ofstream(taggedCutVorbis, std::ios::binary | std::ios::trunc)
            << std::string("ID3\x03\0\0\0\0\0\x04" "abcd", 14) << bytes.substr(0, 1000);
    }
    {
        // 600 MB of 16-bit stereo silence, sparse on disk: 3 * 2^27 samples.
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = kWav;
        SNDFILE* f = sf_open(huge.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        sf_close(f);
        ASSERT_EQ(truncate(huge.c_str(), 44 + 600LL * 1024 * 1024), 0);
        std::fstream patch(huge, std::ios::binary | std::ios::in | std::ios::out);
        const uint32_t riff = 36 + 600u * 1024 * 1024, data = 600u * 1024 * 1024;
        patch.seekp(4).write(reinterpret_cast<const char*>(&riff), 4);
        patch.seekp(40).write(reinterpret_cast<const char*>(&data), 4);
    }
    struct Case {
        std::string file;
        StreamMode mode;
        std::string reason;
    };
    const Case cases[] = {
        {folder, StreamMode::Whole, "it is a folder, not a file"},
        {folder, StreamMode::Streamed, "it is a folder, not a file"},
        {fifo, StreamMode::Streamed, "it is not a regular file (a FIFO)"},
        {"/dev/zero", StreamMode::Auto, "it is not a regular file (a device)"},
        {cutVorbis, StreamMode::Whole, "its Ogg Vorbis headers are cut off or damaged"},
        {cutVorbis, StreamMode::Streamed, "its Ogg Vorbis headers are cut off or damaged"},
        {taggedCutVorbis, StreamMode::Whole, "its Ogg Vorbis headers are cut off or damaged"},
        {taggedCutVorbis, StreamMode::Streamed, "its Ogg Vorbis headers are cut off or damaged"},
        {huge, StreamMode::Whole, "it is too long to be decoded as a whole (over 2^27 samples, 256 MB; play it streamed)"},
    };
    Loopback engine;
    for (const Case& c : cases) {
        Sound* s = engine->play2D(c.file.c_str(), kHandBack, c.mode);
        EXPECT_EQ(s, nullptr) << c.file;
        if (s) s->release();
        const std::string why = engine->playError();
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    }
    {
        // Streamed, the huge file plays: nothing of it is held whole.
        Held streamed(engine->play2D(huge.c_str(), kHandBack, StreamMode::Streamed));
        EXPECT_TRUE(streamed);
    }
    unlink(fifo.c_str());
    unlink(huge.c_str());
}

TEST(Sound, NoDeviceMakesNoEngine) {
    EXPECT_EQ(vxsound::createEngine(0, "no such output device"), nullptr);
}

TEST(Sound, SoundHandlesOutliveTheirEngine) {
    Sound* s = nullptr;
    {
        Loopback engine(vxsound::kThreaded);
        s = engine->play2D(stereoTone().c_str(), kLooped | kHandBack, StreamMode::Streamed);
        ASSERT_TRUE(s);
        engine.render(0.1);
    }
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->offset(), kUnknownMillis);
    EXPECT_EQ(s->length(), 1000u);
    EXPECT_FALSE(s->seek(10));
    EXPECT_FALSE(s->setSpeed(1.0f));
    s->setVolume(0.5f);
    s->setPosition(Vector3{1, 2, 3});
    s->setPaused(false);
    s->stop();
    s->release();
}

TEST(Sound, ClientAndStreamThreadsShareTheEngine) {
    // Many streamed sounds started, moved, paused and stopped from the
    // client's thread while the engine's thread refills them.
    Loopback engine(vxsound::kThreaded);
    std::vector<std::unique_ptr<Held>> sounds;
    for (int i = 0; i < 12; ++i) {
        sounds.push_back(std::make_unique<Held>(
            engine->play3D(stereoTone().c_str(), Vector3{float(i), 0, 2}, kLooped | kHandBack, StreamMode::Streamed)));
        ASSERT_TRUE(*sounds.back());
    }
    for (int round = 0; round < 30; ++round) {
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            Sound* s = sounds[i]->sound;
            s->setPosition(Vector3{float(round), 0, float(i)});
            s->setPaused(round % 3 == 0);
            if (round == 20 + int(i)) s->stop();
            (void)s->offset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.render(0.02);
    }
    sounds.clear();
    engine->update();
    EXPECT_EQ(engine.stats().activeSounds, 2u);  // the two never stopped
}

// ---- The exported functions ----------------------------------------------------------------

// The exported functions on a loopback engine put in the context's field.
class Exported : public ::testing::Test {
protected:
    void SetUp() override {
        StopSoundEngine();
        vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
        ASSERT_NE(vx::context.SoundEngine, nullptr);
    }
    void TearDown() override {
        StopSoundEngine();
        EXPECT_EQ(vx::context.SoundEngine, nullptr);
    }
    static Rendered render(double seconds) { return vxsoundtest::renderEngine(vx::context.SoundEngine, seconds); }
};

TEST_F(Exported, PlayWithoutTrackPausedOrEffectsPlaysAndReturnsZero) {
    EXPECT_EQ(Play2DSound(stereoTone().c_str(), 0, 0, 0, 0, 0), nullptr);
    EXPECT_NEAR(render(0.3).rms(0, 0.1), kStereoRms, 0.01);
    EXPECT_LT(render(1.0).rms(0, 0.8), 1e-4);
    EXPECT_EQ(Play3DSound(monoTone().c_str(), 0, 0, 1, 0, 0, 0, 0, 0), nullptr);
    EXPECT_GT(render(0.3).rms(0, 0.1), 0.1);
    // enableSoundEffects alone hands the sound back, as track does.
    SoundHandle effects = Play2DSound(stereoTone().c_str(), 0, 0, 0, 0, 1);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(SoundIsFinished(effects), 0);
    ReleaseSound(effects);
}

TEST_F(Exported, IntFlagsCountTheWholeValueAndPauseAllTheLowByte) {
    SoundHandle h = Play2DSound(stereoTone().c_str(), 256, 0, 256, 2, 0);
    ASSERT_NE(h, nullptr);
    render(1.5);
    EXPECT_EQ(SoundIsFinished(h), 0) << "256 loops";
    EXPECT_NEAR(render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    PauseAllSounds(1);
    EXPECT_LT(render(0.2).rms(0, 0.05), 1e-4);
    PauseAllSounds(256);  // low byte 0: resume
    EXPECT_NEAR(render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    PauseAllSounds(257);  // low byte 1: pause
    EXPECT_LT(render(0.2).rms(0, 0.05), 1e-4);
    PauseAllSounds(0);
    PauseSound(h, 256);  // int flag: pause
    EXPECT_LT(render(0.2).rms(0, 0.05), 1e-4);
    PauseSound(h, 0);
    EXPECT_NEAR(render(0.2).rms(0, 0.05), kStereoRms, 0.01);
    StopSound(h);
    EXPECT_EQ(SoundIsFinished(h), 1);
    // OpenAL Soft 1.24 (the Windows build's) fades a stopped voice out over
    // a few milliseconds instead of cutting it.
    EXPECT_LT(render(0.2).rms(0, kStopFade), 1e-4);
    ReleaseSound(h);
    SoundHandle paused = Play2DSound(monoTone().c_str(), 0, 512, 0, 0, 0);
    ASSERT_NE(paused, nullptr) << "startPaused hands the sound back";
    EXPECT_LT(render(0.2).rms(0, kStopFade), 1e-4);
    PauseSound(paused, 0);
    EXPECT_GT(render(0.2).rms(0, 0.05), 0.1);
    StopSound(paused);
    ReleaseSound(paused);
    // Resuming all resumes a sound that was started paused.
    SoundHandle waiting = Play2DSound(monoTone().c_str(), 0, 1, 0, 0, 0);
    EXPECT_LT(render(0.2).rms(0, kStopFade), 1e-4);
    PauseAllSounds(256);
    EXPECT_GT(render(0.2).rms(0, 0.05), 0.1);
    ReleaseSound(waiting);
}

TEST_F(Exported, PerSoundFunctionsReachTheSound) {
    SoundHandle h = Play2DSound(twoHalves().c_str(), 0, 0, 1, 1, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetPlayLength(h), 2000u);
    EXPECT_EQ(SetPlayPosition(h, 1100), 1);
    EXPECT_NEAR(GetPlayPosition(h), 1100.0, 15.0);
    SetSoundVolume(h, 0.5f);
    EXPECT_NEAR(render(0.3).rms(0, 0.05), kStereoRms * 0.5, 0.01);
    SetGlobalVolume(0.5f);
    EXPECT_NEAR(render(0.2).rms(0, 0.05), kStereoRms * 0.25, 0.01);
    SetGlobalVolume(1.0f);
    EXPECT_EQ(SetPlaybackSpeed(h, 2.0f), 1);
    EXPECT_EQ(SetPlaybackSpeed(h, -2.0f), 0);
    // A speed the engine does not honour says so, and the sound plays on at 2.
    for (float refused : {0.0f, -0.0f, INFINITY, 3e38f}) {
        const std::string said = vxtest::stderrOf([&] { EXPECT_EQ(SetPlaybackSpeed(h, refused), 0) << refused; });
        EXPECT_NE(said.find("SetPlaybackSpeed: a speed of "), std::string::npos) << said;
        EXPECT_NE(std::string(GetErrorText()).find("it must lie between 1/64 and 8"), std::string::npos);
    }
    EXPECT_EQ(SetPlayPosition(h, 5000), 0);
    EXPECT_EQ(SoundIsFinished(h), 0) << "at 1.6 s of 2";
    render(0.3);  // 0.6 s of the file at double speed: past its end
    EXPECT_EQ(SoundIsFinished(h), 1);
    EXPECT_EQ(GetPlayPosition(h), kUnknownMillis);
    EXPECT_EQ(SetPlayPosition(h, 0), 0);
    StopSound(h);  // on a finished sound: still a valid call
    EXPECT_EQ(SoundIsFinished(h), 1);
    UpdateSounds();
    ReleaseSound(h);
}

TEST_F(Exported, PositionVectorMovesTheSoundAsThreeFloatsDo) {
    SetListenerPosition(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
    SoundHandle h = Play3DSound(monoTone().c_str(), 0, 0, 1, 1, 0, 1, 0, 0);
    ASSERT_NE(h, nullptr);
    auto levels = [] {
        Rendered r = render(0.3);
        return std::make_pair(r.rms(0, 0.15), r.rms(1, 0.15));
    };
    SetSoundPosition(h, -3, 0, 2);
    auto byFloats = levels();
    SetSoundPosition(h, 4, 0, 1);
    auto elsewhere = levels();
    SetSoundPositionVector(h, Vec3{-3, 0, 2});
    auto byVector = levels();
    EXPECT_GT(byFloats.first, 2 * byFloats.second);
    EXPECT_GT(elsewhere.second, 2 * elsewhere.first);
    EXPECT_NEAR(byVector.first, byFloats.first, 1e-3);
    EXPECT_NEAR(byVector.second, byFloats.second, 1e-3);
    SetMinDistance(h, 10.0f);  // now inside the minimum: full volume
    auto close = levels();
    EXPECT_GT(close.first, 2 * byFloats.first);
    ReleaseSound(h);
}

TEST_F(Exported, DeletingSourcesStopsTheirSounds) {
    SoundHandle a = Play2DSound(stereoTone().c_str(), 1, 0, 1, 0, 0);
    SoundHandle b = Play2DSound(monoTone().c_str(), 1, 0, 1, 0, 0);
    DeleteSound(stereoTone().c_str());
    EXPECT_EQ(SoundIsFinished(a), 1);
    EXPECT_EQ(SoundIsFinished(b), 0);
    DeleteAllSoundSources();
    EXPECT_EQ(SoundIsFinished(b), 1);
    EXPECT_LT(render(0.2).rms(0), 1e-4);
    SoundHandle c = Play2DSound(monoTone().c_str(), 1, 0, 1, 0, 0);
    StopAllSounds();
    EXPECT_EQ(SoundIsFinished(c), 1);
    for (SoundHandle h : {a, b, c}) ReleaseSound(h);
}

TEST_F(Exported, HandlesStayValidUntilReleasedAfterTheEngineStops) {
    SoundHandle h = Play2DSound(stereoTone().c_str(), 1, 0, 1, 0, 0);
    ASSERT_NE(h, nullptr);
    StopSoundEngine();
    EXPECT_EQ(vx::context.SoundEngine, nullptr);
    // Stopped: the sound has finished, so a loop waiting for it ends; every
    // other function does nothing and gives 0.
    EXPECT_EQ(SoundIsFinished(h), 1);
    EXPECT_EQ(Play2DSound(stereoTone().c_str(), 0, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(GetPlayLength(h), 0u);
    StopSound(h);
    UpdateSounds();
    StopSoundEngine();
    ReleaseSound(h);  // still frees the handle
    ReleaseSound(nullptr);
}

// The spoken line the build puts in Media/, played as a game would: in 3D,
// to the listener's left, heard there until its end.
TEST_F(Exported, MediaHelloWavIsSpeechHeardFromWhereItPlays) {
    SetListenerPosition(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
    SoundHandle h = Play3DSound(vxtest::media("hello.wav").c_str(), -3, 0, 0, 0, 0, 1, 0, 0);
    ASSERT_NE(h, nullptr);
    const unsigned length = GetPlayLength(h);
    EXPECT_GT(length, 800u);
    EXPECT_LT(length, 4000u);
    const double seconds = length / 1000.0;
    Rendered r = render(seconds + 0.3);
    EXPECT_GT(r.rms(0, 0, seconds), 0.01) << "silent";
    EXPECT_GT(r.rms(0, 0, seconds), 4 * r.rms(1, 0, seconds)) << "not heard from the left";
    EXPECT_LT(r.rms(0, seconds + 0.05), 1e-4) << "plays on past its length";
    EXPECT_EQ(SoundIsFinished(h), 1);
    ReleaseSound(h);
}

// Through the real default device: OpenAL Soft's file backend writes the mix
// in real time to a wave file, read back once the engine is stopped.
TEST(SoundEndToEnd, StartSoundEngineAndPlayWriteTheToneToTheDevice) {
    ASSERT_TRUE(configured);
    StopSoundEngine();
    ASSERT_EQ(StartSoundEngine(), 1);
    ASSERT_EQ(StartSoundEngine(), 1) << "a second start replaces the engine";
    Tone t;
    t.seconds = 0.4;
    std::string path = fixture("e2e.wav", kWav, t);
    SoundHandle h = Play2DSound(path.c_str(), 0, 0, 1, 0, 0);
    ASSERT_NE(h, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!SoundIsFinished(h) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(SoundIsFinished(h), 1);
    ReleaseSound(h);
    StopSoundEngine();
    EXPECT_EQ(vx::context.SoundEngine, nullptr);

    SF_INFO info{};
    SNDFILE* file = sf_open(waveOutput().c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    ASSERT_EQ(info.channels, 2);
    Rendered written;
    written.rate = info.samplerate;
    written.samples.resize(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, written.samples.data(), info.frames);
    sf_close(file);
    // Find the tone: the loudest 0.2 s window.
    double best = 0, bestAt = 0;
    for (double at = 0; at + 0.2 <= double(written.frames()) / written.rate; at += 0.05) {
        double level = written.rms(0, at, at + 0.2);
        if (level > best) best = level, bestAt = at;
    }
    EXPECT_NEAR(best, kStereoRms, kStereoRms * 0.02);
    EXPECT_NEAR(written.rms(1, bestAt, bestAt + 0.2), kStereoRms, kStereoRms * 0.02);
    EXPECT_NEAR(written.frequency(0, bestAt, bestAt + 0.2), 441.0, 6.0);
}

TEST(SoundEndToEnd, FunctionsWithoutAStartedEngineDoNothing) {
    StopSoundEngine();
    EXPECT_EQ(Play2DSound("x.wav", 0, 0, 1, 0, 0), nullptr);
    EXPECT_EQ(Play3DSound("x.wav", 0, 0, 0, 0, 0, 1, 0, 0), nullptr);
    UpdateSounds();
    SetGlobalVolume(1);
    PauseAllSounds(1);
    StopAllSounds();
    SetListenerPosition(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0);
    DeleteSound("x.wav");
    DeleteAllSoundSources();
    EXPECT_EQ(SoundIsFinished(nullptr), 0);
    EXPECT_EQ(SetPlaybackSpeed(nullptr, 1), 0);
}

// VORNIX_AUDIO=none: a silent output that keeps a device's time. A sound
// can finish no sooner than its length after it starts (the output mixes at
// most what the clock says is due, and 50 ms ahead); how much later depends
// on the machine's load, so the upper bounds are loose.
class SilentOutput : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    void SetUp() override {
        StopSoundEngine();
        setenv("VORNIX_AUDIO", "none", 1);
        ClearErrorText();
        ASSERT_EQ(StartSoundEngine(), 1);
        EXPECT_STREQ(GetErrorText(), "") << "a silent output is no failure";
    }
    void TearDown() override {
        StopSoundEngine();
        unsetenv("VORNIX_AUDIO");
    }
    // Waits until the sound finishes (at most `limit` seconds); the seconds it took.
    static double untilFinished(SoundHandle h, double limit = 6.0) {
        const auto start = Clock::now();
        while (!SoundIsFinished(h) && seconds(start) < limit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return seconds(start);
    }
    static double seconds(Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }
    static std::string tone(double length) {
        Tone t;
        t.seconds = length;
        return fixture("silent-" + std::to_string(int(length * 1000)) + ".wav", kWav, t);
    }
    static constexpr double kAhead = 0.1;  // the output's 50 ms, and the poll's
};

TEST_F(SilentOutput, ASoundFinishesAfterItsLengthInRealTime) {
    const std::string path = tone(0.6);
    const auto start = Clock::now();
    SoundHandle h = Play2DSound(path.c_str(), 0, 0, 1, 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetPlayLength(h), 600u);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const unsigned at = GetPlayPosition(h);
    EXPECT_GT(at, 0u) << "not playing";
    EXPECT_LE(at, seconds(start) * 1000 + kAhead * 1000) << "ahead of the clock";
    EXPECT_EQ(SoundIsFinished(h), 0);
    untilFinished(h);
    const double took = seconds(start);
    EXPECT_EQ(SoundIsFinished(h), 1);
    EXPECT_GE(took, 0.6 - kAhead) << "finished before its length";
    EXPECT_LT(took, 3.0);
    ReleaseSound(h);
}

TEST_F(SilentOutput, PausedSoundsHoldTheirPlaceAndSeekedOnesFinishSooner) {
    const std::string path = tone(1.0);
    SoundHandle paused = Play2DSound(path.c_str(), 0, 0, 1, 0, 0);
    SoundHandle seeked = Play2DSound(path.c_str(), 0, 0, 1, 0, 0);
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(seeked, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PauseSound(paused, 1);
    const unsigned held = GetPlayPosition(paused);
    ASSERT_EQ(SetPlayPosition(seeked, 700), 1);
    const auto seekedAt = Clock::now();
    EXPECT_GE(GetPlayPosition(seeked), 700u);
    const double left = untilFinished(seeked);
    EXPECT_GE(left, 0.3 - kAhead) << "the last 300 ms took " << left << " s";
    EXPECT_LT(left, 2.5);
    // The paused sound has not moved meanwhile, and plays its rest once resumed.
    EXPECT_EQ(SoundIsFinished(paused), 0);
    EXPECT_EQ(GetPlayPosition(paused), held);
    EXPECT_GE(seconds(seekedAt), 0.2);
    const auto resumed = Clock::now();
    PauseSound(paused, 0);
    untilFinished(paused);
    EXPECT_EQ(SoundIsFinished(paused), 1);
    EXPECT_GE(seconds(resumed), (1000.0 - held) / 1000 - kAhead);
    ReleaseSound(paused);
    ReleaseSound(seeked);
}

// Without a device: start_sound in a process of its own, OpenAL Soft told to
// use ALSA only, and ALSA a card that is not there.
struct Started {
    std::string out, err;
};
Started startSoundWith(const std::string& environment) {
    const std::string out = vxtest::tempPath("start-sound.out"), err = vxtest::tempPath("start-sound.err");
    const std::string command = "env -u VORNIX_AUDIO -u VORNIX_LOG ALSOFT_CONF=/dev/null ALSOFT_DRIVERS=alsa "
                                "ALSA_CARD=99 " + environment + " " VX_START_SOUND " >" + out + " 2>" + err;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto slurp = [](const std::string& path) {
        std::ifstream f(path);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    return Started{slurp(out), slurp(err)};
}

TEST(SoundWithoutADevice, StartGivesZeroAndNamesTheVariableAndTheAudioSystemSaysNothing) {
    const Started s = startSoundWith("");
    const std::string message = "StartSoundEngine: no audio output device could be opened "
                                "(VORNIX_AUDIO=none plays sounds on a silent output)";
    EXPECT_EQ(s.out, "started 0 0\nerror: " + message + "\n");
    EXPECT_EQ(s.err, "vornix: " + message + "\n") << "only the library's one line, once";
}

TEST(SoundWithoutADevice, TheAudioSystemsLinesShowAtInfoAndNoneStartsSilently) {
    const Started info = startSoundWith("VORNIX_LOG=info");
    EXPECT_NE(info.err.find("ALSA lib "), std::string::npos) << "ALSA was not tried:\n" << info.err;
    EXPECT_NE(info.err.find("vornix: StartSoundEngine: no audio output device"), std::string::npos);
    const Started none = startSoundWith("VORNIX_AUDIO=none");
    EXPECT_EQ(none.out, "started 1 1\nerror: \n");
    EXPECT_EQ(none.err, "vornix: StartSoundEngine: VORNIX_AUDIO=none: sounds play on a silent output\n")
        << "two starts, one line";
}

// ---- The listener at a camera ------------------------------------------------

namespace {

// A sound engine that notes where the listener is put, and plays nothing.
class ListenerSpy : public vxsound::Engine {
public:
    struct Placed {
        Vector3 position, look, velocity, up;
    };
    std::vector<Placed> placed;

    void update() override {}
    void setMasterVolume(float) override {}
    void setAllPaused(bool) override {}
    void stopAll() override {}
    void setListener(Vector3 position, Vector3 look, Vector3 velocity, Vector3 up) override {
        placed.push_back(Placed{position, look, velocity, up});
    }
    Sound* play2D(const char*, unsigned, StreamMode) override { return nullptr; }
    Sound* play3D(const char*, Vector3, unsigned, StreamMode) override { return nullptr; }
    void removeSource(const char*) override {}
    void removeAllSources() override {}
    const char* playError() const override { return ""; }
};

void expectAt(const Vector3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3) << what;
    EXPECT_NEAR(v.y, y, 1e-3) << what;
    EXPECT_NEAR(v.z, z, 1e-3) << what;
}

}  // namespace

// Each DrawScene puts the listener at the camera: where it is in the world
// (under a moving rig too), the way it looks, its up, and its speed over
// the last frame by the world's clock; not once the camera ends or is
// detached, nor without a sound engine.
TEST(ListenerAtCamera, EveryDrawScenePutsTheListenerWhereTheCameraIs) {
    vxtest::startEngine();
    DeleteAllObjects();
    StopSoundEngine();
    auto* spy = new ListenerSpy;
    vx::context.SoundEngine = spy;
    NodeHandle rig = CreatePivot(nullptr);
    NodeHandle camera = CreateCamera(10, 20, 30, 10, 20, 130);
    SetObjectParent(camera, rig, 1);
    AttachListenerToCamera(camera);
    {
        scenetest::HeldClock clock;
        clock.frameAfter(10);
        ASSERT_EQ(spy->placed.size(), 1u);
        expectAt(spy->placed[0].position, 10, 20, 30, "position");
        expectAt(spy->placed[0].look, 0, 0, 1, "look");
        expectAt(spy->placed[0].up, 0, 1, 0, "up");
        expectAt(spy->placed[0].velocity, 0, 0, 0, "first velocity");

        SetObjectPosition(rig, 5, 0, -20);  // 100 ms later: 50 units a second along X, 200 back along Z
        SetCameraTarget(camera, 15, 20, 10);
        clock.frameAfter(100);
        ASSERT_EQ(spy->placed.size(), 2u);
        expectAt(spy->placed[1].position, 15, 20, 10, "moved");
        expectAt(spy->placed[1].velocity, 50, 0, -200, "velocity");
        clock.frameAfter(0);  // the clock stands: no speed
        expectAt(spy->placed[2].velocity, 0, 0, 0, "standing clock");

        AttachListenerToCamera(nullptr);
        clock.frameAfter(10);
        EXPECT_EQ(spy->placed.size(), 3u);
        AttachListenerToCamera(camera);
        ObjectDelete(rig);  // the camera ends with it
        clock.frameAfter(10);
        EXPECT_EQ(spy->placed.size(), 3u);
    }
    AttachListenerToCamera(CreateCamera(0, 0, 0, 0, 0, 1));
    StopSoundEngine();
    vxtest::frame({0, 0, 0}, nullptr, nullptr);  // no sound engine: nothing to place
    AttachListenerToCamera(CreateCube(1));
    EXPECT_NE(std::string(GetErrorText()).find("not a camera"), std::string::npos) << GetErrorText();
    DeleteAllObjects();
}
