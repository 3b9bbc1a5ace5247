// Sound: latency from Play2DSound to its first sample rendered by an output
// running in real time, mixing cost per second of audio for 1, 16 and 64
// voices, the memory a 10-minute streamed file holds, and whether a playing
// stream runs dry while long files are decoded whole. Rendered through
// OpenAL Soft's loopback device.
#include "bench_rows.h"
#include "context.h"
#include "sound_fixtures.h"
#include "vornix.h"

#include <sndfile.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
std::string folder;
std::string toneFile, monoFile;

std::string temp(const std::string& name) { return folder + "/" + name; }

void setUp() {
    if (!folder.empty()) return;
    char pattern[] = "/tmp/vornix-bench-sound-XXXXXX";
    folder = mkdtemp(pattern);
    vxsoundtest::Tone tone;
    toneFile = temp("tone.wav");
    vxsoundtest::writeTone(toneFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, tone);
    tone.channels = 1;
    monoFile = temp("mono.wav");
    vxsoundtest::writeTone(monoFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, tone);
    // The library's functions run on a loopback engine in the context's field.
    vx::context.SoundEngine = vxsound::createLoopbackEngine(0, kRate);
    if (!vx::context.SoundEngine) {
        std::fprintf(stderr, "sound_bench: no OpenAL loopback device\n");
        std::exit(1);
    }
}

// CPU time to mix one second of audio with N voices of 3D sound.
void Sound_MixOneSecond(benchmark::State& s) {
    const int voices = static_cast<int>(s.range(0));
    std::vector<SoundHandle> playing;
    for (int i = 0; i < voices; ++i)
        playing.push_back(Play3DSound(monoFile.c_str(), float(i % 8) - 4.f, 0, float(i / 8) + 1.f, 1, 0, 1, 2, 0));
    std::vector<float> second(2 * kRate);
    for (auto _ : s) {
        for (int done = 0; done < kRate; done += 1024)
            vxsound::renderLoopback(vx::context.SoundEngine, second.data() + 2 * done, std::min(1024, kRate - done));
        benchmark::DoNotOptimize(second.data());
    }
    for (SoundHandle h : playing) {
        StopSound(h);
        ReleaseSound(h);
    }
}

long rssKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// Latency as a player hears it: an output renders the engine in real time on
// a thread of its own, in 10 ms blocks, as a device's mixer does (no sound
// card here), while the client's thread calls Play2DSound as a game does. A
// play's latency runs from the call's return to the rendering of the block
// that holds its first sample; a play not heard before it is stopped, 100 ms
// later, is a miss.
void latencyRow() {
    vxsound::Engine* engine = vxsound::createLoopbackEngine(vxsound::kThreaded, kRate);
    if (!engine) {
        std::fprintf(stderr, "sound_bench: no OpenAL loopback device\n");
        std::exit(1);
    }
    vxsound::Engine* before = vx::context.SoundEngine;
    vx::context.SoundEngine = engine;
    using Clock = std::chrono::steady_clock;
    constexpr int kPlays = 60;
    std::vector<Clock::time_point> played, stopped;
    std::vector<double> callUs;
    vxsoundtest::Rendered heard;
    std::vector<Clock::time_point> blocks;
    {
        vxsoundtest::RealTimeOutput output(engine, kRate);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < kPlays; ++i) {
            const auto call = Clock::now();
            Play2DSound(toneFile.c_str(), 0, 0, 0, 2, 0);
            played.push_back(Clock::now());
            callUs.push_back(std::chrono::duration<double, std::micro>(played.back() - call).count());
            // Off the 10 ms grid, so plays fall at every point of a block.
            std::this_thread::sleep_for(std::chrono::microseconds(100000 + 1700 * (i % 6)));
            StopAllSounds();
            stopped.push_back(Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        heard = output.stop();
        blocks = output.blockTimes();
    }
    vx::context.SoundEngine = before;
    engine->release();
    const std::size_t block = kRate / 100;
    std::vector<double> latencies;
    int misses = 0;
    for (int i = 0; i < kPlays; ++i) {
        double latency = -1;
        for (std::size_t b = 0; b < blocks.size() && latency < 0; ++b) {
            if (blocks[b] < played[i] - std::chrono::milliseconds(10)) continue;
            if (blocks[b] > stopped[i]) break;
            for (std::size_t f = b * block; f < (b + 1) * block && f < heard.frames(); ++f)
                if (std::fabs(heard.samples[2 * f]) > 1e-6f) {
                    latency = std::chrono::duration<double, std::milli>(blocks[b] - played[i]).count();
                    break;
                }
        }
        if (latency < 0)
            ++misses;
        else
            latencies.push_back(std::max(0.0, latency));
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(callUs.begin(), callUs.end());
    const auto at = vxbench::quantile;
    const double median = at(latencies, 0.5), q1 = at(latencies, 0.25), q3 = at(latencies, 0.75);
    const double worst = latencies.empty() ? 0.0 : latencies.back();
    // Lower is better here: met when even the upper quartile is within the goal.
    const double goal = 25.0;
    const std::string verdict = misses || latencies.empty() ? "missed"
                                : q3 <= goal               ? "met"
                                : q1 > goal                ? "missed"
                                                           : "within noise";
    vxbench::row("sound: Play2DSound to first sample rendered in real time", "<= 25 ms, no miss",
                 vxbench::fixed(median, 1) + " ms median (middle half " + vxbench::fixed(q1, 1) + "-" +
                     vxbench::fixed(q3, 1) + ", worst " + vxbench::fixed(worst, 1) + ") over " +
                     std::to_string(kPlays) + " plays, " + std::to_string(misses) + " never heard; the call " +
                     vxbench::fixed(at(callUs, 0.5), 0) + " us",
                 vxbench::fixed(median / goal), verdict);
}

// What a play costs on the client's thread, against a minimal OpenAL Soft
// program doing the same on a loopback output of its own (same format, same
// decoded tone in a buffer of its own): a 2D and a 3D play with its handle
// kept, stopped and released, and 64 plays without a handle, then all
// stopped. The sides run in turn, round after round, the order turned every
// round; each round's ratio (library time / OpenAL time) is a figure.
struct RawOpenAL {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint stereo = 0, mono = 0;
};

RawOpenAL openRaw() {
    RawOpenAL raw;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open || !(raw.device = open(nullptr))) return raw;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kRate, 0};
    raw.context = alcCreateContext(raw.device, attributes);
    ALCcontext* before = alcGetCurrentContext();
    alcMakeContextCurrent(raw.context);
    for (auto [file, buffer] : {std::pair{&toneFile, &raw.stereo}, std::pair{&monoFile, &raw.mono}}) {
        SF_INFO info{};
        SNDFILE* f = sf_open(file->c_str(), SFM_READ, &info);
        std::vector<short> pcm(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_short(f, pcm.data(), info.frames);
        sf_close(f);
        alGenBuffers(1, buffer);
        alBufferData(*buffer, info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(short)), info.samplerate);
    }
    alcMakeContextCurrent(before);
    return raw;
}

void closeRaw(RawOpenAL& raw) {
    alcMakeContextCurrent(raw.context);
    alDeleteBuffers(1, &raw.stereo);
    alDeleteBuffers(1, &raw.mono);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(raw.context);
    alcCloseDevice(raw.device);
}

void playCostRows() {
    RawOpenAL raw = openRaw();
    if (!raw.context) {
        std::fprintf(stderr, "sound_bench: no OpenAL loopback device for the plain OpenAL side\n");
        std::exit(1);
    }
    struct Pair {
        const char* figure;
        double goal;  // 0: measured, no goal set
        std::function<void()> library, openal;
    };
    const auto raw2D = [&] {
        ALuint s = 0;
        alGenSources(1, &s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(raw.stereo));
        alSourcePlay(s);
        alSourceStop(s);
        alDeleteSources(1, &s);
    };
    const auto raw3D = [&] {
        ALuint s = 0;
        alGenSources(1, &s);
        alSource3f(s, AL_POSITION, 1.f, 0.f, -2.f);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(raw.mono));
        alSourcePlay(s);
        alSourceStop(s);
        alDeleteSources(1, &s);
    };
    const auto raw64 = [&] {
        ALuint s[64];
        for (ALuint& one : s) {
            alGenSources(1, &one);
            alSourcei(one, AL_BUFFER, static_cast<ALint>(raw.stereo));
            alSourcePlay(one);
        }
        for (ALuint& one : s) alSourceStop(one);
        alDeleteSources(64, s);
    };
    const std::vector<Pair> pairs{
        {"sound: a 2D play, stopped and released", 1.3,
         [] {
             SoundHandle h = Play2DSound(toneFile.c_str(), 0, 0, 1, 0, 0);
             StopSound(h);
             ReleaseSound(h);
         },
         raw2D},
        {"sound: a 3D play, stopped and released", 1.3,
         [] {
             SoundHandle h = Play3DSound(monoFile.c_str(), 1.f, 0.f, 2.f, 0, 0, 1, 0, 0);
             StopSound(h);
             ReleaseSound(h);
         },
         raw3D},
        {"sound: 64 plays without a handle, then all stopped", 0,
         [] {
             for (int i = 0; i < 64; ++i) Play2DSound(toneFile.c_str(), 0, 0, 0, 0, 0);
             StopAllSounds();
         },
         raw64},
    };
    const int rounds = std::max(3, std::atoi(std::getenv("VX_BENCH_ROUNDS") ? std::getenv("VX_BENCH_ROUNDS") : "9"));
    using Clock = std::chrono::steady_clock;
    // Microseconds a call of f, over enough calls to last about 50 ms. The
    // plain side has its context current while it runs, as a program of its
    // own has; the library's then finds the one it had.
    const auto time = [](const std::function<void()>& f, ALCcontext* own) {
        ALCcontext* before = alcGetCurrentContext();
        if (own) alcMakeContextCurrent(own);
        struct Back {
            ALCcontext* context;
            ALCcontext* own;
            ~Back() {
                if (own) alcMakeContextCurrent(context);
            }
        } back{before, own};
        for (int i = 0; i < 20; ++i) f();
        int n = 0;
        const auto start = Clock::now();
        Clock::time_point now;
        do {
            for (int i = 0; i < 50; ++i) f();
            n += 50;
            now = Clock::now();
        } while (now - start < std::chrono::milliseconds(50));
        return std::chrono::duration<double, std::micro>(now - start).count() / n;
    };
    for (const Pair& p : pairs) {
        std::vector<double> ratios, lib, al;
        for (int r = 0; r < rounds; ++r) {
            double a = 0, b = 0;
            if (r % 2) {
                b = time(p.openal, raw.context);
                a = time(p.library, nullptr);
            } else {
                a = time(p.library, nullptr);
                b = time(p.openal, raw.context);
            }
            lib.push_back(a);
            al.push_back(b);
            ratios.push_back(a / b);
        }
        const auto at = vxbench::quantile;
        const double median = at(ratios, 0.5), q1 = at(ratios, 0.25), q3 = at(ratios, 0.75);
        // Lower is better: met when even the upper quartile is within the goal.
        const std::string verdict = p.goal <= 0 ? "no goal set"
                                    : q3 <= p.goal ? "met"
                                    : q1 > p.goal  ? "missed"
                                                   : "within noise";
        vxbench::row(std::string(p.figure) + ", library time / plain OpenAL Soft time",
                     p.goal > 0 ? "<= " + vxbench::fixed(p.goal, 2) : std::string("-"),
                     vxbench::fixed(at(lib, 0.5), 2) + " vs " + vxbench::fixed(at(al, 0.5), 2) +
                         " us, middle half of " + std::to_string(rounds) + " rounds " + vxbench::fixed(q1, 3) + "-" +
                         vxbench::fixed(q3, 3),
                     vxbench::fixed(median, 3), verdict);
    }
    closeRaw(raw);
}

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) ns[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(Sound_MixOneSecond)
    ->Setup([](const benchmark::State&) { setUp(); })
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setUp();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    latencyRow();
    playCostRows();
    // 1 % of a core: 10 ms of mixing per second of audio, for 64 voices and so for fewer.
    const std::map<int, double> goalMs = {{1, 10.0}, {16, 10.0}, {64, 10.0}};
    for (const auto& [voices, goal] : goalMs) {
        const double ms = collector.ns["Sound_MixOneSecond/" + std::to_string(voices) + "/min_time:0.500"];
        vxbench::row("sound: mixing 1 s of audio, " + std::to_string(voices) + (voices == 1 ? " voice" : " voices"),
                     "<= " + vxbench::fixed(goal, 0) + " ms", vxbench::fixed(ms, 2) + " ms",
                     vxbench::fixed(ms / goal), ms > 0 && ms <= goal);
    }

    // A 10-minute stereo file played to its end as a stream.
    vxsoundtest::Tone ten;
    ten.seconds = 600;
    const std::string longFile = temp("ten-minutes.wav");
    vxsoundtest::writeTone(longFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, ten);
    vxsound::Engine* engine = vxsound::createLoopbackEngine(vxsound::kThreaded, kRate);
    const long rssBefore = rssKiB();
    long rssMost = rssBefore;
    std::size_t bytesMost = 0;
    vxsound::Sound* sound = engine->play2D(longFile.c_str(), vxsound::kHandBack);
    std::vector<float> block(2 * 4096);
    bool finished = false;
    for (long done = 0; done < 601L * kRate && sound; done += 4096) {
        vxsound::renderLoopback(engine, block.data(), 4096);
        if (done % (kRate * 10) < 4096) {
            bytesMost = std::max(bytesMost, vxsound::engineStats(engine).bufferBytes);
            rssMost = std::max(rssMost, rssKiB());
        }
        if ((finished = sound->isFinished())) break;
    }
    if (sound) sound->release();
    engine->release();
    const double wholeBytes = ten.seconds * kRate * 2 * 2;
    vxbench::row("sound: memory streaming a 10-minute file", "flat (<= 256 KiB)",
                 vxbench::fixed(bytesMost / 1024.0, 0) + " KiB in buffers (whole file " +
                     vxbench::fixed(wholeBytes / 1048576.0, 0) + " MiB), RSS +" +
                     std::to_string(rssMost - rssBefore) + " KiB" + (finished ? "" : ", DID NOT FINISH"),
                 vxbench::fixed(bytesMost / 262144.0), finished && bytesMost <= 256 * 1024);

    // A stream plays on a real-time output, refilled by the engine's thread,
    // while the client's thread opens and decodes whole a 10-minute MP3 and
    // the 10-minute WAV. The stream holds about 0.74 s queued.
    const std::string longMp3 = temp("ten-minutes.mp3");
    vxsoundtest::writeLongMp3(longMp3, 60);
    vxsoundtest::Tone streamTone;
    streamTone.seconds = 5;
    const std::string streamFile = temp("stream.wav");
    vxsoundtest::writeTone(streamFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, streamTone);
    engine = vxsound::createLoopbackEngine(vxsound::kThreaded, kRate);
    vxsound::Sound* stream =
        engine->play2D(streamFile.c_str(), vxsound::kLooped | vxsound::kHandBack, vxsound::StreamMode::Streamed);
    std::string decodeTimes;
    bool decoded = stream != nullptr;
    vxsoundtest::Rendered heard;
    {
        vxsoundtest::RealTimeOutput output(engine, kRate);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (const std::string* file : {&longMp3, &longFile}) {
            const auto start = std::chrono::steady_clock::now();
            vxsound::Sound* whole = engine->play2D(file->c_str(), vxsound::kStartPaused, vxsound::StreamMode::Whole);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            decoded = decoded && whole;
            if (whole) whole->release();
            decodeTimes += (decodeTimes.empty() ? "" : ", ") + vxbench::fixed(s, 2) + " s " +
                           (file == &longMp3 ? "MP3" : "WAV");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        heard = output.stop();
    }
    const std::size_t underruns = vxsound::engineStats(engine).underruns;
    const int gaps = heard.gaps(0, 0.5 / M_SQRT2 / 2, 0.05);
    if (stream) stream->release();
    engine->release();
    vxbench::row("sound: stream underruns while 10-minute files decode whole", "0",
                 std::to_string(underruns) + " underruns, " + std::to_string(gaps) +
                     " silent 10 ms windows in " + vxbench::fixed(double(heard.frames()) / kRate, 1) +
                     " s heard; decoded in " + decodeTimes + (decoded ? "" : ", A FILE DID NOT PLAY"),
                 "-", decoded && underruns == 0 && gaps == 0);
    std::remove(longFile.c_str());
    std::remove(longMp3.c_str());
    std::remove(streamFile.c_str());

    StopSoundEngine();
    std::remove(toneFile.c_str());
    std::remove(monoFile.c_str());
    rmdir(folder.c_str());
    return 0;
}
