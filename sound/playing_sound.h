// A playing sound: one OpenAL source playing a sound source's shared
// buffers, or a stream of its own.
#pragma once

#include "al_context.h"
#include "sources.h"
#include "stream.h"
#include "vxsound.h"

#include <memory>
#include <string>

namespace vxsound::detail {

class PlayingSound : public Sound {
public:
    PlayingSound(std::shared_ptr<Device> device, std::shared_ptr<SoundSource> source, bool is3D, bool looped);
    ~PlayingSound() override;

    // The rest is called under the device's lock.

    // Sets up the OpenAL source and starts it (unless paused); with a
    // decoder the sound streams from it. False when there is no free voice
    // or the stream gives nothing.
    bool start(std::unique_ptr<Decoder> stream, Vector3 position, bool paused, std::string& error);
    // Periodic work: refills a stream, restarts one that ran dry, notices
    // the end. True once the sound is finished.
    bool service();
    // Ends the playback and frees every OpenAL object and the source.
    void finish();
    const SoundSource* source() const { return source_.get(); }
    // Stream buffers queued and not yet played.
    std::size_t streamQueued() const;

    // Sound
    void stop() override;
    void setPaused(bool paused) override;
    bool isFinished() override;
    Millis length() override;
    Millis offset() override;
    bool seek(Millis offset) override;
    bool setSpeed(float speed) override;
    void setVolume(float volume) override;
    void setMinDistance(float distance) override;
    void setPosition(Vector3 position) override;

    // Under the lock: true when the sound has already finished, or its
    // engine is gone (which finishes it now). Asks OpenAL nothing.
    bool over();

private:
    // Notices the end without refilling: what every call on the sound does
    // first. True once the sound is finished.
    bool poll();

    std::shared_ptr<Device> device_;
    std::shared_ptr<SoundSource> source_;  // released when finished
    std::unique_ptr<Stream> stream_;       // streamed sounds only
    bool is3D_;
    bool looped_;
    int rate_ = 0;
    int channels_ = 1;
    Millis length_ = kUnknownMillis;
    ALuint al_ = 0;
    bool paused_ = false;
    bool finished_ = false;
    // Where a whole-file sound that has not played yet starts (its last seek).
    long long startFrame_ = 0;
};

}  // namespace vxsound::detail
