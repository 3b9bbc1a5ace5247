// Our sound engine: 2D and 3D sounds played from files through OpenAL Soft,
// decoded with libsndfile (WAV, FLAC, OGG Vorbis, Opus, ...) and libmpg123 (MP3).
//
// Objects are reference counted: every object handed out by createEngine or
// a play call holds one reference for the caller, who gives it back with
// release().
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vxsound {

// Takes the memory of every deleted object of the engine in place of the
// global operator delete, when the program sets it: it may hold a block for a
// while, so that the address of a sound just deleted is not at once the
// address of the next one. Called on whichever thread deletes the object
// (the engine's own too). Null (the default) frees the memory.
extern std::atomic<void (*)(void* memory, std::size_t size)> objectMemoryTaker;

// A point or direction in the caller's (left-handed) world: +x right, +y up, +z ahead.
struct Vector3 {
    float x = 0, y = 0, z = 0;
};

// Milliseconds, for lengths and play offsets.
using Millis = std::uint32_t;
// A length or offset that is not known, or the offset of a finished sound.
constexpr Millis kUnknownMillis = 0xFFFFFFFFu;
// The speeds a sound plays at, as factors of its own. At 8 (three octaves
// up) a stream's buffers (32768 frames, 0.74 s at 44.1 kHz) still hold
// 93 ms, ahead of a client that refills them at 11 frames a second; at 1/64
// (six octaves down) a second of sound lasts a minute; slower is stopped.
constexpr float kSlowestSpeed = 1.0f / 64;
constexpr float kFastestSpeed = 8.0f;

// What an engine does besides playing, combined with |.
enum EngineOption : unsigned {
    // A thread of the engine refills streams; without it update() does that.
    kThreaded = 0x1,
    // One line on standard output for every file that cannot be played.
    kReportFailures = 0x2,
    // 3D sounds fade linearly from the minimum distance to far away instead of inversely.
    kLinearRolloff = 0x4,
};
constexpr unsigned kDefaultEngineOptions = kThreaded | kReportFailures;

// How a sound plays, combined with |.
enum PlayFlag : unsigned {
    kLooped = 0x1,
    // Starts paused; the sound is handed back, since nothing else could start it.
    kStartPaused = 0x2,
    // Hands the sound back to the caller; without it (and kStartPaused) the
    // sound plays on by itself and is freed at its end.
    kHandBack = 0x4,
};

enum class StreamMode {
    // Streamed when the decoded file is larger than about 1 MiB or of unknown size.
    Auto = 0,
    // Decoded while playing into a few buffers, refilled as they play out.
    Streamed = 1,
    // Decoded once, as a whole, into a buffer shared by every sound of the file.
    Whole = 2,
};

class RefCounted {
public:
    void retain() { refs_.fetch_add(1, std::memory_order_relaxed); }
    // Gives back one reference; true when that was the last and the object is gone.
    bool release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
            return true;
        }
        return false;
    }

    // Objects come from the global heap and go back through
    // objectMemoryTaker when it is set; the size is the whole object's.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    std::atomic<int> refs_{1};
};

// One playing (or finished) sound. It stays usable until its last reference
// is given back, also after it finished or its engine was destroyed; a
// finished sound stays finished.
class Sound : public RefCounted {
public:
    // Ends the playback for good.
    virtual void stop() = 0;
    virtual void setPaused(bool paused) = 0;
    // True after stop() or the natural end of a sound that does not loop.
    virtual bool isFinished() = 0;
    // Length; kUnknownMillis when the file does not say.
    virtual Millis length() = 0;
    // Where in the file the sound plays; kUnknownMillis once it is finished.
    virtual Millis offset() = 0;
    // Seeks (streamed sounds too); false on a finished sound or beyond the end.
    virtual bool seek(Millis offset) = 0;
    // Plays faster or slower (and higher or lower); false when refused, as
    // is any speed outside kSlowestSpeed to kFastestSpeed.
    virtual bool setSpeed(float speed) = 0;
    virtual void setVolume(float volume) = 0;
    // Distance up to which a 3D sound plays at full volume (1 by default).
    virtual void setMinDistance(float distance) = 0;
    // Moves a 3D sound; 2D sounds stay at the listener.
    virtual void setPosition(Vector3 position) = 0;
};

class Engine : public RefCounted {
public:
    // The periodic work: refills streams (unless the engine's thread does
    // it) and frees finished sounds.
    virtual void update() = 0;
    // Master volume, 1 by default.
    virtual void setMasterVolume(float volume) = 0;
    // true pauses every sound, false resumes every paused sound.
    virtual void setAllPaused(bool paused) = 0;
    virtual void stopAll() = 0;
    // Places the listener; every vector is taken as given, a zero up vector too.
    virtual void setListener(Vector3 position, Vector3 look, Vector3 velocityPerSecond, Vector3 up) = 0;
    // Plays a file at the listener (flags from PlayFlag). Returns the sound,
    // with one reference for the caller, when kHandBack or kStartPaused is
    // set, else null; null as well when the file cannot be played.
    virtual Sound* play2D(const char* file, unsigned flags = 0, StreamMode mode = StreamMode::Auto) = 0;
    // The same at a position in the world.
    virtual Sound* play3D(const char* file, Vector3 position, unsigned flags = 0,
                          StreamMode mode = StreamMode::Auto) = 0;
    // Stops the sounds of a file and frees its decoded data.
    virtual void removeSource(const char* file) = 0;
    virtual void removeAllSources() = 0;
    // Why the last play2D or play3D call gave no sound (the file cannot be
    // opened or decoded, no voice is free, ...); "" when it played. For the
    // thread that makes the play calls; valid until the next one.
    virtual const char* playError() const = 0;
};

// Opens an audio output device (null: the system's default) and returns a
// new engine (one reference for the caller), or null when there is no such
// device. options combines EngineOption values.
Engine* createEngine(unsigned options = kDefaultEngineOptions, const char* device = nullptr);

// A new engine on no device: a thread of its own mixes its output and drops
// it at the pace a device takes it, so its sounds play, pause, seek and
// finish in real time, unheard. Null when OpenAL lacks loopback rendering.
Engine* createSilentEngine(unsigned options = kDefaultEngineOptions);

// Makes sure the audio system's own libraries (OpenAL Soft, libsndfile,
// libmpg123) are loaded, before anything calls into them; true when they
// are. On Linux the program's loader has loaded them already; on Windows they
// are loaded here, and when one cannot be, why (if not null) says which and
// where it was looked for, and the engine must not be made.
bool loadSystemLibraries(char* why, std::size_t size);

// From now on the audio system's own libraries (OpenAL Soft and, on Linux,
// ALSA, which it loads) say nothing on standard error. Takes effect for
// OpenAL Soft's lines only before its first use in the process.
void quietSystemMessages();

}  // namespace vxsound
