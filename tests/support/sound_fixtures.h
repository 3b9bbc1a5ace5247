// Sound test support: tone files written with libsndfile, and an engine
// rendering into memory through OpenAL Soft's loopback device.
#pragma once

#include "sound/loopback.h"
#include "sound/vxsound.h"

#include <cstddef>
#include <functional>
#include <string>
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

// Interleaved stereo float samples.
struct Rendered {
    std::vector<float> samples;
    int rate = 44100;
    std::size_t frames() const { return samples.size() / 2; }
    // Root mean square of one channel (0 left, 1 right) over [from, to) seconds.
    double rms(int channel, double from = 0, double to = 1e9) const;
    // The tone's frequency from the zero crossings of a channel over [from, to).
    double frequency(int channel, double from = 0, double to = 1e9) const;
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

}  // namespace vxsoundtest
