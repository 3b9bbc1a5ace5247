/*
 * Makes the sound files the tests play and measures what an engine renders from them. Tones are
 * encoded through libsndfile, and long MP3s are built by repeating one encoded piece without its
 * tag frame. Output is pulled from a loopback engine, either as fast as it renders or by a thread
 * at the pace of a device, and collected as interleaved stereo in a Rendered. Its measurements
 * work on a time range in seconds, which span turns into frames.
 */
#include "sound_fixtures.h"

#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vxsoundtest {

// Writes the tone in blocks of up to 4096 frames. The phase comes from the frame's index in the
// whole file, so the wave runs on unbroken from block to block. Channel 0 takes the left gain and
// any other channel the right one.
bool writeTone(const std::string& path, int format, const Tone& tone) {
    SF_INFO info{};
    info.channels = tone.channels;
    info.samplerate = tone.rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // Rounded: with x87's wider intermediates (i686) 0.6 s * 44100 is
    // 26459.99..., which a cut would make a frame short.
    const long frames = std::lround(tone.seconds * tone.rate);
    const double step = 2.0 * M_PI * tone.frequency / tone.rate;
    std::vector<float> block;
    const long chunk = 4096;
    for (long start = 0; start < frames; start += chunk) {
        long n = std::min(chunk, frames - start);
        block.assign(static_cast<std::size_t>(n * tone.channels), 0.0f);
        for (long i = 0; i < n; ++i) {
            long f = start + i;
            double t = static_cast<double>(f) / tone.rate;
            float gain = tone.envelope ? tone.envelope(t) : 1.0f;
            float s = static_cast<float>(std::sin(step * static_cast<double>(f))) * gain;
            for (int c = 0; c < tone.channels; ++c)
                block[static_cast<std::size_t>(i * tone.channels + c)] = s * (c == 0 ? tone.left : tone.right);
        }
        sf_writef_float(file, block.data(), n);
    }
    // Closing can still write data, so its result decides success.
    return sf_close(file) == 0;
}

namespace {
// Bytes of the MPEG-1/2 layer III frame whose 4-byte header starts at h.
long mpegFrameBytes(const unsigned char* h) {
    static const int kbps[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    // Zero means that no usable header starts here; the caller then tries the next byte.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
    int version = (h[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    if (version == 1 || ((h[1] >> 1) & 3) != 1) return 0;
    int bitrate = kbps[version == 3 ? 0 : 1][h[2] >> 4];
    int rateIndex = (h[2] >> 2) & 3;
    // Must come before the lookup below: rates has no entry 3, and a zero bitrate gives no frame
    // length.
    if (!bitrate || rateIndex == 3) return 0;
    int rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    int padding = (h[2] >> 1) & 1;
    // MPEG-1 at 128 kbit/s and 44100 Hz: 144000 * 128 / 44100 is 417 after the cut, or 418 with
    // the padding byte.
    return (version == 3 ? 144000L : 72000L) * bitrate / rate + padding;
}
}  // namespace

// Cuts the first MPEG frame out of the file if it holds a Xing or Info tag. Otherwise returns
// false with the file unchanged, as nothing is written before the tag is found.
bool stripXingFrame(const std::string& path) {
    std::vector<unsigned char> bytes;
    {
        // The scope closes the input before the same path is opened for truncation.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = 0;
    // An ID3v2 size has seven bits per byte and leaves out the 10-byte header: size bytes 0, 0, 2,
    // 1 mean 257, so the search starts at 267.
    if (bytes.size() > 10 && std::memcmp(bytes.data(), "ID3", 3) == 0)
        at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F));
    while (at + 4 < bytes.size() && !mpegFrameBytes(&bytes[at])) ++at;
    // Also catches an ID3 size that points past the end of the file.
    if (at + 4 >= bytes.size()) return false;
    long size = mpegFrameBytes(&bytes[at]);
    if (at + static_cast<std::size_t>(size) > bytes.size()) return false;
    auto frameBegin = bytes.begin() + static_cast<long>(at), frameEnd = frameBegin + size;
    static const char* tags[] = {"Xing", "Info"};
    bool tagged = false;
    for (const char* tag : tags)
        if (std::search(frameBegin, frameEnd, tag, tag + 4) != frameEnd) tagged = true;
    if (!tagged) return false;
    bytes.erase(frameBegin, frameEnd);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Encodes ten seconds once and writes those bytes repeats times, so 360 repeats give about an hour
// without encoding an hour. The tag frame goes first, since it describes a single piece and would
// otherwise recur in every copy.
bool writeLongMp3(const std::string& path, int repeats) {
    const std::string piece = path + ".piece.mp3";
    Tone tone;
    tone.seconds = 10.0;
    bool made = writeTone(piece, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, tone) && stripXingFrame(piece);
    std::string frames;
    if (made) {
        std::ifstream in(piece, std::ios::binary);
        frames.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Runs after a failure too, so the temporary piece does not stay behind.
    std::remove(piece.c_str());
    if (!made || frames.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < repeats; ++i) out.write(frames.data(), static_cast<std::streamsize>(frames.size()));
    return static_cast<bool>(out);
}

namespace {
// Turns seconds into a half-open frame range, clamped to what was rendered. Negative values are
// raised to 0 before the cast, because converting them to an unsigned type is undefined.
std::pair<std::size_t, std::size_t> span(const Rendered& r, double from, double to) {
    auto clampFrame = [&](double s) {
        double f = s * r.rate;
        if (f < 0) f = 0;
        return std::min(r.frames(), static_cast<std::size_t>(f));
    };
    return {clampFrame(from), clampFrame(to)};
}
}  // namespace

// Samples are interleaved in pairs, so channel must be 0 or 1. An empty range gives 0.
double Rendered::rms(int channel, double from, double to) const {
    auto [a, b] = span(*this, from, to);
    if (b <= a) return 0;
    double sum = 0;
    for (std::size_t f = a; f < b; ++f) {
        double s = samples[f * 2 + static_cast<std::size_t>(channel)];
        sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(b - a));
}

// A sine changes sign twice per cycle: 880 changes in one second give 440 Hz. Zero counts as
// positive, so pure silence gives 0.
double Rendered::frequency(int channel, double from, double to) const {
    auto [a, b] = span(*this, from, to);
    if (b <= a + 1) return 0;
    int crossings = 0;
    for (std::size_t f = a + 1; f < b; ++f) {
        float p = samples[(f - 1) * 2 + static_cast<std::size_t>(channel)];
        float q = samples[f * 2 + static_cast<std::size_t>(channel)];
        if ((p < 0) != (q < 0)) ++crossings;
    }
    return crossings / 2.0 / (static_cast<double>(b - a) / rate);
}

// Counts the 10 ms windows quieter than level; a shorter remainder at the end is ignored. The 1e-9
// keeps rounding in the repeated additions from losing the last full window.
int Rendered::gaps(int channel, double level, double from, double to) const {
    const double end = std::min(to, static_cast<double>(frames()) / rate);
    int count = 0;
    for (double at = from; at + 0.01 <= end + 1e-9; at += 0.01)
        if (rms(channel, at, at + 0.01) < level) ++count;
    return count;
}

Loopback::Loopback(unsigned options, int rate)
    : engine_(vxsound::createLoopbackEngine(options, rate)), rate_(rate) {}

Loopback::~Loopback() {
    if (engine_) engine_->release();
}

// Passes the engine's reference to the caller; the destructor then finds null and gives nothing
// back.
vxsound::Engine* Loopback::release() {
    auto* e = engine_;
    engine_ = nullptr;
    return e;
}

Rendered Loopback::render(double seconds, bool refill) { return renderEngine(engine_, seconds, rate_, refill); }

// One second at 44100 Hz takes 86 blocks of 512 frames and one of 68. If rendering fails, the
// result keeps its full length and the rest stays zero.
Rendered renderEngine(vxsound::Engine* engine, double seconds, int rate, bool refill) {
    Rendered r;
    r.rate = rate;
    const int total = static_cast<int>(std::lround(seconds * rate));
    r.samples.resize(static_cast<std::size_t>(total) * 2);
    const int block = 512;
    for (int done = 0; done < total; done += block) {
        int n = std::min(block, total - done);
        if (!vxsound::renderLoopback(engine, r.samples.data() + static_cast<std::size_t>(done) * 2, n, refill))
            break;
    }
    return r;
}

// The thread uses the engine through a plain pointer and no reference is taken here, so the engine
// must live until stop() has returned.
RealTimeOutput::RealTimeOutput(vxsound::Engine* engine, int rate) : engine_(engine) {
    rendered_.rate = rate;
    thread_ = std::thread([this] {
        const int block = rendered_.rate / 100;
        auto next = std::chrono::steady_clock::now();
        while (running_.load()) {
            // Kept as an index, because the resize may move the samples.
            std::size_t at = rendered_.samples.size();
            rendered_.samples.resize(at + static_cast<std::size_t>(block) * 2);
            times_.push_back(std::chrono::steady_clock::now());
            if (!vxsound::renderLoopback(engine_, rendered_.samples.data() + at, block, false)) break;
            // Counted from the previous deadline rather than from now, so one late wake-up does
            // not delay all later blocks.
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
}

RealTimeOutput::~RealTimeOutput() { stop(); }

// The thread appends to rendered_ without a lock, so the join has to come before the copy. A
// second call, such as the destructor's, finds nothing to join.
Rendered RealTimeOutput::stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    return rendered_;
}

}  // namespace vxsoundtest
