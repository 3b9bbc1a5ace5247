// The sound engine on OpenAL Soft: one device and context per engine, one
// OpenAL source per playing sound, sources of decoded data kept per file name.
//
// Locking: everything an engine owns (its OpenAL objects, sources, sounds)
// is guarded by one recursive mutex in the engine's Core, taken by every call
// from the client's thread and by the stream thread alike. Sounds share the
// Core, so a sound the client still holds works (as finished) after its
// engine is gone.
#include "decoder.h"
#include "loopback.h"
#include "vxsound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vxsound {
namespace {

using detail::Decoder;

// Stands for a length or position that is not known; framesToMs keeps real results below it.
constexpr ik_u32 kUnknown = 0xFFFFFFFFu;
// Files decoding to more than this are streamed in ESM_AUTO_DETECT.
constexpr long long kStreamAboveBytes = 1 << 20;
// A streamed sound keeps this many buffers of this many frames queued.
constexpr int kStreamBuffers = 4;
// At 44100 Hz a full buffer lasts about 186 ms and four of them about 743 ms, so a stream outlives
// many missed rounds of the 10 ms service period.
constexpr long kStreamBufferFrames = 8192;
constexpr float kMaxDistance = 1e9f;
constexpr auto kStreamPeriod = std::chrono::milliseconds(10);

// ---- OpenAL entry points of extensions --------------------------------------

struct Extensions {
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
    PFNALCGETTHREADCONTEXTPROC getThreadContext = nullptr;
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpenDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isRenderFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

const Extensions& extensions() {
    static const Extensions ext = [] {
        Extensions e;
        if (alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) {
            e.setThreadContext =
                reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
            e.getThreadContext =
                reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
        }
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            e.loopbackOpenDevice =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            e.isRenderFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            e.renderSamples =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        }
        return e;
    }();
    return ext;
}

// ---- The state an engine shares with its sounds ------------------------------

struct Core {
    // Recursive because locked code comes back to it: finish() may release the last reference to a
    // SoundSource, whose destructor locks again, and serviceAll() may destroy a Sound, which does
    // the same.
    std::recursive_mutex lock;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Checked before OpenAL is touched. It turns true once the context exists and false just
    // before the context is destroyed, so objects that outlive the engine skip their OpenAL calls.
    bool alive = false;  // device and context open
    bool debug = false;  // ESEO_PRINT_DEBUG_INFO_TO_STDOUT
    bool directChannels = false;
    std::size_t buffers = 0;
    std::size_t bufferBytes = 0;

    // Why the last play call gave no sound; empty when it gave one.
    std::string playError;

    void report(const char* file, const std::string& reason) {
        // The reason is kept whether or not debug is on, since playError() hands it to the caller
        // later.
        playError = reason;
        if (!debug) return;
        std::printf("vxsound: cannot play \"%s\": %s\n", file, reason.c_str());
        std::fflush(stdout);
    }
};

// Makes the core's context current on this thread for the scope, and back.
class ContextScope {
public:
    explicit ContextScope(const Core& core) {
        if (!core.alive) return;
        const Extensions& ext = extensions();
        if (ext.setThreadContext) {
            previous_ = ext.getThreadContext();
            // Scopes nest, as when a source is destroyed inside finish(). The inner one finds the
            // context already current, leaves restore_ false and so does not take it away from the
            // outer one.
            if (previous_ != core.context) {
                ext.setThreadContext(core.context);
                restore_ = true;
            }
        } else {
            // Without the extension the context is current for the whole process; restore_ stays
            // false, so it remains current after the scope ends.
            alcMakeContextCurrent(core.context);
        }
    }
    ~ContextScope() {
        if (restore_) extensions().setThreadContext(previous_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* previous_ = nullptr;
    bool restore_ = false;
};

// The core's lock plus its context: the way into any OpenAL call.
struct Locked {
    explicit Locked(Core& core) : guard(core.lock), scope(core) {}
    // Must stay declared before scope: members are built in this order and destroyed in reverse,
    // so the context is switched after the lock is taken and put back before it is released.
    std::lock_guard<std::recursive_mutex> guard;
    ContextScope scope;
};

ALenum formatFor(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Fills (or first creates, when buffer is 0) an OpenAL buffer, keeping count.
ALuint fillBuffer(Core& core, ALuint buffer, int channels, const int16_t* data, long frames, int rate) {
    if (buffer == 0) {
        // Clears an error left by an earlier call, so that the check below sees the outcome of
        // alGenBuffers alone.
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++core.buffers;
    } else {
        ALint old = 0;
        alGetBufferi(buffer, AL_SIZE, &old);
        // The old size comes off here and the new one is added after the upload, both as OpenAL
        // reports them, so refilling a buffer does not count it twice.
        core.bufferBytes -= static_cast<std::size_t>(old);
    }
    // For example, 8192 stereo frames make 8192 * 2 * 2 = 32768 bytes.
    ALsizei bytes = static_cast<ALsizei>(frames * channels * sizeof(int16_t));
    alBufferData(buffer, formatFor(channels), data, bytes, rate);
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    core.bufferBytes += static_cast<std::size_t>(size);
    return buffer;
}

void deleteBuffer(Core& core, ALuint& buffer) {
    if (buffer == 0) return;
    // The size has to be asked for before the deletion, after which the name is no longer valid.
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alDeleteBuffers(1, &buffer);
    core.bufferBytes -= static_cast<std::size_t>(size);
    --core.buffers;
    // Clears the caller's variable through the reference, so a second call on it does nothing.
    buffer = 0;
}

// Channels a sound plays with: 3D sounds (and files of more than two
// channels) are mixed down to mono, since OpenAL places only mono sources.
int playChannels(int fileChannels, bool is3D) { return (is3D || fileChannels > 2) ? 1 : fileChannels; }

// Converts `frames` frames of `from` channels to `to` channels (same or mono).
const int16_t* convert(const int16_t* in, long frames, int from, int to, std::vector<int16_t>& scratch) {
    // No copy is made when the counts agree. The result then lives as long as the input, otherwise
    // until scratch is next changed.
    if (from == to) return in;
    scratch.resize(static_cast<std::size_t>(frames));
    for (long f = 0; f < frames; ++f) {
        // Summed in int since two samples can leave the 16-bit range: 30000 and 20000 give 50000,
        // and the average 25000 fits again.
        int sum = 0;
        for (int c = 0; c < from; ++c) sum += in[f * from + c];
        scratch[static_cast<std::size_t>(f)] = static_cast<int16_t>(sum / from);
    }
    return scratch.data();
}

ik_u32 framesToMs(long long frames, int rate) {
    if (frames < 0 || rate <= 0) return kUnknown;
    // Multiplied before dividing to keep the milliseconds: 66150 frames at 44100 Hz give 1500. The
    // 64-bit type leaves room for the product.
    long long ms = frames * 1000 / rate;
    // A length too great for the type is capped one below kUnknown, so that it is not mistaken for
    // an unknown one.
    return ms >= kUnknown ? kUnknown - 1 : static_cast<ik_u32>(ms);
}

// ---- Sound sources: what the engine knows and keeps of one file --------------

struct SoundSource {
    SoundSource(std::shared_ptr<Core> c, std::string n) : core(std::move(c)), name(std::move(n)) {}
    ~SoundSource() {
        // The last reference may go with a sound the client drops after the engine, so the
        // destructor takes the lock itself and touches no buffer once the device is closed.
        Locked locked(*core);
        if (!core->alive) return;
        if (monoBuffer == buffer) monoBuffer = 0;  // mono files use one buffer for both
        deleteBuffer(*core, buffer);
        deleteBuffer(*core, monoBuffer);
    }

    // Decodes the whole file once into buffers for 2D and for 3D playing.
    bool loadWhole(std::string& error) {
        // Later plays of the same file share the buffers made by the first, until the source is
        // removed from the engine.
        if (loaded) return true;
        auto decoder = detail::openDecoder(name, error);
        if (!decoder) return false;
        channels = decoder->channels();  // as the file is now
        rate = decoder->sampleRate();
        // OpenAL buffers hold at most 2 GiB.
        const long long most = (std::numeric_limits<ALsizei>::max() / 2) / channels;
        std::vector<int16_t> pcm;
        long long total = 0;
        const long chunk = 65536;
        for (;;) {
            // Room for a whole chunk is checked before it is read. For stereo, most is 536870911
            // frames, which make 2147483644 bytes and so still fit the ALsizei that fillBuffer
            // computes.
            if (total + chunk > most) {
                error = "it is too long to be decoded as a whole (play it streamed)";
                return false;
            }
            // Grows by one chunk past what is decoded, and the read appends there. A short read
            // leaves an unused tail, which is harmless because total, not the vector's size, goes
            // to fillBuffer.
            pcm.resize(static_cast<std::size_t>((total + chunk) * channels));
            long got = decoder->read(pcm.data() + total * channels, chunk);
            if (got <= 0) break;
            total += got;
        }
        if (total == 0) {
            error = "the file holds no audio that can be decoded";
            return false;
        }
        // Replaces the length the file declared, which may be unknown. Sounds are constructed
        // after loadWhole, so they take their play length from this count.
        frames = total;  // what was decoded is the length
        std::vector<int16_t> scratch;
        int flat = playChannels(channels, false);
        buffer = fillBuffer(*core, 0, flat, convert(pcm.data(), static_cast<long>(total), channels, flat, scratch),
                            static_cast<long>(total), rate);
        if (flat == 1) {
            monoBuffer = buffer;  // one buffer serves both
        } else {
            // Reached by stereo files alone, as mono files and those with more than two channels
            // have flat == 1. They keep a second, mixed buffer so that the same source can also be
            // played in 3D.
            monoBuffer = fillBuffer(*core, 0, 1, convert(pcm.data(), static_cast<long>(total), channels, 1, scratch),
                                    static_cast<long>(total), rate);
        }
        // Either both buffers are kept or neither. After a failure loaded stays false, so the next
        // play decodes the file again.
        if (!buffer || !monoBuffer) {
            error = "no memory for its decoded samples";
            if (monoBuffer == buffer) monoBuffer = 0;
            deleteBuffer(*core, buffer);
            deleteBuffer(*core, monoBuffer);
            return false;
        }
        loaded = true;
        return true;
    }
    ALuint bufferFor(bool is3D) const { return is3D ? monoBuffer : buffer; }

    std::shared_ptr<Core> core;
    std::string name;
    int channels = 0;
    int rate = 0;
    long long frames = -1;  // -1 unknown
    // Set by sourceFor from the declared length. It matters just when the caller names neither
    // streaming nor no streaming.
    bool large = false;     // auto-detect streams it
    bool loaded = false;
    ALuint buffer = 0;
    ALuint monoBuffer = 0;
};

// ---- Sounds -------------------------------------------------------------------

class Sound : public ISound {
public:
    Sound(std::shared_ptr<Core> core, std::shared_ptr<SoundSource> source, bool is3D, bool looped)
        : core_(std::move(core)), source_(std::move(source)), is3D_(is3D), looped_(looped) {
        // Read through source_, because the parameter has been moved from. These are the figures
        // of the shared source; start() replaces them for a stream, whose own decoder may see the
        // file differently.
        rate_ = source_->rate;
        channels_ = playChannels(source_->channels, is3D_);
        lengthMs_ = framesToMs(source_->frames, rate_);
    }
    ~Sound() override {
        Locked locked(*core_);
        // Does nothing for a sound that has already finished, and frees the voice of one that has
        // not.
        finish();
    }

    // Sets up the OpenAL source and starts it (unless paused). False when
    // there is no free voice or the stream gives nothing.
    bool start(std::unique_ptr<Decoder> stream, vec3df position, bool paused, std::string& error) {
        // Takes the decoder over; null means the sound plays the source's ready buffer. The caller
        // must hold the core's lock with its context current, since this method takes neither.
        stream_ = std::move(stream);
        if (stream_) {  // the file as this sound reads it
            rate_ = stream_->sampleRate();
            channels_ = playChannels(stream_->channels(), is3D_);
            lengthMs_ = framesToMs(stream_->frames(), rate_);
        }
        position_ = position;
        paused_ = paused;
        alGetError();
        alGenSources(1, &al_);
        // OpenAL gives out a limited number of sources, so failure here is an ordinary outcome.
        // al_ goes back to 0 so that finish() deletes no source.
        if (alGetError() != AL_NO_ERROR) {
            al_ = 0;
            finished_ = true;
            error = "no free voice to play it on";
            return false;
        }
        if (is3D_) {
            alSourcei(al_, AL_SOURCE_RELATIVE, AL_FALSE);
            // The world is left-handed and OpenAL right-handed, so (1, 2, 3) is passed as (1, 2,
            // -3).
            alSource3f(al_, AL_POSITION, position.X, position.Y, -position.Z);
            // Up to this distance the sound keeps its full level. Under the inverse model with
            // rolloff 1 and a minimum of 1, a sound 10 units away plays at 1 / (1 + 9) = 0.1.
            alSourcef(al_, AL_REFERENCE_DISTANCE, minDistance_);
            alSourcef(al_, AL_MAX_DISTANCE, kMaxDistance);
            alSourcef(al_, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // Relative to the listener at the origin and without rolloff, the sound keeps its
            // level and place however the listener moves.
            alSourcei(al_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(al_, AL_POSITION, 0, 0, 0);
            alSourcef(al_, AL_ROLLOFF_FACTOR, 0.0f);
            // Stereo files play their two channels straight to left and right.
            if (core_->directChannels) alSourcei(al_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
        if (stream_) {
            // A looping source would repeat its queue and never mark a buffer as processed,
            // leaving refill() nothing to reuse. Looped streams rewind the decoder instead.
            alSourcei(al_, AL_LOOPING, AL_FALSE);
            refill();
            // The first refill gave no buffer, so there is nothing to play; finish() returns the
            // voice at once.
            if (queue_.empty()) {
                finish();
                error = "the file holds no audio that can be decoded";
                return false;
            }
        } else {
            alSourcei(al_, AL_BUFFER, static_cast<ALint>(source_->bufferFor(is3D_)));
            alSourcei(al_, AL_LOOPING, looped_ ? AL_TRUE : AL_FALSE);
        }
        // A sound started paused stays in OpenAL's initial state. That is not AL_STOPPED, so
        // poll() and service() do not take it for finished, and setPaused(false) later plays it.
        if (!paused_) alSourcePlay(al_);
        return true;
    }

    // True when the sound has already finished, or its engine is gone (which
    // finishes it now).
    bool over() {
        if (finished_) return true;
        if (core_->alive) return false;
        finish();
        return true;
    }

    // Periodic work, under the lock: refills a stream, restarts one that ran
    // dry, notices the end. True once the sound is finished.
    bool service() {
        if (over()) return true;
        ALint state = AL_STOPPED;
        if (stream_) {
            // Refilling comes before the state is read: a stopped source has all its buffers
            // processed, so if the queue is still empty after this, the file has no more to give
            // and the sound is over.
            refill();
            alGetSourcei(al_, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                if (queue_.empty()) {
                    finish();
                } else if (!paused_) {
                    alSourcePlay(al_);  // ran dry before the refill came
                }
            }
        } else {
            // A looped buffer does not reach AL_STOPPED by itself, so such a sound lasts until
            // something finishes it.
            alGetSourcei(al_, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) finish();
        }
        return finished_;
    }

    // Notices the end without refilling: what every call on the sound does
    // first. True once the sound is finished.
    bool poll() {
        if (over()) return true;
        ALint state = AL_STOPPED;
        alGetSourcei(al_, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) return false;
        if (stream_) {
            // Stopped with buffers still to come has only run dry.
            ALint processed = 0;
            alGetSourcei(al_, AL_BUFFERS_PROCESSED, &processed);
            // A stream is over when the file has ended and every queued buffer has played. With
            // less than that it has merely run dry, and service() will start it again.
            if (!endOfFile_ || static_cast<std::size_t>(processed) < queue_.size()) return false;
        }
        finish();
        return true;
    }

    // Ends the playback and frees every OpenAL object and the source.
    void finish() {
        // finished_ alone is not enough to leave early: a start() that got no voice sets it while
        // source_ and stream_ are still held, and those must be released below.
        if (finished_ && al_ == 0 && !source_ && !stream_) return;
        finished_ = true;
        pausedByAll_ = false;
        if (core_->alive) {
            if (al_) {
                // The order matters: a playing source does not let go of its buffers, and OpenAL
                // refuses to delete a buffer still attached to a source. So the source is stopped,
                // emptied and deleted before the buffers go.
                alSourceStop(al_);
                alSourcei(al_, AL_BUFFER, 0);
                alDeleteSources(1, &al_);
            }
            for (auto& q : queue_) deleteBuffer(*core_, q.buffer);
            for (auto& b : spare_) deleteBuffer(*core_, b);
        }
        // Also done when the device is gone; the names mean nothing then and are merely forgotten.
        al_ = 0;
        queue_.clear();
        spare_.clear();
        stream_.reset();
        // If the engine no longer lists the source this may be the last reference, and its buffers
        // are deleted here.
        source_.reset();
    }

    // Null once the sound has finished, so removeSoundSource does not match such sounds.
    const SoundSource* source() const { return source_.get(); }
    std::size_t streamQueued() const {
        if (finished_ || !stream_) return 0;
        ALint processed = 0;
        alGetSourcei(al_, AL_BUFFERS_PROCESSED, &processed);
        // Counts what is still to be played: with four buffers queued and one processed it gives
        // 3, even though refill() has not yet taken the processed one off.
        return queue_.size() - std::min<std::size_t>(queue_.size(), static_cast<std::size_t>(processed));
    }
    bool pausePlaying() {  // for setAllSoundsPaused(true)
        // A sound the client paused itself is passed over and not marked, so resuming all sounds
        // later leaves it paused.
        if (finished_ || paused_) return false;
        setPaused(true);
        pausedByAll_ = true;
        return true;
    }
    void resumeIfPausedByAll() {
        if (!pausedByAll_) return;
        pausedByAll_ = false;
        setPaused(false);
    }

    // ---- ISound ----
    void stop() override {
        Locked locked(*core_);
        finish();
    }
    void setIsPaused(bool paused) override {
        Locked locked(*core_);
        // The client's own choice replaces the mark of setAllSoundsPaused, so a later resume of
        // all sounds does not undo a pause made here.
        pausedByAll_ = false;
        setPaused(paused);
    }
    bool isFinished() override {
        Locked locked(*core_);
        return poll();
    }
    ik_u32 getPlayLength() override {
        Locked locked(*core_);
        // The length is kept in the sound and so can still be asked for after finish() has
        // released the source.
        return lengthMs_;
    }
    ik_u32 getPlayPosition() override {
        Locked locked(*core_);
        if (poll()) return kUnknown;
        ALint offset = 0;
        alGetSourcei(al_, AL_SAMPLE_OFFSET, &offset);
        // AL_SAMPLE_OFFSET counts frames, not single samples, so the rate alone turns it into
        // time, for mono and stereo alike.
        if (!stream_) return framesToMs(offset, rate_);
        // Offsets of a queue count from the start of its first buffer.
        long long position = queue_.empty() ? decodePosition_ : queue_.front().start;
        long long rest = offset;
        // Walks the queue to the buffer holding the offset. With two buffers of 8192 frames
        // starting at 8192 and 16384, an offset of 10000 leaves 1808 in the second, so the
        // position is 18192, or 412 ms at 44100 Hz. Past the last buffer, its end is the answer.
        for (const auto& q : queue_) {
            if (rest < q.frames) {
                position = q.start + rest;
                break;
            }
            rest -= q.frames;
            position = q.start + q.frames;
        }
        return framesToMs(position, rate_);
    }
    bool setPlayPosition(ik_u32 ms) override {
        Locked locked(*core_);
        if (poll()) return false;
        // Widened first, because 100000 ms at 44100 Hz already makes a product beyond 32 bits. For
        // 2000 ms the result is frame 88200.
        long long frame = static_cast<long long>(ms) * rate_ / 1000;
        long long frames = stream_ ? stream_->frames() : source_->frames;
        // Refuses a place at or past a known end. With an unknown length of -1 the test is passed
        // over and the seek itself decides.
        if (frames >= 0 && frame >= frames) return false;
        if (!stream_) {
            alGetError();
            alSourcei(al_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
            return alGetError() == AL_NO_ERROR;
        }
        // Done before anything is thrown away, so when the decoder cannot seek, the queued sound
        // plays on undisturbed.
        if (!stream_->seek(frame)) return false;
        // Throw away what is queued and queue again from the new place.
        alSourceRewind(al_);
        // OpenAL accepts this just because the rewind has taken the source out of playing or
        // paused. It detaches the whole queue, played or not, and the buffers go to spare_ to be
        // filled again.
        alSourcei(al_, AL_BUFFER, 0);
        for (auto& q : queue_) spare_.push_back(q.buffer);
        queue_.clear();
        decodePosition_ = frame;
        // The decoder may have been at the end before the seek; without this refill() would read
        // nothing more.
        endOfFile_ = false;
        refill();
        // The rewind also stopped the playing, so it is started again here. A paused sound waits
        // at the new place until it is resumed.
        if (!paused_) alSourcePlay(al_);
        return true;
    }
    bool setPlaybackSpeed(ik_f32 speed) override {
        Locked locked(*core_);
        if (poll()) return false;
        alGetError();
        alSourcef(al_, AL_PITCH, speed);
        // A speed that OpenAL refuses is reported as false and leaves the old one in force.
        return alGetError() == AL_NO_ERROR;
    }
    void setVolume(ik_f32 volume) override {
        Locked locked(*core_);
        if (poll()) return;
        alSourcef(al_, AL_GAIN, volume);
    }
    void setMinDistance(ik_f32 min) override {
        Locked locked(*core_);
        if (poll()) return;
        minDistance_ = min;
        if (is3D_) alSourcef(al_, AL_REFERENCE_DISTANCE, min);
    }
    void setPosition(vec3df position) override {
        Locked locked(*core_);
        position_ = position;
        // A 2D sound must stay on the listener, so its OpenAL position is left alone.
        if (poll() || !is3D_) return;
        alSource3f(al_, AL_POSITION, position.X, position.Y, -position.Z);
    }

private:
    // Mirrors one entry of the OpenAL queue, oldest first. OpenAL does not know which part of the
    // file a buffer came from, and getPlayPosition needs it.
    struct Queued {
        ALuint buffer;
        long long start;  // frame of the file it begins with
        long frames;
    };

    void setPaused(bool paused) {
        // Asking for the state it is already in must do nothing: alSourcePlay on a playing source
        // would start it again from the beginning.
        if (poll() || paused == paused_) return;
        paused_ = paused;
        if (paused)
            alSourcePause(al_);
        else
            alSourcePlay(al_);
    }

    // Unqueues what has played and decodes into the free buffers. A looped
    // stream starts over at the end of the file; a buffer never spans it.
    void refill() {
        ALint processed = 0;
        alGetSourcei(al_, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL hands buffers back from the front of its queue, the same order as queue_, so
        // popping the front keeps the two in step.
        while (processed-- > 0 && !queue_.empty()) {
            ALuint b = 0;
            alSourceUnqueueBuffers(al_, 1, &b);
            queue_.pop_front();
            spare_.push_back(b);
        }
        const int fileChannels = stream_->channels();
        bool rewound = false;
        while (!endOfFile_ && queue_.size() < static_cast<std::size_t>(kStreamBuffers)) {
            // Sized by the file's channels, not by channels_, as the mix to mono comes after the
            // read.
            pcm_.resize(static_cast<std::size_t>(kStreamBufferFrames * fileChannels));
            long got = stream_->read(pcm_.data(), kStreamBufferFrames);
            if (got <= 0) {
                // The end: once more from the start when looped (unless the
                // file gave nothing right after a rewind).
                if (looped_ && !rewound && stream_->seek(0)) {
                    decodePosition_ = 0;
                    rewound = true;
                    continue;
                }
                endOfFile_ = true;
                break;
            }
            // Any data permits another rewind, so a short looped file can fill the queue in one
            // call: one of 3000 frames is read four times, into four buffers of 3000 frames.
            rewound = false;
            ALuint b = 0;
            // Used buffers are taken before new ones are made. With none spare b stays 0 and
            // fillBuffer creates one, so a stream soon settles on a fixed set.
            if (!spare_.empty()) {
                b = spare_.back();
                spare_.pop_back();
            }
            b = fillBuffer(*core_, b, channels_, convert(pcm_.data(), got, fileChannels, channels_, mix_), got, rate_);
            if (!b) {
                // Failing to get a buffer is treated as the end of the file: what is already
                // queued plays out, then the sound finishes.
                endOfFile_ = true;
                break;
            }
            alSourceQueueBuffers(al_, 1, &b);
            // Records where the buffer begins before decodePosition_ moves on by the frames really
            // read, which may be fewer than a full buffer.
            queue_.push_back({b, decodePosition_, got});
            decodePosition_ += got;
        }
    }

    std::shared_ptr<Core> core_;
    std::shared_ptr<SoundSource> source_;  // released when finished
    std::unique_ptr<Decoder> stream_;      // streamed sounds only
    bool is3D_;
    bool looped_;
    int rate_ = 0;
    int channels_ = 1;
    ik_u32 lengthMs_ = kUnknown;
    ALuint al_ = 0;
    bool paused_ = false;
    // Paused by setAllSoundsPaused and not by the client; such sounds alone are resumed by it.
    bool pausedByAll_ = false;
    bool finished_ = false;
    bool endOfFile_ = false;
    // The frame of the file that the next decoded buffer will begin with.
    long long decodePosition_ = 0;
    std::deque<Queued> queue_;
    // Buffers off the queue but still owned and counted, waiting for new data or for finish().
    std::vector<ALuint> spare_;
    // Working space for decoding and mixing, kept between refills so that each does not allocate
    // anew.
    std::vector<int16_t> pcm_, mix_;
    float minDistance_ = 1.0f;
    vec3df position_;
};

// ---- The engine -----------------------------------------------------------------

class Engine : public ISoundEngine {
public:
    Engine(int options, bool loopback) : core_(std::make_shared<Core>()), options_(options), loopback_(loopback) {
        core_->debug = (options & ESEO_PRINT_DEBUG_INFO_TO_STDOUT) != 0;
    }
    ~Engine() override {
        {
            // Held just for this block. Setting the flag under the lock keeps the thread from
            // missing it between its check and its wait, and the lock must be free again before
            // the join, since the thread needs it to wake and leave.
            std::lock_guard<std::recursive_mutex> guard(core_->lock);
            quitting_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
        Locked locked(*core_);
        for (Sound* s : active_) {
            // Finished explicitly, because a client may hold a reference of its own and drop()
            // would then leave the sound playing.
            s->finish();
            s->drop();
        }
        active_.clear();
        // Has to come while the core is alive: the destructors of the sources delete their buffers
        // just as long as the device is open.
        sources_.clear();
        if (core_->alive) {
            core_->alive = false;
            const Extensions& ext = extensions();
            // The context is taken off this thread and off the process before it is destroyed, as
            // a context in use must not be.
            if (ext.setThreadContext && ext.getThreadContext() == core_->context) ext.setThreadContext(nullptr);
            if (alcGetCurrentContext() == core_->context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(core_->context);
            alcCloseDevice(core_->device);
        }
    }

    // Takes over an open device: makes the context and starts the thread.
    bool open(ALCdevice* device, const ALCint* attributes) {
        core_->device = device;
        core_->context = alcCreateContext(device, attributes);
        if (!core_->context) {
            alcCloseDevice(device);
            // alive is still false here, so the destructor will not close the device a second
            // time; the caller need only drop the engine.
            core_->device = nullptr;
            return false;
        }
        // Locked makes the context current just when this is true, and the calls below need it
        // current.
        core_->alive = true;
        {
            Locked locked(*core_);
            alDistanceModel((options_ & ESEO_LINEAR_ROLLOFF) ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
            core_->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
        }
        if (options_ & ESEO_MULTI_THREADED) {
            try {
                // Started last, once the context and everything else the thread reads has been set
                // up.
                worker_ = std::thread([this] { streamThread(); });
            } catch (const std::system_error&) {
                // No thread to be had: update() refills the streams instead.
            }
        }
        return true;
    }

    bool render(float* out, int frames, bool refill) {
        if (!loopback_ || frames < 0) return false;
        Locked locked(*core_);
        if (!core_->alive) return false;
        // Keeps streams supplied before the samples are drawn. Without refill the caller hears
        // what is already queued and no more.
        if (refill) serviceAll();
        // Called without a check for null because loopback_ is set by createLoopbackEngine alone,
        // which has tested the pointer. The format is stereo float, so out needs room for 2 *
        // frames values.
        extensions().renderSamples(core_->device, out, frames);
        return true;
    }

    std::string playError() {
        Locked locked(*core_);
        return core_->playError;
    }

    EngineStats stats() {
        Locked locked(*core_);
        EngineStats s;
        s.sources = sources_.size();
        s.activeSounds = active_.size();
        s.buffers = core_->buffers;
        s.bufferBytes = core_->bufferBytes;
        for (Sound* sound : active_) s.streamQueued += sound->streamQueued();
        return s;
    }

    // ---- ISoundEngine ----
    void update() override {
        Locked locked(*core_);
        serviceAll();
    }
    void setSoundVolume(ik_f32 volume) override {
        Locked locked(*core_);
        if (core_->alive) alListenerf(AL_GAIN, volume);
    }
    void setAllSoundsPaused(bool paused) override {
        Locked locked(*core_);
        for (Sound* s : active_) {
            if (paused)
                s->pausePlaying();
            else
                s->resumeIfPausedByAll();
        }
    }
    void stopAllSounds() override {
        Locked locked(*core_);
        // Finishing leaves the sounds in active_, so the loop runs over an unchanged list;
        // serviceAll() then takes them out and drops them.
        for (Sound* s : active_) s->finish();
        serviceAll();
    }
    void setListenerPosition(const vec3df& pos, const vec3df& lookdir, const vec3df& velPerSecond,
                             const vec3df& upVector) override {
        Locked locked(*core_);
        if (!core_->alive) return;
        // Our world is left-handed, OpenAL's right-handed: z changes sign.
        alListener3f(AL_POSITION, pos.X, pos.Y, -pos.Z);
        alListener3f(AL_VELOCITY, velPerSecond.X, velPerSecond.Y, -velPerSecond.Z);
        // The looking direction comes first, then the upward one, as OpenAL expects. Looking along
        // (0, 0, 1) is passed as (0, 0, -1).
        const ALfloat orientation[6] = {lookdir.X, lookdir.Y, -lookdir.Z, upVector.X, upVector.Y, -upVector.Z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    ISound* play2D(const char* file, bool playLooped, bool startPaused, bool track, E_STREAM_MODE mode,
                   bool effects) override {
        return play(file, false, vec3df(), playLooped, startPaused, track, mode, effects);
    }
    ISound* play3D(const char* file, vec3df pos, bool playLooped, bool startPaused, bool track, E_STREAM_MODE mode,
                   bool effects) override {
        return play(file, true, pos, playLooped, startPaused, track, mode, effects);
    }
    void removeSoundSource(const char* name) override {
        if (!name) return;
        Locked locked(*core_);
        auto it = sources_.find(name);
        if (it == sources_.end()) return;
        for (Sound* s : active_)
            if (s->source() == it->second.get()) s->finish();
        // The sounds using the source have just let go of it, so this normally drops the last
        // reference and frees its buffers.
        sources_.erase(it);
        serviceAll();
    }
    void removeAllSoundSources() override {
        Locked locked(*core_);
        for (Sound* s : active_) s->finish();
        sources_.clear();
        serviceAll();
    }

private:
    ISound* play(const char* file, bool is3D, vec3df pos, bool looped, bool startPaused, bool track,
                 E_STREAM_MODE mode, bool effects) {
        if (!file) return nullptr;
        Locked locked(*core_);
        // Emptied at the start of each play, so an empty text afterwards tells of success even
        // when null was returned.
        core_->playError.clear();
        if (!core_->alive) {
            core_->playError = "the engine has no audio device any more";
            return nullptr;
        }
        try {
            return playLocked(file, is3D, pos, looped, startPaused, track, mode, effects);
        } catch (const std::bad_alloc&) {
            core_->report(file, "not enough memory to decode it");
            return nullptr;
        }
    }

    ISound* playLocked(const char* file, bool is3D, vec3df pos, bool looped, bool startPaused, bool track,
                       E_STREAM_MODE mode, bool effects) {
        serviceAll();  // frees finished sounds even when update() is never called
        std::string error;
        std::shared_ptr<SoundSource> source = sourceFor(file, error);
        if (!source) {
            core_->report(file, error);
            return nullptr;
        }
        // An explicit mode wins over the size: ESM_NO_STREAMING decodes even a large file whole,
        // and ESM_STREAMING streams even a small one.
        bool stream = mode == ESM_STREAMING || (mode != ESM_NO_STREAMING && source->large);
        std::unique_ptr<Decoder> decoder;
        if (stream) {
            // Each streamed sound gets a decoder of its own, since two sounds of one file read at
            // different places.
            decoder = detail::openDecoder(file, error);
            if (!decoder) {
                core_->report(file, error);
                return nullptr;
            }
        } else if (!source->loadWhole(error)) {
            core_->report(file, error);
            return nullptr;
        }
        auto* sound = new Sound(core_, source, is3D, looped);
        if (!sound->start(std::move(decoder), pos, startPaused, error)) {
            core_->report(file, error);
            // The sound never entered active_, so its one reference is given back here.
            sound->drop();
            return nullptr;
        }
        active_.push_back(sound);  // the engine's reference, given back when it finishes
        // Null at this point does not mean failure: the sound plays on, held by the engine alone,
        // and the caller gets no handle to it.
        if (!(track || startPaused || effects)) return nullptr;
        // A second reference, for the caller to drop; the engine gives back its own when the sound
        // finishes.
        sound->grab();
        return sound;
    }

    std::shared_ptr<SoundSource> sourceFor(const char* file, std::string& error) {
        auto it = sources_.find(file);
        if (it != sources_.end()) return it->second;
        // Opened to learn the format and length, then closed on return. A file that fails is not
        // remembered, so the next play tries it again.
        auto decoder = detail::openDecoder(file, error);
        if (!decoder) return nullptr;
        auto source = std::make_shared<SoundSource>(core_, file);
        source->channels = decoder->channels();
        source->rate = decoder->sampleRate();
        source->frames = decoder->frames();
        // An unknown length counts as large, as the decoded size cannot be foretold. Otherwise the
        // limit is 1048576 bytes: for 16-bit stereo 262144 frames, about 5.9 seconds at 44100 Hz.
        source->large = source->frames < 0 ||
                        source->frames * source->channels * static_cast<long long>(sizeof(int16_t)) > kStreamAboveBytes;
        sources_.emplace(file, source);
        return source;
    }

    // Under the lock: refill streams and give back finished sounds.
    void serviceAll() {
        // Finished sounds are collected apart because remove_if leaves the tail of active_
        // unspecified, so they could not be found there afterwards. They are dropped once the list
        // is consistent again.
        std::vector<Sound*> done;
        auto keep = std::remove_if(active_.begin(), active_.end(), [&](Sound* s) {
            if (!s->service()) return false;
            done.push_back(s);
            return true;
        });
        active_.erase(keep, active_.end());
        for (Sound* s : done) s->drop();
    }

    void streamThread() {
        std::unique_lock<std::recursive_mutex> guard(core_->lock);
        while (!quitting_) {
            // The wait gives up the lock, which lets the client's calls in, and takes it back
            // before returning. It must be held just once here, since the wait unlocks a recursive
            // mutex a single time.
            wake_.wait_for(guard, kStreamPeriod);
            if (quitting_) break;
            // Entered afresh on each round, after the wait, so this thread does not sit on the
            // context while it sleeps.
            ContextScope scope(*core_);
            serviceAll();
        }
    }

    std::shared_ptr<Core> core_;
    int options_;
    bool loopback_;
    std::map<std::string, std::shared_ptr<SoundSource>> sources_;
    // Holds one reference to each sound until serviceAll() finds it finished.
    std::vector<Sound*> active_;
    std::thread worker_;
    // The _any kind is needed because the lock is a recursive mutex, which std::condition_variable
    // does not accept.
    std::condition_variable_any wake_;
    bool quitting_ = false;
};

}  // namespace

ISoundEngine* createIrrKlangDevice(E_SOUND_OUTPUT_DRIVER driver, int options, const char* deviceID,
                                   const char* sdkVersion) {
    const bool debug = (options & ESEO_PRINT_DEBUG_INFO_TO_STDOUT) != 0;
    // A caller that passes no version skips this check; one that passes a different version gets
    // no engine.
    if (sdkVersion && std::strcmp(sdkVersion, VXSOUND_SDK_VERSION) != 0) {
        if (debug) std::printf("vxsound: built for version %s, not %s\n", VXSOUND_SDK_VERSION, sdkVersion);
        return nullptr;
    }
    if (driver != ESOD_AUTO_DETECT) return nullptr;
    // A null name asks OpenAL for the default device.
    ALCdevice* device = alcOpenDevice(deviceID);
    if (!device) {
        if (debug) {
            std::printf("vxsound: no audio output device could be opened\n");
            std::fflush(stdout);
        }
        return nullptr;
    }
    auto* engine = new Engine(options, false);
    if (!engine->open(device, nullptr)) {
        // open() has already closed the device when it fails, so dropping the engine is all that
        // remains.
        engine->drop();
        return nullptr;
    }
    return engine;
}

ISoundEngine* createLoopbackEngine(int options, int sampleRate) {
    const Extensions& ext = extensions();
    if (!ext.loopbackOpenDevice || !ext.renderSamples) return nullptr;
    ALCdevice* device = ext.loopbackOpenDevice(nullptr);
    if (!device) return nullptr;
    if (!ext.isRenderFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        // No engine owns the device yet, so it is closed here.
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning: no HRTF, no limiter, so levels follow the model.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    auto* engine = new Engine(options, true);
    if (!engine->open(device, attributes)) {
        engine->drop();
        return nullptr;
    }
    return engine;
}

bool renderLoopback(ISoundEngine* engine, float* out, int frames, bool refill) {
    // Gives null for a null pointer and for an engine of another class, and either makes the call
    // return false.
    auto* e = dynamic_cast<Engine*>(engine);
    return e && out && e->render(out, frames, refill);
}

EngineStats engineStats(ISoundEngine* engine) {
    auto* e = dynamic_cast<Engine*>(engine);
    // Without an engine of this class the caller gets default statistics.
    return e ? e->stats() : EngineStats{};
}

std::string playError(ISoundEngine* engine) {
    auto* e = dynamic_cast<Engine*>(engine);
    return e ? e->playError() : std::string();
}

}  // namespace vxsound
