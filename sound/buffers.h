// OpenAL buffers and the 16-bit samples that go into them.
#pragma once

#include "al_context.h"
#include "vxsound.h"

#include <cstdint>
#include <vector>

namespace vxsound::detail {

// Fills (or first creates, when buffer is 0) an OpenAL buffer, keeping the
// device's count. Returns the buffer, or 0 when none could be made.
ALuint fillBuffer(Device& device, ALuint buffer, int channels, const int16_t* data, long frames, int rate);
// Deletes a buffer (if any) and sets it to 0.
void deleteBuffer(Device& device, ALuint& buffer);

// Channels a sound plays with: 3D sounds (and files of more than two
// channels) are mixed down to mono, since OpenAL places only mono sources.
int playChannels(int fileChannels, bool is3D);

// `frames` frames of `from` channels as `to` channels (the same, or mono):
// `in` itself when they agree, else the mix written to scratch.
const int16_t* toChannels(const int16_t* in, long frames, int from, int to, std::vector<int16_t>& scratch);

// Frames at a rate as milliseconds; kUnknownMillis for an unknown count.
Millis framesToMillis(long long frames, int rate);

}  // namespace vxsound::detail
