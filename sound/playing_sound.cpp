#include "playing_sound.h"

#include "buffers.h"

namespace vxsound {

std::atomic<void (*)(void* memory, std::size_t size)> objectMemoryTaker{nullptr};

void* RefCounted::operator new(std::size_t size) { return ::operator new(size); }

void RefCounted::operator delete(void* memory, std::size_t size) {
    // A taker that is set gets the memory instead of the global delete, so releasing it is then
    // the taker's business.
    if (auto* take = objectMemoryTaker.load(std::memory_order_acquire))
        take(memory, size);
    else
        ::operator delete(memory);
}

}  // namespace vxsound

namespace vxsound::detail {
namespace {

// 3D sounds play at full volume up to this distance until told otherwise.
constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 1e9f;

}  // namespace

PlayingSound::PlayingSound(std::shared_ptr<Device> device, std::shared_ptr<SoundSource> source, bool is3D,
                           bool looped)
    : device_(std::move(device)), source_(std::move(source)), is3D_(is3D), looped_(looped) {
    rate_ = source_->rate;
    channels_ = playChannels(source_->channels, is3D_);
    length_ = framesToMillis(source_->frames, rate_);
}

PlayingSound::~PlayingSound() {
    Locked locked(*device_);
    finish();
}

bool PlayingSound::start(std::unique_ptr<Decoder> decoder, Vector3 position, bool paused, std::string& error) {
    if (decoder) {  // the file as this sound reads it
        rate_ = decoder->sampleRate();
        channels_ = playChannels(decoder->channels(), is3D_);
        length_ = framesToMillis(decoder->frames(), rate_);
        stream_ = std::make_unique<Stream>(*device_, std::move(decoder), channels_, looped_);
    }
    paused_ = paused;
    // A source that cannot be made leaves its name unwritten; 0 names none.
    al_ = 0;
    alGenSources(1, &al_);
    if (al_ == 0) {
        finished_ = true;
        error = "no free voice to play it on";
        return false;
    }
    // A new source is relative off, at the origin, not looping, with a
    // reference distance and a rolloff of 1: only what differs is set.
    static_assert(kMinDistance == 1.0f, "the reference distance a new source has");
    if (is3D_) {
        alSource3f(al_, AL_POSITION, position.x, position.y, -position.z);
        alSourcef(al_, AL_MAX_DISTANCE, kMaxDistance);
    } else if (channels_ > 1 && device_->directChannels) {
        // Stereo files play their two channels straight to left and right.
        alSourcei(al_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    } else {
        // At the listener: no distance to attenuate by, in the clamped
        // distance models the engine uses, and no direction.
        alSourcei(al_, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    if (stream_) {
        stream_->refill(al_);
        if (stream_->empty()) {
            finish();
            error = "the file holds no audio that can be decoded";
            return false;
        }
    } else {
        alSourcei(al_, AL_BUFFER, static_cast<ALint>(source_->bufferFor(is3D_)));
        if (looped_) alSourcei(al_, AL_LOOPING, AL_TRUE);
    }
    if (!paused_) alSourcePlay(al_);
    return true;
}

bool PlayingSound::over() {
    if (finished_) return true;
    if (device_->alive) return false;
    finish();
    return true;
}

bool PlayingSound::service() {
    if (over()) return true;
    ALint state = AL_STOPPED;
    if (stream_) {
        // Refilled before the state is read, so a source that ran dry has new buffers when it is
        // started again below.
        stream_->refill(al_);
        alGetSourcei(al_, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            if (stream_->empty()) {
                finish();
            } else if (!paused_) {
                ++device_->underruns;  // ran dry before the refill came
                alSourcePlay(al_);
            }
        }
    } else {
        alGetSourcei(al_, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) finish();
    }
    return finished_;
}

bool PlayingSound::poll() {
    if (over()) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(al_, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return false;
    // Stopped with buffers still to come has only run dry.
    if (stream_ && !stream_->drained(al_)) return false;
    // The engine still lists the sound; its next service() returns true at once and the engine
    // then lets go of it.
    finish();
    return true;
}

void PlayingSound::finish() {
    if (finished_ && al_ == 0 && !source_ && !stream_) return;
    finished_ = true;
    if (device_->alive) {
        // Deleting a source stops it and lets go of its buffers.
        if (al_) alDeleteSources(1, &al_);
        if (stream_) stream_->free();
    }
    al_ = 0;
    stream_.reset();
    source_.reset();
}

std::size_t PlayingSound::streamQueued() const { return finished_ || !stream_ ? 0 : stream_->pending(al_); }

void PlayingSound::stop() {
    Locked locked(*device_);
    finish();
}

void PlayingSound::setPaused(bool paused) {
    Locked locked(*device_);
    // A repeated call must stop here: alSourcePlay() on a source already playing starts it over
    // from the beginning.
    if (poll() || paused == paused_) return;
    paused_ = paused;
    if (paused)
        alSourcePause(al_);
    else
        alSourcePlay(al_);
}

bool PlayingSound::isFinished() {
    Locked locked(*device_);
    return poll();
}

Millis PlayingSound::length() {
    Locked locked(*device_);
    return length_;
}

Millis PlayingSound::offset() {
    Locked locked(*device_);
    if (poll()) return kUnknownMillis;
    if (stream_) {
        ALint offset = 0;
        alGetSourcei(al_, AL_SAMPLE_OFFSET, &offset);
        return framesToMillis(stream_->frameAt(offset), rate_);
    }
    // A source that has not played yet reads back 0 whatever offset it was
    // given; it starts at the one it was given.
    ALint state = AL_INITIAL, offset = 0;
    alGetSourcei(al_, AL_SOURCE_STATE, &state);
    if (state == AL_INITIAL) return framesToMillis(startFrame_, rate_);
    alGetSourcei(al_, AL_SAMPLE_OFFSET, &offset);
    return framesToMillis(offset, rate_);
}

bool PlayingSound::seek(Millis ms) {
    Locked locked(*device_);
    if (poll()) return false;
    // Widened before the multiplication: 90000 ms at 44100 Hz passes through 3969000000, too much
    // for a 32-bit int, to reach frame 3969000.
    long long frame = static_cast<long long>(ms) * rate_ / 1000;
    long long frames = stream_ ? stream_->frames() : source_->frames;
    // An unknown length (negative) skips this check and leaves the answer to the decoder. In a
    // file of 44100 frames at 44100 Hz, 999 ms gives frame 44055 and passes; 1000 ms gives 44100,
    // the end, and is refused.
    if (frames >= 0 && frame >= frames) return false;
    if (!stream_) {
        alGetError();
        alSourcei(al_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        if (alGetError() != AL_NO_ERROR) return false;
        startFrame_ = frame;
        return true;
    }
    if (!stream_->seek(al_, frame)) return false;
    // Stream::seek() leaves the source rewound, not playing. A paused one waits for
    // setPaused(false).
    if (!paused_) alSourcePlay(al_);
    return true;
}

bool PlayingSound::setSpeed(float speed) {
    // NaN is refused too.
    if (!(speed >= kSlowestSpeed && speed <= kFastestSpeed)) return false;
    Locked locked(*device_);
    if (poll()) return false;
    alGetError();
    alSourcef(al_, AL_PITCH, speed);
    return alGetError() == AL_NO_ERROR;
}

void PlayingSound::setVolume(float volume) {
    Locked locked(*device_);
    if (poll()) return;
    alSourcef(al_, AL_GAIN, volume);
}

void PlayingSound::setMinDistance(float distance) {
    Locked locked(*device_);
    if (poll()) return;
    if (is3D_) alSourcef(al_, AL_REFERENCE_DISTANCE, distance);
}

void PlayingSound::setPosition(Vector3 position) {
    Locked locked(*device_);
    if (poll() || !is3D_) return;
    alSource3f(al_, AL_POSITION, position.x, position.y, -position.z);
}

}  // namespace vxsound::detail
