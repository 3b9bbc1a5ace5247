// Our sound engine: 2D and 3D sounds played from files through OpenAL Soft,
// decoded with libsndfile (WAV, FLAC, OGG Vorbis, Opus, ...) and libmpg123 (MP3).
//
// Objects are reference counted: every object handed out by a factory or a
// play call holds one reference for the caller, who gives it back with drop().
#pragma once

#include <atomic>

namespace vxsound {

typedef float ik_f32;
typedef unsigned int ik_u32;
typedef int ik_s32;

// The version text a caller passes to createIrrKlangDevice.
#define VXSOUND_SDK_VERSION "1.2.0"

// A 3D vector in the caller's (left-handed) world: +x right, +y up, +z ahead.
struct vec3df {
    vec3df() = default;
    vec3df(ik_f32 x, ik_f32 y, ik_f32 z) : X(x), Y(y), Z(z) {}
    ik_f32 X = 0, Y = 0, Z = 0;
};

enum E_SOUND_OUTPUT_DRIVER {
    // The system's default audio output.
    ESOD_AUTO_DETECT = 0,
};

enum E_SOUND_ENGINE_OPTIONS {
    // Streams are refilled by a thread of the engine; without it update() does that.
    ESEO_MULTI_THREADED = 0x01,
    // Accepted; the engine has no window to watch for focus.
    ESEO_MUTE_IF_NOT_FOCUSED = 0x02,
    // Accepted; every decoder is built in.
    ESEO_LOAD_PLUGINS = 0x04,
    // Accepted; 3D sounds always play on 3D sources.
    ESEO_USE_3D_BUFFERS = 0x08,
    // Accepted; diagnostics go to standard output only.
    ESEO_PRINT_DEBUG_INFO_TO_DEBUGGER = 0x10,
    // One line on standard output for every file that cannot be played.
    ESEO_PRINT_DEBUG_INFO_TO_STDOUT = 0x20,
    // 3D sounds fade linearly from min to max distance instead of inversely.
    ESEO_LINEAR_ROLLOFF = 0x40,
    ESEO_DEFAULT_OPTIONS = ESEO_MULTI_THREADED | ESEO_LOAD_PLUGINS | ESEO_USE_3D_BUFFERS |
                           ESEO_PRINT_DEBUG_INFO_TO_DEBUGGER | ESEO_PRINT_DEBUG_INFO_TO_STDOUT,
};

enum E_STREAM_MODE {
    // Streamed when the decoded file is larger than about 1 MiB or of unknown size.
    ESM_AUTO_DETECT = 0,
    // Decoded while playing into a few buffers, refilled as they play out.
    ESM_STREAMING = 1,
    // Decoded once, as a whole, into a buffer shared by every sound of the file.
    ESM_NO_STREAMING = 2,
};

class IRefCounted {
public:
    void grab() { refs_.fetch_add(1, std::memory_order_relaxed); }
    // Gives back one reference; true when that was the last and the object is gone.
    bool drop() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
            return true;
        }
        return false;
    }

protected:
    IRefCounted() = default;
    virtual ~IRefCounted() = default;
    IRefCounted(const IRefCounted&) = delete;
    IRefCounted& operator=(const IRefCounted&) = delete;

private:
    std::atomic<int> refs_{1};
};

// One playing (or finished) sound. It stays usable until its last reference
// is dropped, also after it finished or its engine was destroyed; a finished
// sound stays finished.
class ISound : public IRefCounted {
public:
    // Ends the playback for good.
    virtual void stop() = 0;
    virtual void setIsPaused(bool paused = true) = 0;
    // True after stop() or the natural end of a sound that does not loop.
    virtual bool isFinished() = 0;
    // Length in milliseconds; 0xFFFFFFFF when unknown.
    virtual ik_u32 getPlayLength() = 0;
    // Position in milliseconds; 0xFFFFFFFF once the sound is finished.
    virtual ik_u32 getPlayPosition() = 0;
    // Seeks (streamed sounds too); false on a finished sound or beyond the end.
    virtual bool setPlayPosition(ik_u32 pos) = 0;
    // Plays faster or slower (and higher or lower); false when refused.
    virtual bool setPlaybackSpeed(ik_f32 speed = 1.0f) = 0;
    virtual void setVolume(ik_f32 volume) = 0;
    // Distance up to which a 3D sound plays at full volume (1 by default).
    virtual void setMinDistance(ik_f32 min) = 0;
    // Moves a 3D sound; 2D sounds stay at the listener.
    virtual void setPosition(vec3df position) = 0;
};

class ISoundEngine : public IRefCounted {
public:
    // Does the periodic work: refills streams (unless a thread of the engine
    // does it) and frees finished sounds.
    virtual void update() = 0;
    // Master volume, 1 by default.
    virtual void setSoundVolume(ik_f32 volume) = 0;
    // true pauses every sound now playing; false resumes exactly the sounds
    // that an earlier true paused.
    virtual void setAllSoundsPaused(bool paused = true) = 0;
    virtual void stopAllSounds() = 0;
    virtual void setListenerPosition(const vec3df& pos, const vec3df& lookdir,
                                     const vec3df& velPerSecond = vec3df(0, 0, 0),
                                     const vec3df& upVector = vec3df(0, 1, 0)) = 0;
    // Plays a file at the listener. Returns the sound (one reference for the
    // caller) when track, startPaused or enableSoundEffects is set, else 0;
    // 0 as well when the file cannot be played.
    virtual ISound* play2D(const char* soundFileName, bool playLooped = false, bool startPaused = false,
                           bool track = false, E_STREAM_MODE streamMode = ESM_AUTO_DETECT,
                           bool enableSoundEffects = false) = 0;
    // The same at a position in the world.
    virtual ISound* play3D(const char* soundFileName, vec3df pos, bool playLooped = false,
                           bool startPaused = false, bool track = false,
                           E_STREAM_MODE streamMode = ESM_AUTO_DETECT, bool enableSoundEffects = false) = 0;
    // Stops the sounds of a file and frees its decoded data.
    virtual void removeSoundSource(const char* name) = 0;
    virtual void removeAllSoundSources() = 0;
};

// Opens the audio output and returns a new engine (one reference for the
// caller), or 0 when there is no audio device or sdkVersion is not ours.
ISoundEngine* createIrrKlangDevice(E_SOUND_OUTPUT_DRIVER driver = ESOD_AUTO_DETECT,
                                   int options = ESEO_DEFAULT_OPTIONS, const char* deviceID = nullptr,
                                   const char* sdkVersion = VXSOUND_SDK_VERSION);

}  // namespace vxsound
