// Sound test support: tone files written with libsndfile, and an engine
// rendering into memory through OpenAL Soft's loopback device.
#pragma once

#include "sound/loopback.h"
#include "sound/vxsound.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vxsoundtest {

struct Tone {
    int channels = 2;
    int rate = 44100;
    double seconds = 1.0;
    double frequency = 441.0;
    float left = 0.5f;   // peak of the first channel
    float right = 0.5f;  // peak of the second
    // Further gain over time (seconds), e.g. to tell halves of a file apart.
    std::function<float(double)> envelope;
};

// Writes a sine tone in a libsndfile format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...).
bool writeTone(const std::string& path, int format, const Tone& tone);
// Removes the Xing/Info frame that names an MP3's length; true when there was one.
bool stripXingFrame(const std::string& path);
// A long MP3 of a tone made quickly: a 10-second piece encoded once and its
// frames written `repeats` times over.
bool writeLongMp3(const std::string& path, int repeats);

// Interleaved stereo float samples.
struct Rendered {
    std::vector<float> samples;
    int rate = 44100;
    std::size_t frames() const { return samples.size() / 2; }
    // Root mean square of one channel (0 left, 1 right) over [from, to) seconds.
    double rms(int channel, double from = 0, double to = 1e9) const;
    // The tone's frequency from the zero crossings of a channel over [from, to).
    double frequency(int channel, double from = 0, double to = 1e9) const;
    // Windows of 10 ms in [from, to) whose level in a channel is below `level`:
    // the gaps in a sound that should play throughout.
    int gaps(int channel, double level, double from = 0, double to = 1e9) const;
};

// An engine on a loopback device, given back at the end of the scope.
class Loopback {
public:
    explicit Loopback(unsigned options = 0, int rate = 44100);
    ~Loopback();
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;
    vxsound::Engine* operator->() const { return engine_; }
    vxsound::Engine* get() const { return engine_; }
    // Renders the next stretch of the mix in small blocks, as a device would.
    Rendered render(double seconds, bool refill = true);
    vxsound::EngineStats stats() const { return vxsound::engineStats(engine_); }
    // Gives the engine away (to vx::context, for instance); no longer dropped here.
    vxsound::Engine* release();

private:
    vxsound::Engine* engine_;
    int rate_;
};

// Renders through any loopback engine.
Rendered renderEngine(vxsound::Engine* engine, double seconds, int rate = 44100, bool refill = true);

// Renders a loopback engine as a device's mixing thread does: on a thread of
// its own, in real time, in 10 ms blocks, never refilling streams (the
// engine's own thread has to keep them fed).
class RealTimeOutput {
public:
    explicit RealTimeOutput(vxsound::Engine* engine, int rate = 44100);
    ~RealTimeOutput();
    RealTimeOutput(const RealTimeOutput&) = delete;
    RealTimeOutput& operator=(const RealTimeOutput&) = delete;
    // Ends the rendering and hands over all that was rendered.
    Rendered stop();
    // When each 10 ms block was rendered (read after stop()).
    const std::vector<std::chrono::steady_clock::time_point>& blockTimes() const { return times_; }

private:
    vxsound::Engine* engine_;
    Rendered rendered_;
    std::vector<std::chrono::steady_clock::time_point> times_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

}  // namespace vxsoundtest
