// Sound sources: what the engine knows and keeps of each file it has
// played, and the cache of them by file name.
#pragma once

#include "al_context.h"
#include "decoder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vxsound::detail {

// A whole file decoded into memory: its samples as 2D sounds play them (the
// file's channels, or mono for more than two) and as 3D sounds do (mono).
struct DecodedFile {
    int channels = 0;  // the file's
    int rate = 0;
    long long frames = 0;
    int flatChannels = 0;
    std::vector<int16_t> flat;
    std::vector<int16_t> mono;  // empty when flat is mono already
};

// Reads a decoder to its end, running eachBlock (when set) after every block
// read. False (saying why) when the file holds no audio or is too long to be
// held whole.
bool decodeWhole(Decoder& decoder, DecodedFile& out, std::string& error, const std::function<void()>& eachBlock);

struct SoundSource {
    // The format as a decoder opened on the file reports it.
    SoundSource(std::shared_ptr<Device> device, std::string name, const Decoder& format);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    // Under the device's lock: puts the decoded samples into the buffers
    // every sound of the file shares. False when OpenAL has no room for them.
    bool load(const DecodedFile& decoded, std::string& error);
    ALuint bufferFor(bool is3D) const { return is3D ? monoBuffer : buffer; }

    const std::shared_ptr<Device> device;
    const std::string name;
    // Streamed in StreamMode::Auto: large or of unknown length.
    const bool large;
    // The format; once loaded, the one of the decoded samples. Under the lock.
    int channels;
    int rate;
    long long frames;  // -1 unknown
    bool loaded = false;
    ALuint buffer = 0;
    ALuint monoBuffer = 0;  // the same as buffer for mono files
};

// The sources by file name.
class SourceCache {
public:
    std::shared_ptr<SoundSource> find(const char* name) const;
    // Keeps a source under its name and returns it, or the one already kept
    // under that name.
    std::shared_ptr<SoundSource> keep(std::shared_ptr<SoundSource> source);
    // Forgets the source of a name and hands it over (null when none).
    std::shared_ptr<SoundSource> take(const std::string& name);
    void clear() { sources_.clear(); }
    std::size_t size() const { return sources_.size(); }

private:
    // Looked up by the name as given, without a string made of it.
    std::map<std::string, std::shared_ptr<SoundSource>, std::less<>> sources_;
};

}  // namespace vxsound::detail
