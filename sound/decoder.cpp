#include "decoder.h"

#include "files.h"

#include <mpg123.h>
#include <sndfile.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <vector>

namespace vxsound::detail {
namespace {

class SndfileDecoder : public Decoder {
public:
    SndfileDecoder(SNDFILE* file, const SF_INFO& info) : file_(file) {
        channels_ = info.channels;
        sampleRate_ = info.samplerate;
        // Pipes and some containers give no length.
        frames_ = (info.seekable && info.frames > 0 && info.frames != SF_COUNT_MAX) ? info.frames : -1;
    }
    ~SndfileDecoder() override { sf_close(file_); }
    long read(int16_t* out, long frames) override {
        return static_cast<long>(sf_readf_short(file_, out, frames));
    }
    bool seek(long long frame) override { return sf_seek(file_, frame, SEEK_SET) == frame; }

private:
    SNDFILE* file_;
};

class Mpg123Decoder : public Decoder {
public:
    explicit Mpg123Decoder(mpg123_handle* handle) : handle_(handle) {}
    ~Mpg123Decoder() override {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
    bool open(const std::string& path, std::string& error) {
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // 16-bit output at the file's own rate and channel count.
        mpg123_format_none(handle_);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK) return fail(error);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return fail(error);
        mpg123_format_none(handle_);
        mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
        // Without a Xing/Info header only a scan of every frame gives the true length.
        if (mpg123_scan(handle_) != MPG123_OK) return fail(error);
        off_t length = mpg123_length(handle_);
        channels_ = channels;
        sampleRate_ = static_cast<int>(rate);
        frames_ = length > 0 ? static_cast<long long>(length) : -1;
        if (length == 0) {
            error = "the file holds no MPEG audio frames";
            return false;
        }
        return true;
    }
    long read(int16_t* out, long frames) override {
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        size_t want = static_cast<size_t>(frames) * channels_ * sizeof(int16_t), have = 0;
        while (have < want) {
            size_t done = 0;
            int rc = mpg123_read(handle_, bytes + have, want - have, &done);
            have += done;
            if (rc == MPG123_NEW_FORMAT) continue;
            if (rc != MPG123_OK) break;  // MPG123_DONE or a damaged stream: the end
            if (done == 0) break;
        }
        return static_cast<long>(have / (channels_ * sizeof(int16_t)));
    }
    bool seek(long long frame) override { return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) == frame; }

private:
    bool fail(std::string& error) {
        error = std::string("cannot decode it as MPEG audio: ") + mpg123_strerror(handle_);
        return false;
    }
    mpg123_handle* handle_;
};

bool looksLikeMpeg(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "mp3" || ext == "mp2" || ext == "mp1" || ext == "mpga";
}

std::unique_ptr<Decoder> openMpeg(const std::string& path, std::string& error) {
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int rc = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &rc);
    if (!handle) {
        error = mpg123_plain_strerror(rc);
        return nullptr;
    }
    auto decoder = std::make_unique<Mpg123Decoder>(handle);
    if (!decoder->open(path, error)) return nullptr;
    return decoder;
}

// Whether the decoders may open the name: a regular file, looked at without
// opening it, since opening a FIFO would wait for a writer, and a folder or a
// device never ends; an empty reason when it may.
std::string notPlayable(const std::string& path) {
    const vx::FileKind kind = vx::fileKind(path.c_str());
    switch (kind) {
        case vx::FileKind::Missing: return std::string("cannot open the file: ") + std::strerror(errno);
        case vx::FileKind::Regular: return "";
        case vx::FileKind::Folder: return "it is a folder, not a file";
        case vx::FileKind::Other: return "it is not a regular file";
        default: return std::string("it is not a regular file (") + vx::kindName(kind) + ")";
    }
}

// libvorbisfile reading an Ogg stream that starts at `base` in the file.
struct OggAt {
    FILE* file;
    long base;
};
size_t oggRead(void* out, size_t size, size_t count, void* at) {
    return std::fread(out, size, count, static_cast<OggAt*>(at)->file);
}
int oggSeek(void* at, ogg_int64_t offset, int whence) {
    auto* a = static_cast<OggAt*>(at);
    if (whence == SEEK_SET) offset += a->base;
    return std::fseek(a->file, static_cast<long>(offset), whence);
}
long oggTell(void* at) {
    auto* a = static_cast<OggAt*>(at);
    return std::ftell(a->file) - a->base;
}

// Whether the bytes at `offset` begin an Ogg page whose first packet is a
// Vorbis identification header.
bool vorbisPageAt(FILE* file, long offset) {
    unsigned char head[35] = {};
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(head, 1, sizeof head, file) == sizeof head &&
           std::memcmp(head, "OggS", 4) == 0 && std::memcmp(head + 28, "\x01vorbis", 7) == 0;
}

// libsndfile keeps the Vorbis decoder's state (about 6 KB) when it fails to
// open an Ogg Vorbis stream whose headers are cut off or damaged. Such a
// stream is found first through libvorbisfile, which reads the same headers
// and gives back all it took: an empty reason when the file holds no Ogg
// Vorbis stream where libsndfile would look for one, or its headers are
// whole. libsndfile looks at the file's start and, past ID3v2 tags (ten
// bytes "ID3", version, flags and a 28-bit size, a footer of ten more when
// the flags say so), at the first byte after them, however many there are:
// each such place is tried.
std::string vorbisHeadersDamaged(const std::string& path) {
    FILE* file = vx::openFile(path.c_str(), "rb");
    if (!file) return "";
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::vector<long> starts{0};
    for (long at = 0; starts.size() < 64;) {
        unsigned char tag[10] = {};
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(tag, 1, sizeof tag, file) != sizeof tag ||
            std::memcmp(tag, "ID3", 3) != 0)
            break;
        const long body = (tag[6] & 0x7fL) << 21 | (tag[7] & 0x7fL) << 14 | (tag[8] & 0x7fL) << 7 | (tag[9] & 0x7fL);
        const long past = at + 10 + body;
        if (past >= size) break;
        starts.push_back(past);
        if (tag[5] & 0x10) starts.push_back(past + 10);
        at = past;
    }
    std::string reason;
    for (long start : starts) {
        if (start >= size || !vorbisPageAt(file, start)) continue;
        std::fseek(file, start, SEEK_SET);
        OggAt at{file, start};
        const ov_callbacks callbacks{oggRead, oggSeek, nullptr, oggTell};
        OggVorbis_File stream;
        if (ov_test_callbacks(&at, &stream, nullptr, 0, callbacks) != 0) {
            reason = "cannot decode it: its Ogg Vorbis headers are cut off or damaged";
            break;
        }
        ov_clear(&stream);  // leaves the file open: the callbacks close nothing
    }
    std::fclose(file);
    return reason;
}

}  // namespace

std::unique_ptr<Decoder> openDecoder(const std::string& path, std::string& error) {
    error = notPlayable(path);
    if (error.empty()) error = vorbisHeadersDamaged(path);
    if (!error.empty()) return nullptr;
    // libsndfile reads the file through a descriptor of its own, opened
    // here, so that the name is taken as every other file name is.
    FILE* opened = vx::openFile(path.c_str(), "rb");
    if (!opened) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return nullptr;
    }
    SF_INFO info{};
    const int descriptor = dup(fileno(opened));
    std::fclose(opened);
    SNDFILE* file = descriptor < 0 ? nullptr : sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE);
    if (file && (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        // libsndfile estimates MPEG lengths from the first frame; libmpg123 scans.
        sf_close(file);
        return openMpeg(path, error);
    }
    if (!file) {
        error = std::string("cannot decode it: ") + sf_strerror(nullptr);
        if (looksLikeMpeg(path)) {
            std::string mpegError;
            if (auto decoder = openMpeg(path, mpegError)) return decoder;
            error = mpegError;  // named as MPEG audio: its decoder's reason says more
        }
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        error = "the file declares no channels or no sample rate";
        return nullptr;
    }
    auto decoder = std::make_unique<SndfileDecoder>(file, info);
    if (info.seekable && info.frames == 0) {
        error = "the file holds no audio";
        return nullptr;
    }
    return decoder;
}

}  // namespace vxsound::detail
