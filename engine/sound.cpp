// Sound: the sound engine, 2D and 3D sounds from files, the listener and
// control of single sounds. Each function is one call into our sound engine.
//
// StopSoundEngine gives back the library's reference and clears the field,
// so later calls find the engine stopped. A SoundHandle the client still
// holds then stays valid (as a finished sound) until ReleaseSound frees it.
#include "context.h"

#include "sound/vxsound.h"

namespace vx {
namespace {

vxsound::ISoundEngine* soundEngine() { return context.SoundEngine; }
vxsound::ISound* sound(SoundHandle h) { return reinterpret_cast<vxsound::ISound*>(h); }
SoundHandle handle(vxsound::ISound* s) { return reinterpret_cast<SoundHandle>(s); }
vxsound::vec3df vec3df(float x, float y, float z) { return vxsound::vec3df(x, y, z); }

// 0 auto-detect, 1 streaming, 2 whole file; any other value lets the engine choose.
vxsound::E_STREAM_MODE streamMode(int mode) {
    switch (mode) {
        case vxsound::ESM_STREAMING: return vxsound::ESM_STREAMING;
        case vxsound::ESM_NO_STREAMING: return vxsound::ESM_NO_STREAMING;
        default: return vxsound::ESM_AUTO_DETECT;
    }
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartSoundEngine(void) {
    // A second start replaces the engine instead of leaking the first.
    if (context.SoundEngine) StopSoundEngine();
    context.SoundEngine = vxsound::createIrrKlangDevice(vxsound::ESOD_AUTO_DETECT, vxsound::ESEO_DEFAULT_OPTIONS,
                                                        nullptr, "1.2.0");
    return truth(context.SoundEngine != nullptr);
}

void StopSoundEngine(void) {
    if (!soundReady()) return;
    soundEngine()->drop();
    context.SoundEngine = nullptr;
}

void UpdateSounds(void) {
    if (!soundReady()) return;
    soundEngine()->update();
}

void SetGlobalVolume(float volume) {
    if (!soundReady()) return;
    soundEngine()->setSoundVolume(volume);
}

void PauseAllSounds(int paused) {
    if (!soundReady()) return;
    soundEngine()->setAllSoundsPaused(flag8(paused));
}

void StopAllSounds(void) {
    if (!soundReady()) return;
    soundEngine()->stopAllSounds();
}

void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ,
                         float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ) {
    if (!soundReady()) return;
    soundEngine()->setListenerPosition(vec3df(positionX, positionY, positionZ), vec3df(lookX, lookY, lookZ),
                                       vec3df(velocityX, velocityY, velocityZ), vec3df(upX, upY, upZ));
}

SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode,
                        int enableSoundEffects) {
    if (!soundReady(fileName)) return nullptr;
    return handle(soundEngine()->play2D(fileName, flag32(playLooped), flag32(startPaused), flag32(track),
                                        vx::streamMode(streamMode), flag32(enableSoundEffects)));
}

SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track,
                        int streamMode, int enableSoundEffects) {
    if (!soundReady(fileName)) return nullptr;
    return handle(soundEngine()->play3D(fileName, vec3df(x, y, z), flag32(playLooped), flag32(startPaused),
                                        flag32(track), vx::streamMode(streamMode), flag32(enableSoundEffects)));
}

void DeleteSound(const char* name) {
    if (!soundReady(name)) return;
    soundEngine()->removeSoundSource(name);
}

void DeleteAllSoundSources(void) {
    if (!soundReady()) return;
    soundEngine()->removeAllSoundSources();
}

// A handle outlives the engine that made it, so it is given back whether or
// not the engine still runs.
void ReleaseSound(SoundHandle s) {
    if (!s) return;
    sound(s)->drop();
}

void StopSound(SoundHandle s) {
    if (!soundReady(s)) return;
    sound(s)->stop();
}

void PauseSound(SoundHandle s, int paused) {
    if (!soundReady(s)) return;
    sound(s)->setIsPaused(flag32(paused));
}

int SoundIsFinished(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->isFinished());
}

unsigned int GetPlayLength(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return sound(s)->getPlayLength();
}

unsigned int GetPlayPosition(SoundHandle s) {
    if (!soundReady(s)) return 0;
    return sound(s)->getPlayPosition();
}

int SetPlayPosition(SoundHandle s, unsigned int playPosition) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->setPlayPosition(playPosition));
}

int SetPlaybackSpeed(SoundHandle s, float speed) {
    if (!soundReady(s)) return 0;
    return truth(sound(s)->setPlaybackSpeed(speed));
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
    sound(s)->setPosition(vec3df(x, y, z));
}

void SetSoundPositionVector(SoundHandle s, Vec3 position) {
    SetSoundPosition(s, position.X, position.Y, position.Z);
}
