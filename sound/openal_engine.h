// The engine: one OpenAL device and context, the sounds it plays, the
// sources it keeps per file, and the thread that refills streams.
#pragma once

#include "al_context.h"
#include "loopback.h"
#include "playing_sound.h"
#include "sources.h"
#include "vxsound.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vxsound::detail {

class OpenALEngine : public Engine {
public:
    // loopback: the device renders only when asked (renderLoopback).
    OpenALEngine(unsigned options, bool loopback);
    ~OpenALEngine() override;

    // Takes over an open device: makes the context and starts the thread.
    bool open(ALCdevice* device, const ALCint* attributes);

    // Mixes the output on a thread of its own at sampleRate frames a second
    // of the steady clock, and drops it: a loopback device played in real
    // time. Before any sound plays.
    bool startClock(int sampleRate);

    // For the test hooks of loopback.h.
    bool render(float* out, int frames, bool refill);
    EngineStats stats();
    void setDecodeHook(std::function<void()> hook) { decodeHook_ = std::move(hook); }

    // Engine
    void update() override;
    void setMasterVolume(float volume) override;
    void setAllPaused(bool paused) override;
    void stopAll() override;
    void setListener(Vector3 position, Vector3 look, Vector3 velocityPerSecond, Vector3 up) override;
    Sound* play2D(const char* file, unsigned flags, StreamMode mode) override;
    Sound* play3D(const char* file, Vector3 position, unsigned flags, StreamMode mode) override;
    void removeSource(const char* file) override;
    void removeAllSources() override;
    const char* playError() const override { return playError_.c_str(); }

private:
    Sound* play(const char* file, bool is3D, Vector3 position, unsigned flags, StreamMode mode);
    Sound* playFile(const char* file, bool is3D, Vector3 position, unsigned flags, StreamMode mode);
    // Keeps why a file cannot be played and says it, when the engine reports
    // failures; null.
    Sound* fail(const char* file, const std::string& reason);
    // Under the lock: refills streams and gives back finished sounds.
    void serviceAll();
    // Under the lock, at each play: gives back the sounds already finished
    // and asks OpenAL about a few of the others in turn, so that sounds left
    // to end by themselves are freed even when update() is never called,
    // without a query for every sound at every play.
    void serviceSome();
    // Under the lock: makes and starts the sound of a source kept in the cache.
    Sound* startSound(const char* file, std::shared_ptr<SoundSource> source, std::unique_ptr<Decoder> decoder,
                      bool is3D, Vector3 position, unsigned flags);
    void streamThread();
    void clockThread(int sampleRate);

    std::shared_ptr<Device> device_;
    unsigned options_;
    bool loopback_;
    SourceCache sources_;
    std::vector<PlayingSound*> active_;  // each holds the engine's reference until it finishes
    std::size_t nextPolled_ = 0;         // where serviceSome's sweep through active_ is
    std::thread worker_;
    std::condition_variable_any wake_;
    bool quitting_ = false;
    // The silent engine's mixing thread, with its own lock: it mixes as a
    // device's thread does, without the engine's.
    std::thread clock_;
    std::mutex clockLock_;
    std::condition_variable clockWake_;
    bool clockQuitting_ = false;
    std::function<void()> decodeHook_;  // tests only
    std::string playError_;             // of the last play call; the client's thread only
};

}  // namespace vxsound::detail
