// Internal to the library and its tests: an engine that renders into memory
// instead of an audio device, and a look at what an engine holds and why its
// last play call failed.
#pragma once

#include "vxsound.h"

#include <cstddef>
#include <string>

namespace vxsound {

// An engine on an OpenAL Soft loopback device producing interleaved stereo
// 32-bit float samples at sampleRate; 0 when loopback rendering is missing.
ISoundEngine* createLoopbackEngine(int options, int sampleRate = 44100);

// Renders the next `frames` stereo frames of an engine made by
// createLoopbackEngine into out (2 * frames floats). With refill, streams are
// refilled first, as they would be in time for a device's mixing thread;
// without it they have only what update() or the engine's thread queued.
// False for other engines.
bool renderLoopback(ISoundEngine* engine, float* out, int frames, bool refill = true);

struct EngineStats {
    std::size_t sources = 0;       // sound sources (file names) kept
    std::size_t activeSounds = 0;  // sounds the engine is playing or holds paused
    std::size_t buffers = 0;       // OpenAL buffers alive
    std::size_t bufferBytes = 0;   // bytes of sample data in them
    std::size_t streamQueued = 0;  // stream buffers queued and not yet played
};
EngineStats engineStats(ISoundEngine* engine);

// Why the engine's last play2D or play3D call gave no sound (the file cannot
// be opened or decoded, no voice is free, ...); empty when it played.
std::string playError(ISoundEngine* engine);

}  // namespace vxsound
