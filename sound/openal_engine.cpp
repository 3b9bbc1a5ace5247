/*
 * Plays files as sounds on one shared OpenAL device, and keeps the decoded sources and the list of
 * active sounds. A play call finds or decodes the source, partly without the device's lock, then
 * startSound adds the sound to active_. Sounds are serviced, and dropped when done, by update(),
 * by the stream thread when there is one, and a few at a time by each play. A silent engine has a
 * second thread that renders the loopback device by the clock. The lists are touched under the
 * device's lock; the clock thread has a lock of its own.
 */
#include "openal_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <system_error>

namespace vxsound {
namespace detail {
namespace {

// How long the stream thread and the clock thread wait between rounds; at 44100 Hz about 441
// frames fall due in one period.
constexpr auto kStreamPeriod = std::chrono::milliseconds(10);

}  // namespace

OpenALEngine::OpenALEngine(unsigned options, bool loopback)
    : device_(std::make_shared<Device>()), options_(options), loopback_(loopback) {}

// The order matters. The clock thread mixes without the device's lock, so it must be gone before
// the device closes. The stream thread needs that lock to wake and see quitting_, so it is joined
// with the lock free; joining it under the lock would wait for ever. Sounds and sources are let go
// last, while the context is still open.
OpenALEngine::~OpenALEngine() {
    {
        std::lock_guard<std::mutex> guard(clockLock_);
        clockQuitting_ = true;
    }
    clockWake_.notify_all();
    if (clock_.joinable()) clock_.join();
    {
        std::lock_guard<std::recursive_mutex> guard(device_->lock);
        quitting_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    Locked locked(*device_);
    for (PlayingSound* s : active_) {
        s->finish();
        s->release();
    }
    active_.clear();
    sources_.clear();
    device_->close();
}

bool OpenALEngine::open(ALCdevice* device, const ALCint* attributes) {
    if (!device_->open(device, attributes)) return false;
    {
        Locked locked(*device_);
        alDistanceModel((options_ & kLinearRolloff) ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    }
    // Started last, when the context is open and set up, since the thread services sounds from its
    // first round on.
    if (options_ & kThreaded) {
        try {
            worker_ = std::thread([this] { streamThread(); });
        } catch (const std::system_error&) {
            // No thread to be had: update() refills the streams instead.
        }
    }
    return true;
}

bool OpenALEngine::render(float* out, int frames, bool refill) {
    if (!loopback_ || frames < 0 || !device_->alive) return false;
    if (refill) {
        Locked locked(*device_);
        serviceAll();
    }
    // Mixed without the engine's lock, as a device's own mixing thread does.
    extensions().renderSamples(device_->device, out, frames);
    return true;
}

bool OpenALEngine::startClock(int sampleRate) {
    if (!loopback_ || !device_->alive || sampleRate <= 0) return false;
    try {
        clock_ = std::thread([this, sampleRate] { clockThread(sampleRate); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Every period, the frames the steady clock says are due since the start,
// mixed in blocks and dropped. A thread held up longer than a device's
// buffer (50 ms) drops the time beyond it, as a device would play late: a
// sound never runs ahead of the clock.
void OpenALEngine::clockThread(int sampleRate) {
    constexpr int kBlockFrames = 1024;
    const long long buffered = sampleRate / 20;
    std::vector<float> block(2 * kBlockFrames);
    const auto start = std::chrono::steady_clock::now();
    long long mixed = 0;
    std::unique_lock<std::mutex> guard(clockLock_);
    while (!clockQuitting_) {
        clockWake_.wait_for(guard, kStreamPeriod);
        if (clockQuitting_) break;
        // Measured from the start, not added up from the waits, so late wakes and rounded frames
        // do not build up into drift. mixed counts dropped frames as well as rendered ones.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        long long due = static_cast<long long>(elapsed.count() * sampleRate) - mixed;
        // At 44100 Hz buffered is 2205 frames. After a delay of 200 ms, 8820 are due: mixed skips
        // 6615 and the other 2205 are rendered in blocks of 1024, 1024 and 157.
        if (due > buffered) {
            mixed += due - buffered;
            due = buffered;
        }
        while (due > 0) {
            const int frames = static_cast<int>(std::min<long long>(due, kBlockFrames));
            extensions().renderSamples(device_->device, block.data(), frames);
            mixed += frames;
            due -= frames;
        }
    }
}

EngineStats OpenALEngine::stats() {
    Locked locked(*device_);
    EngineStats s;
    s.sources = sources_.size();
    s.activeSounds = active_.size();
    s.buffers = device_->buffers;
    s.bufferBytes = device_->bufferBytes;
    s.underruns = device_->underruns;
    for (PlayingSound* sound : active_) s.streamQueued += sound->streamQueued();
    return s;
}

void OpenALEngine::update() {
    Locked locked(*device_);
    serviceAll();
}

void OpenALEngine::setMasterVolume(float volume) {
    Locked locked(*device_);
    if (device_->alive) alListenerf(AL_GAIN, volume);
}

void OpenALEngine::setAllPaused(bool paused) {
    Locked locked(*device_);
    for (PlayingSound* s : active_) s->setPaused(paused);
}

void OpenALEngine::stopAll() {
    Locked locked(*device_);
    // finish() leaves the sound in active_; the pass after the loop takes it out and gives up the
    // engine's reference.
    for (PlayingSound* s : active_) s->finish();
    serviceAll();
}

void OpenALEngine::setListener(Vector3 position, Vector3 look, Vector3 velocity, Vector3 up) {
    Locked locked(*device_);
    if (!device_->alive) return;
    // Our world is left-handed, OpenAL's right-handed: z changes sign.
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, -velocity.z);
    // OpenAL takes the look vector first, then the up vector, in one array of six.
    const ALfloat orientation[6] = {look.x, look.y, -look.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

Sound* OpenALEngine::play2D(const char* file, unsigned flags, StreamMode mode) {
    return play(file, false, Vector3{}, flags, mode);
}

Sound* OpenALEngine::play3D(const char* file, Vector3 position, unsigned flags, StreamMode mode) {
    return play(file, true, position, flags, mode);
}

void OpenALEngine::removeSource(const char* file) {
    if (!file) return;
    Locked locked(*device_);
    std::shared_ptr<SoundSource> source = sources_.take(file);
    if (!source) return;
    for (PlayingSound* s : active_)
        if (s->source() == source.get()) s->finish();
    serviceAll();
}

void OpenALEngine::removeAllSources() {
    Locked locked(*device_);
    for (PlayingSound* s : active_) s->finish();
    sources_.clear();
    serviceAll();
}

Sound* OpenALEngine::play(const char* file, bool is3D, Vector3 position, unsigned flags, StreamMode mode) {
    if (!file) return nullptr;
    playError_.clear();
    // Decoding a whole file can need a lot of memory; running out becomes an ordinary failed play
    // with a reason.
    try {
        return playFile(file, is3D, position, flags, mode);
    } catch (const std::bad_alloc&) {
        return fail(file, "not enough memory to decode it");
    }
}

// Opening a file (for an MP3 a scan of all of it) and decoding it whole are
// done without the lock, so that the stream thread goes on refilling the
// sounds that play meanwhile; the lock is taken to look up and keep the
// file's source and to hand the samples to OpenAL.
Sound* OpenALEngine::playFile(const char* file, bool is3D, Vector3 position, unsigned flags, StreamMode mode) {
    std::shared_ptr<SoundSource> source;
    bool loaded = false;
    {
        Locked locked(*device_);
        if (!device_->alive) return nullptr;
        serviceSome();
        source = sources_.find(file);
        // Noted under the lock, because the decision to decode is used after the lock is let go.
        loaded = source && source->loaded;
        // A file decoded before plays at once, under this one lock.
        if (loaded && !(mode == StreamMode::Streamed || (mode != StreamMode::Whole && source->large)))
            return startSound(file, std::move(source), nullptr, is3D, position, flags);
    }
    std::string error;
    std::unique_ptr<Decoder> decoder;  // opened once, for the format, a stream or the whole file
    if (!source) {
        decoder = openDecoder(file, error);
        if (!decoder) return fail(file, error);
        source = std::make_shared<SoundSource>(device_, file, *decoder);
    }
    // Streamed always streams and Whole never does; with any other mode the source's large flag
    // decides.
    const bool stream = mode == StreamMode::Streamed || (mode != StreamMode::Whole && source->large);
    DecodedFile decoded;
    if (stream || !loaded) {
        // A new source has left its decoder open for use here; a source found in the list has none
        // yet.
        if (!decoder) decoder = openDecoder(file, error);
        if (!decoder) return fail(file, error);
        if (!stream) {
            if (!decodeWhole(*decoder, decoded, error, decodeHook_)) return fail(file, error);
            // The samples are all in decoded now. The null decoder that reaches startSound means
            // the sound plays from its source, not as a stream.
            decoder.reset();
        }
    }

    // The device and the list may have changed while the lock was free, so both are looked at
    // again. If two calls decoded the same file at once, both go on with the source that was kept,
    // and the later one drops its samples when that source is already loaded.
    Locked locked(*device_);
    if (!device_->alive) return nullptr;
    source = sources_.keep(source);  // or the one another call kept meanwhile
    if (!stream && !source->loaded) {
        if (decoded.frames == 0) return fail(file, "its sound source was removed while it was opened");
        if (!source->load(decoded, error)) return fail(file, error);
    }
    return startSound(file, std::move(source), std::move(decoder), is3D, position, flags);
}

Sound* OpenALEngine::startSound(const char* file, std::shared_ptr<SoundSource> source,
                                std::unique_ptr<Decoder> decoder, bool is3D, Vector3 position, unsigned flags) {
    std::string error;
    // The new sound's first reference is the engine's: it is given up here if the start fails,
    // else when the sound leaves active_.
    auto* sound = new PlayingSound(device_, std::move(source), is3D, (flags & kLooped) != 0);
    if (!sound->start(std::move(decoder), position, (flags & kStartPaused) != 0, error)) {
        sound->release();
        return fail(file, error);
    }
    active_.push_back(sound);
    // Null comes back for a sound that plays, too, unless the caller asked for it or it starts
    // paused. A sound handed back carries a second reference, which the caller must release.
    if (!(flags & (kHandBack | kStartPaused))) return nullptr;
    sound->retain();
    return sound;
}

// Returns null so that a play can end with it directly.
Sound* OpenALEngine::fail(const char* file, const std::string& reason) {
    playError_ = reason;
    if (options_ & kReportFailures) {
        std::printf("vxsound: cannot play \"%s\": %s\n", file, reason.c_str());
        std::fflush(stdout);
    }
    return nullptr;
}

void OpenALEngine::serviceAll() {
    // Finished sounds are collected aside, since remove_if leaves nothing dependable behind the
    // kept ones, and released only when active_ no longer holds them: release may destroy a sound.
    std::vector<PlayingSound*> done;
    auto keep = std::remove_if(active_.begin(), active_.end(), [&](PlayingSound* s) {
        if (!s->service()) return false;
        done.push_back(s);
        return true;
    });
    active_.erase(keep, active_.end());
    for (PlayingSound* s : done) s->release();
}

// Keeps the cost of a play low: every sound is asked whether it is over, but at most two get a
// full service. With five lasting sounds, successive plays service 0 and 1, then 2 and 3, then 4
// and 0.
void OpenALEngine::serviceSome() {
    constexpr std::size_t kPolled = 2;
    const auto done = [](PlayingSound* s) { return s->over(); };
    auto keep = std::find_if(active_.begin(), active_.end(), done);
    if (keep != active_.end()) {
        // Closes the gaps in one pass and keeps the order. With A, x, B, y, where x and y are
        // over, keep starts at x's place, B moves there, and the last two places are erased.
        for (auto it = keep; it != active_.end(); ++it) {
            if (done(*it))
                (*it)->release();
            else
                *keep++ = *it;
        }
        active_.erase(keep, active_.end());
    }
    // A sweep through the sounds, a few a play, from where the last stopped.
    for (std::size_t n = 0; n < kPolled && !active_.empty(); ++n) {
        // Sounds also leave the list elsewhere, so the saved position may lie past the end.
        if (nextPolled_ >= active_.size()) nextPolled_ = 0;
        PlayingSound* s = active_[nextPolled_];
        if (!s->service()) {
            ++nextPolled_;
            continue;
        }
        // The next sound moves into this place, so nextPolled_ stays as it is; moving it on would
        // skip that sound.
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(nextPolled_));
        s->release();
    }
}

void OpenALEngine::streamThread() {
    std::unique_lock<std::recursive_mutex> guard(device_->lock);
    while (!quitting_) {
        // The wait lets go of the lock, which gives other threads their turn; the lock is held
        // again for the whole round that follows.
        wake_.wait_for(guard, kStreamPeriod);
        if (quitting_) break;
        // Made anew each round, so this thread's earlier context is back before the next wait.
        ContextScope scope(*device_);
        serviceAll();
    }
}

}  // namespace detail

Engine* createEngine(unsigned options, const char* device) {
    // The choice of backends has to come before the device is opened; when it refuses,
    // alcOpenDevice is not called at all.
    ALCdevice* output = detail::beforeDeviceOpens(detail::DeviceKind::Output) ? alcOpenDevice(device) : nullptr;
    if (!output) {
        if (options & kReportFailures) {
            std::printf("vxsound: no audio output device could be opened\n");
            std::fflush(stdout);
        }
        return nullptr;
    }
    auto* engine = new detail::OpenALEngine(options, false);
    if (!engine->open(output, nullptr)) {
        // The device is not closed here: Device::open has already closed it when the context could
        // not be made.
        engine->release();
        return nullptr;
    }
    return engine;
}

}  // namespace vxsound
