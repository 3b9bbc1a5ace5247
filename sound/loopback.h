// For tests and benchmarks only: an engine that renders into memory
// instead of an audio device, and a look at what an engine holds.
#pragma once

#include "vxsound.h"

#include <cstddef>
#include <functional>

namespace vxsound {

// An engine on an OpenAL Soft loopback device producing interleaved stereo
// 32-bit float samples at sampleRate; null when loopback rendering is missing.
Engine* createLoopbackEngine(unsigned options, int sampleRate = 44100);

// Renders the next `frames` stereo frames of an engine made by
// createLoopbackEngine into out (2 * frames floats). With refill, streams are
// refilled first, as they would be in time for a device's mixing thread;
// without it they have only what update() or the engine's thread queued, and
// the engine's lock is not taken: a thread can render as a device's mixer
// does while the engine works. False for other engines.
bool renderLoopback(Engine* engine, float* out, int frames, bool refill = true);

struct EngineStats {
    std::size_t sources = 0;       // sound sources (file names) kept
    std::size_t activeSounds = 0;  // sounds the engine is playing or holds paused
    std::size_t buffers = 0;       // OpenAL buffers alive
    std::size_t bufferBytes = 0;   // bytes of sample data in them
    std::size_t streamQueued = 0;  // stream buffers queued and not yet played
    std::size_t underruns = 0;     // times a stream ran dry before it was refilled
};
EngineStats engineStats(Engine* engine);

// Runs `hook` for every block that a play call of the engine decodes of a
// file played whole, on that call's thread, as a slow decode would take its
// time there. An empty hook removes it.
void setDecodeHook(Engine* engine, std::function<void()> hook);

}  // namespace vxsound
