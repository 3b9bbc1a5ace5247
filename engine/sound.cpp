// The exported sound functions. Each converts its arguments and makes one
// call into the sound engine of sound/vxsound.h, kept in the context.
//
// StopSoundEngine gives back the library's reference and clears the field,
// so later calls find the engine stopped. A SoundHandle the client still
// holds then stays valid (as a finished sound) until ReleaseSound frees it.
#include "context.h"

#include "sound/vxsound.h"

namespace vx {
namespace {

vxsound::Engine* soundEngine() { return context.SoundEngine; }
vxsound::Sound* sound(SoundHandle h) { return reinterpret_cast<vxsound::Sound*>(h); }
SoundHandle handle(vxsound::Sound* s) { return reinterpret_cast<SoundHandle>(s); }
vxsound::Vector3 vector3(float x, float y, float z) { return vxsound::Vector3{x, y, z}; }

// 0 auto-detect, 1 streaming, 2 whole file; any other value lets the engine choose.
vxsound::StreamMode streamMode(int mode) {
    switch (mode) {
        case 1: return vxsound::StreamMode::Streamed;
        case 2: return vxsound::StreamMode::Whole;
        default: return vxsound::StreamMode::Auto;
    }
}

// The int flags of a play call. A sound with effects enabled is handed back
// like a tracked one: the effects would be set on it, and the engine offers
// none beyond that.
unsigned playFlags(int looped, int startPaused, int track, int effects) {
    return (flag32(looped) ? vxsound::kLooped : 0u) | (flag32(startPaused) ? vxsound::kStartPaused : 0u) |
           (flag32(track) || flag32(effects) ? vxsound::kHandBack : 0u);
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartSoundEngine(void) {
    // A second start replaces the engine instead of leaking the first.
    if (context.SoundEngine) StopSoundEngine();
    // The system's default output, multi-threaded, reporting files it cannot play.
    context.SoundEngine = vxsound::createEngine(vxsound::kDefaultEngineOptions, nullptr);
    return truth(context.SoundEngine != nullptr);
}

void StopSoundEngine(void) {
    if (!soundReady()) return;
    soundEngine()->release();
    context.SoundEngine = nullptr;
}

void UpdateSounds(void) {
    if (!soundReady()) return;
    soundEngine()->update();
}

void SetGlobalVolume(float volume) {
    if (!soundReady()) return;
    soundEngine()->setMasterVolume(volume);
}

void PauseAllSounds(int paused) {
    if (!soundReady()) return;
    soundEngine()->setAllPaused(flag8(paused));
}

void StopAllSounds(void) {
    if (!soundReady()) return;
    soundEngine()->stopAll();
}

void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ,
                         float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ) {
    if (!soundReady()) return;
    soundEngine()->setListener(vector3(positionX, positionY, positionZ), vector3(lookX, lookY, lookZ),
                               vector3(velocityX, velocityY, velocityZ), vector3(upX, upY, upZ));
}

SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode,
                        int enableSoundEffects) {
    if (!soundReady(fileName)) return nullptr;
    return handle(soundEngine()->play2D(fileName, playFlags(playLooped, startPaused, track, enableSoundEffects),
                                        vx::streamMode(streamMode)));
}

SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track,
                        int streamMode, int enableSoundEffects) {
    if (!soundReady(fileName)) return nullptr;
    return handle(soundEngine()->play3D(fileName, vector3(x, y, z),
                                        playFlags(playLooped, startPaused, track, enableSoundEffects),
                                        vx::streamMode(streamMode)));
}

void DeleteSound(const char* name) {
    if (!soundReady(name)) return;
    soundEngine()->removeSource(name);
}

void DeleteAllSoundSources(void) {
    if (!soundReady()) return;
    soundEngine()->removeAllSources();
}

// A handle outlives the engine that made it, so it is given back whether or
// not the engine still runs.
void ReleaseSound(SoundHandle s) {
    if (!s) return;
    sound(s)->release();
}

void StopSound(SoundHandle s) {
    if (!soundReady(s)) return;
    sound(s)->stop();
}

void PauseSound(SoundHandle s, int paused) {
    if (!soundReady(s)) return;
    sound(s)->setPaused(flag32(paused));
}

int SoundIsFinished(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->isFinished());
}

unsigned int GetPlayLength(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return sound(s)->length();
}

unsigned int GetPlayPosition(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return sound(s)->offset();
}

int SetPlayPosition(SoundHandle s, unsigned int playPosition) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->seek(playPosition));
}

int SetPlaybackSpeed(SoundHandle s, float speed) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->setSpeed(speed));
}

void SetSoundVolume(SoundHandle s, float volume) {
    if (!soundReady(s)) return;
    sound(s)->setVolume(volume);
}

void SetMinDistance(SoundHandle s, float minDistance) {
    if (!soundReady(s)) return;
    sound(s)->setMinDistance(minDistance);
}

void SetSoundPosition(SoundHandle s, float x, float y, float z) {
    if (!soundReady(s)) return;
    sound(s)->setPosition(vector3(x, y, z));
}

void SetSoundPositionVector(SoundHandle s, Vec3 position) {
    SetSoundPosition(s, position.X, position.Y, position.Z);
}
