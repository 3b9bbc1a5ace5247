// Sound: the sound engine, 2D and 3D sounds from files, the listener and
// control of single sounds. Each function is one call into our sound engine.
//
// StopSoundEngine gives back the library's reference and clears the field,
// so later calls find the engine stopped. A SoundHandle the client still
// holds then stays live (as a finished sound) until ReleaseSound frees it;
// ReleaseSound ends the handle at once, whatever the sound is doing.
#include "handles.h"

#include "sound/loopback.h"
#include "sound/vxsound.h"

namespace vx {
namespace {

vxsound::ISoundEngine* soundEngine() { return context.SoundEngine; }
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

// A sound the engine handed back is the client's, and live until released.
// A play that gave nothing says why, if it failed.
SoundHandle played(const char* function, const char* fileName, vxsound::ISound* sound) {
    if (!sound) {
        const std::string why = vxsound::playError(soundEngine());
        if (!why.empty()) fail(function, "cannot play \"%s\": %s", fileName, why.c_str());
        return nullptr;
    }
    if (!handles.add(sound, Kind::Sound)) {
        sound->drop();
        throw std::bad_alloc();
    }
    return handle(sound);
}

// A per-sound function's guard: the sound engine runs and the sound is live.
vxsound::ISound* playing(const char* function, SoundHandle h) {
    return soundStarted(function) ? live<Sound>(function, h) : nullptr;
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartSoundEngine(void) try {
    // A second start replaces the engine instead of leaking the first.
    if (context.SoundEngine) StopSoundEngine();
    // The library says why a sound does not play (GetLastError and standard
    // error); the engine need not print it to standard output as well.
    context.SoundEngine = vxsound::createIrrKlangDevice(
        vxsound::ESOD_AUTO_DETECT, vxsound::ESEO_DEFAULT_OPTIONS & ~vxsound::ESEO_PRINT_DEBUG_INFO_TO_STDOUT, nullptr,
        "1.2.0");
    if (!context.SoundEngine) fail(__func__, "no audio output device could be opened");
    return truth(context.SoundEngine != nullptr);
}
VX_CATCH(0)

void StopSoundEngine(void) try {
    // A second stop has nothing to do.
    if (!context.SoundEngine) return;
    soundEngine()->drop();
    context.SoundEngine = nullptr;
}
VX_CATCH()

void UpdateSounds(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->update();
}
VX_CATCH()

void SetGlobalVolume(float volume) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setSoundVolume(volume);
}
VX_CATCH()

void PauseAllSounds(int paused) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setAllSoundsPaused(flag8(paused));
}
VX_CATCH()

void StopAllSounds(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->stopAllSounds();
}
VX_CATCH()

void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ,
                         float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setListenerPosition(vec3df(positionX, positionY, positionZ), vec3df(lookX, lookY, lookZ),
                                       vec3df(velocityX, velocityY, velocityZ), vec3df(upX, upY, upZ));
}
VX_CATCH()

SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode,
                        int enableSoundEffects) try {
    if (!soundStarted(__func__) || !given(__func__, fileName, "fileName")) return nullptr;
    return played(__func__, fileName,
                  soundEngine()->play2D(fileName, flag32(playLooped), flag32(startPaused), flag32(track),
                                        vx::streamMode(streamMode), flag32(enableSoundEffects)));
}
VX_CATCH(nullptr)

SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track,
                        int streamMode, int enableSoundEffects) try {
    if (!soundStarted(__func__) || !given(__func__, fileName, "fileName")) return nullptr;
    return played(__func__, fileName,
                  soundEngine()->play3D(fileName, vec3df(x, y, z), flag32(playLooped), flag32(startPaused),
                                        flag32(track), vx::streamMode(streamMode), flag32(enableSoundEffects)));
}
VX_CATCH(nullptr)

void DeleteSound(const char* name) try {
    if (!soundStarted(__func__) || !given(__func__, name, "name")) return;
    soundEngine()->removeSoundSource(name);
}
VX_CATCH()

void DeleteAllSoundSources(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->removeAllSoundSources();
}
VX_CATCH()

// A handle outlives the engine that made it, so it is given back whether or
// not the engine still runs; a second release finds it dead.
void ReleaseSound(SoundHandle h) try {
    if (!h) return;
    vxsound::ISound* s = live<Sound>(__func__, h);
    if (!s) return;
    handles.remove(s);
    s->drop();
}
VX_CATCH()

void StopSound(SoundHandle h) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->stop();
}
VX_CATCH()

void PauseSound(SoundHandle h, int paused) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->setIsPaused(flag32(paused));
}
VX_CATCH()

// A sound whose engine was stopped has finished, so a loop waiting for the
// end ends.
int SoundIsFinished(SoundHandle h) try {
    vxsound::ISound* s = live<Sound>(__func__, h);
    if (!s) return 0;
    return truth(!context.SoundEngine || s->isFinished());
}
VX_CATCH(0)

unsigned int GetPlayLength(SoundHandle h) try {
    vxsound::ISound* s = playing(__func__, h);
    return s ? s->getPlayLength() : 0;
}
VX_CATCH(0)

unsigned int GetPlayPosition(SoundHandle h) try {
    vxsound::ISound* s = playing(__func__, h);
    return s ? s->getPlayPosition() : 0;
}
VX_CATCH(0)

int SetPlayPosition(SoundHandle h, unsigned int playPosition) try {
    vxsound::ISound* s = playing(__func__, h);
    return s ? truth(s->setPlayPosition(playPosition)) : 0;
}
VX_CATCH(0)

int SetPlaybackSpeed(SoundHandle h, float speed) try {
    vxsound::ISound* s = playing(__func__, h);
    return s ? truth(s->setPlaybackSpeed(speed)) : 0;
}
VX_CATCH(0)

void SetSoundVolume(SoundHandle h, float volume) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->setVolume(volume);
}
VX_CATCH()

void SetMinDistance(SoundHandle h, float minDistance) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->setMinDistance(minDistance);
}
VX_CATCH()

void SetSoundPosition(SoundHandle h, float x, float y, float z) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->setPosition(vec3df(x, y, z));
}
VX_CATCH()

void SetSoundPositionVector(SoundHandle h, Vec3 position) try {
    if (vxsound::ISound* s = playing(__func__, h)) s->setPosition(vec3df(position.X, position.Y, position.Z));
}
VX_CATCH()
