/*
 * Fills and deletes OpenAL buffers while keeping the device's buffer and byte counts in step, and
 * prepares samples for them. Callers pick the channel count with playChannels, mix through
 * toChannels and hand the result to fillBuffer. The OpenAL calls need the device's context
 * current, which is the caller's part.
 */
#include "buffers.h"

namespace vxsound::detail {
namespace {

ALenum formatFor(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

std::size_t bufferSize(ALuint buffer) {
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    return static_cast<std::size_t>(size);
}

}  // namespace

ALuint fillBuffer(Device& device, ALuint buffer, int channels, const int16_t* data, long frames, int rate) {
    if (buffer == 0) {
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++device.buffers;
    } else {
        // The old size comes off before new data replaces it, so bufferBytes counts a refilled
        // buffer once.
        device.bufferBytes -= bufferSize(buffer);
    }
    ALsizei bytes = static_cast<ALsizei>(frames * channels * sizeof(int16_t));
    alBufferData(buffer, formatFor(channels), data, bytes, rate);
    device.bufferBytes += bufferSize(buffer);
    return buffer;
}

void deleteBuffer(Device& device, ALuint& buffer) {
    if (buffer == 0) return;
    device.bufferBytes -= bufferSize(buffer);
    alDeleteBuffers(1, &buffer);
    --device.buffers;
    buffer = 0;
}

int playChannels(int fileChannels, bool is3D) { return (is3D || fileChannels > 2) ? 1 : fileChannels; }

const int16_t* toChannels(const int16_t* in, long frames, int from, int to, std::vector<int16_t>& scratch) {
    if (from == to) return in;
    scratch.resize(static_cast<std::size_t>(frames));
    for (long f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < from; ++c) sum += in[f * from + c];
        // Averaged in int: 30000 and 20000 sum to 50000, beyond 16 bits, and give 25000.
        scratch[static_cast<std::size_t>(f)] = static_cast<int16_t>(sum / from);
    }
    return scratch.data();
}

Millis framesToMillis(long long frames, int rate) {
    if (frames < 0 || rate <= 0) return kUnknownMillis;
    long long ms = frames * 1000 / rate;
    // A known length is capped one below the mark for unknown.
    return ms >= kUnknownMillis ? kUnknownMillis - 1 : static_cast<Millis>(ms);
}

}  // namespace vxsound::detail
