#include "sources.h"

#include "buffers.h"

#include <limits>

namespace vxsound::detail {
namespace {

// Files decoding to more than this are streamed in StreamMode::Auto.
constexpr long long kStreamAboveBytes = 1 << 20;
// The most samples (of all channels) a file decoded whole may have: 256 MB
// of 16-bit samples, 25 minutes of 44.1 kHz stereo. Longer files are played
// streamed; OpenAL's buffers would take up to 2 GB, but a game that asks for
// that much at once is better told.
constexpr long long kWholeMostSamples = 1LL << 27;

}  // namespace

bool decodeWhole(Decoder& decoder, DecodedFile& out, std::string& error, const std::function<void()>& eachBlock) {
    const int channels = decoder.channels();
    const long chunk = 65536;
    const long long most = kWholeMostSamples / channels;
    const auto tooLong = [&error] {
        error = "it is too long to be decoded as a whole (over 2^27 samples, 256 MB; play it streamed)";
        return false;
    };
    // A length the file claims is believed only as far as the limit: a
    // header claiming more is refused before anything is read.
    if (decoder.frames() > most) return tooLong();
    std::vector<int16_t> pcm;
    if (decoder.frames() > 0) pcm.reserve(static_cast<std::size_t>((decoder.frames() + chunk) * channels));
    long long total = 0;
    for (;;) {
        if (total > most) return tooLong();
        pcm.resize(static_cast<std::size_t>((total + chunk) * channels));
        long got = decoder.read(pcm.data() + total * channels, chunk);
        if (eachBlock) eachBlock();
        if (got <= 0) break;
        total += got;
    }
    if (total == 0) {
        error = "the file holds no audio that can be decoded";
        return false;
    }
    pcm.resize(static_cast<std::size_t>(total * channels));
    out.channels = channels;
    out.rate = decoder.sampleRate();
    out.frames = total;  // what was decoded is the length
    out.flatChannels = playChannels(channels, false);
    if (channels > 1) toChannels(pcm.data(), static_cast<long>(total), channels, 1, out.mono);
    if (out.flatChannels == channels) {
        out.flat = std::move(pcm);
    } else {
        out.flat = std::move(out.mono);  // more than two channels play as mono in 2D too
        out.mono.clear();
    }
    return true;
}

SoundSource::SoundSource(std::shared_ptr<Device> d, std::string n, const Decoder& format)
    : device(std::move(d)),
      name(std::move(n)),
      large(format.frames() < 0 ||
            format.frames() * format.channels() * static_cast<long long>(sizeof(int16_t)) > kStreamAboveBytes),
      channels(format.channels()),
      rate(format.sampleRate()),
      frames(format.frames()) {}

SoundSource::~SoundSource() {
    Locked locked(*device);
    if (!device->alive) return;
    if (monoBuffer == buffer) monoBuffer = 0;
    deleteBuffer(*device, buffer);
    deleteBuffer(*device, monoBuffer);
}

bool SoundSource::load(const DecodedFile& decoded, std::string& error) {
    const long frameCount = static_cast<long>(decoded.frames);
    buffer = fillBuffer(*device, 0, decoded.flatChannels, decoded.flat.data(), frameCount, decoded.rate);
    if (decoded.mono.empty()) {
        monoBuffer = buffer;  // one buffer serves both
    } else {
        monoBuffer = fillBuffer(*device, 0, 1, decoded.mono.data(), frameCount, decoded.rate);
    }
    if (!buffer || !monoBuffer) {
        error = "no memory for its decoded samples";
        if (monoBuffer == buffer) monoBuffer = 0;
        deleteBuffer(*device, buffer);
        deleteBuffer(*device, monoBuffer);
        return false;
    }
    channels = decoded.channels;
    rate = decoded.rate;
    frames = decoded.frames;
    loaded = true;
    return true;
}

std::shared_ptr<SoundSource> SourceCache::find(const char* name) const {
    auto it = sources_.find(name);
    return it == sources_.end() ? nullptr : it->second;
}

std::shared_ptr<SoundSource> SourceCache::keep(std::shared_ptr<SoundSource> source) {
    auto it = sources_.find(source->name);
    if (it != sources_.end()) return it->second;
    return sources_.emplace(source->name, source).first->second;
}

std::shared_ptr<SoundSource> SourceCache::take(const std::string& name) {
    auto it = sources_.find(name);
    if (it == sources_.end()) return nullptr;
    std::shared_ptr<SoundSource> source = std::move(it->second);
    sources_.erase(it);
    return source;
}

}  // namespace vxsound::detail
