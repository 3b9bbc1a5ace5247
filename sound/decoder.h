// Reading audio files as interleaved 16-bit samples, whatever their format.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vxsound::detail {

class Decoder {
public:
    virtual ~Decoder() = default;
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames in the file; -1 when the file does not say.
    long long frames() const { return frames_; }
    // Reads up to `frames` frames of interleaved samples; fewer only at the end.
    virtual long read(int16_t* out, long frames) = 0;
    // Moves the read position to a frame; false (position unchanged) when it cannot.
    virtual bool seek(long long frame) = 0;

protected:
    int channels_ = 0;
    int sampleRate_ = 0;
    long long frames_ = -1;
};

// Opens a file for decoding: WAV, AIFF, FLAC, OGG Vorbis, Opus and the other
// formats of libsndfile, and MPEG audio (MP3) through libmpg123, whose length
// is found by scanning the whole file. On failure returns null and says why.
std::unique_ptr<Decoder> openDecoder(const std::string& path, std::string& error);

}  // namespace vxsound::detail
