// Sound: latency from Play2DSound to the first rendered sample, mixing cost
// per second of audio for 1, 16 and 64 voices, the memory a 10-minute
// streamed file holds, and whether a playing stream runs dry while long files
// are decoded whole. Rendered through OpenAL Soft's loopback device.
#include "bench_rows.h"
#include "context.h"
#include "sound_fixtures.h"
#include "vornix.h"

#include <sndfile.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Frames of audio rendered after Play2DSound returned before its first sample
// is heard, over many plays of an already decoded file.
double latencyFrames = 0;
void Sound_Play2DToFirstSample(benchmark::State& s) {
    float block[2 * 64];
    long plays = 0, frames = 0;
    for (auto _ : s) {
        Play2DSound(toneFile.c_str(), 0, 0, 0, 2, 0);
        for (int b = 0; b < 100; ++b) {
            vxsound::renderLoopback(vx::context.SoundEngine, block, 64);
            int first = -1;
            for (int i = 0; i < 64 && first < 0; ++i)
                if (std::fabs(block[2 * i]) > 1e-6f) first = i;
            if (first >= 0) {
                frames += b * 64 + first - 1;  // a sine's first sample is 0
                break;
            }
        }
        ++plays;
        s.PauseTiming();
        StopAllSounds();
        s.ResumeTiming();
    }
    latencyFrames = static_cast<double>(frames) / static_cast<double>(plays);
    s.counters["frames_late"] = latencyFrames;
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

BENCHMARK(Sound_Play2DToFirstSample)->Setup([](const benchmark::State&) { setUp(); })->Unit(benchmark::kMicrosecond);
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

    const double playUs = collector.ns["Sound_Play2DToFirstSample"];
    const double latencyMs = latencyFrames * 1000 / kRate;
    vxbench::row("sound: Play2DSound to first rendered sample", "<= 25 ms",
                 vxbench::fixed(latencyMs, 2) + " ms (" + vxbench::fixed(latencyFrames, 1) + " frames), " +
                     vxbench::fixed(playUs, 1) + " us of CPU",
                 vxbench::fixed(latencyMs / 25.0), latencyMs <= 25.0);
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
