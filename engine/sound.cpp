// The exported sound functions. Each converts its arguments and makes one
// call into the sound engine of sound/vxsound.h, kept in the context.
//
// StopSoundEngine gives back the library's reference and clears the field,
// so later calls find the engine stopped. A SoundHandle the client still
// holds then stays live (as a finished sound) until ReleaseSound frees it;
// ReleaseSound ends the handle at once, whatever the sound is doing.
#include "handles.h"
#include "listener.h"

#include "sound/vxsound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vx {
namespace {

vxsound::Engine* soundEngine() { return context.SoundEngine; }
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

// A sound the engine handed back is the client's, and live until released.
// A play that gave nothing says why, if it failed.
SoundHandle played(const char* function, const char* fileName, vxsound::Sound* sound) {
    if (!sound) {
        const char* why = soundEngine()->playError();
        if (*why) fail(function, "cannot play \"%s\": %s", fileName, why);
        return nullptr;
    }
    return issue(sound);
}

// Gives back the library's reference; a second stop has nothing to do.
void stopSoundEngine() {
    if (!context.SoundEngine) return;
    soundEngine()->release();
    context.SoundEngine = nullptr;
}

// A per-sound function's guard: the sound engine runs and the sound is live.
vxsound::Sound* playing(const char* function, SoundHandle h) {
    return soundStarted(function) ? live<Sound>(function, h) : nullptr;
}

}  // namespace
}  // namespace vx

using namespace vx;

int StartSoundEngine(void) try {
    if (!claimThread(__func__)) return 0;
    const ReleaseThreadIfIdle ifFailed;
    // A second start replaces the engine instead of leaking the first.
    stopSoundEngine();
    // On Windows the audio system's DLLs are loaded now, not when the
    // program starts: a game without them runs, silent.
    char missing[512];
    if (!vxsound::loadSystemLibraries(missing, sizeof missing)) {
        fail(__func__, "cannot start the sound engine: %s", missing);
        return 0;
    }
    // The audio libraries' own complaints (ALSA's on a machine without a
    // sound card) only at VORNIX_LOG=info: the one line below says it.
    if (!shown(Level::Info)) vxsound::quietSystemMessages();
    // The library says why a file does not play (GetErrorText and standard
    // error): the engine need not report it on standard output as well.
    const unsigned options = vxsound::kDefaultEngineOptions & ~vxsound::kReportFailures;
    // VORNIX_AUDIO=none: a game without an audio device, by choice. Its
    // sounds play in real time, unheard.
    const char* audio = std::getenv("VORNIX_AUDIO");
    if (audio && std::strcmp(audio, "none") == 0) {
        context.SoundEngine = vxsound::createSilentEngine(options);
        if (context.SoundEngine)
            passOn(Level::Warning, __func__, "VORNIX_AUDIO=none: sounds play on a silent output");
        else
            fail(__func__, "cannot make the silent output VORNIX_AUDIO=none asks for");
        return truth(context.SoundEngine != nullptr);
    }
    if (audio && *audio) {
        char line[160];
        std::snprintf(line, sizeof line, "VORNIX_AUDIO=%.40s is not known (none is): the default output is used",
                      audio);
        passOn(Level::Warning, __func__, line);
    }
    // The system's default output, multi-threaded.
    context.SoundEngine = vxsound::createEngine(options, nullptr);
    if (!context.SoundEngine)
        fail(__func__, "no audio output device could be opened (VORNIX_AUDIO=none plays sounds on a silent output)");
    return truth(context.SoundEngine != nullptr);
}
VX_CATCH(0)

void StopSoundEngine(void) try {
    if (!onOwnerThread(__func__)) return;
    stopSoundEngine();
    releaseThreadIfIdle();
}
VX_CATCH()

void UpdateSounds(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->update();
}
VX_CATCH()

void SetGlobalVolume(float volume) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setMasterVolume(volume);
}
VX_CATCH()

void PauseAllSounds(int paused) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setAllPaused(flag8(paused));
}
VX_CATCH()

void StopAllSounds(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->stopAll();
}
VX_CATCH()

void SetListenerPosition(float positionX, float positionY, float positionZ, float lookX, float lookY, float lookZ,
                         float velocityX, float velocityY, float velocityZ, float upX, float upY, float upZ) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->setListener(vector3(positionX, positionY, positionZ), vector3(lookX, lookY, lookZ),
                               vector3(velocityX, velocityY, velocityZ), vector3(upX, upY, upZ));
}
VX_CATCH()

// ---- The listener at a camera --------------------------------------------------

namespace vx {
namespace {

// The camera the listener follows, and where it stood at the world's time
// of the last frame that placed the listener, for its velocity.
struct Follow {
    irr::scene::ICameraSceneNode* camera = nullptr;
    bool placed = false;
    irr::core::vector3df last;
    irr::u32 lastTime = 0;
};
Follow follow;

vxsound::Vector3 vector3(const irr::core::vector3df& v) { return vxsound::Vector3{v.X, v.Y, v.Z}; }

}  // namespace

void listenAtCamera() {
    if (!follow.camera) return;
    // The camera ended since (deleted, or with a node above it); its
    // memory is another node's only once that node is read as live.
    if (handles.kindOf(follow.camera) != Kind::Node || !Camera::fits(*follow.camera)) {
        follow = Follow{};
        return;
    }
    if (!context.SoundEngine) return;
    irr::scene::ICameraSceneNode* cam = follow.camera;
    const irr::core::vector3df at = cam->getAbsolutePosition();
    const irr::u32 now = context.Device->getTimer()->getTime();
    irr::core::vector3df velocity(0, 0, 0);
    // While the world is paused its clock stands: a camera moved then moves
    // at no speed the sound would follow.
    if (follow.placed && now != follow.lastTime)
        velocity = (at - follow.last) * (1000.0f / static_cast<float>(now - follow.lastTime));
    irr::core::vector3df look = cam->getTarget() - at;
    if (look.getLengthSQ() > 0.0f) look.normalize();
    soundEngine()->setListener(vector3(at), vector3(look), vector3(velocity), vector3(cam->getUpVector()));
    follow.placed = true;
    follow.last = at;
    follow.lastTime = now;
}

void forgetListenerCamera() { follow = Follow{}; }

}  // namespace vx

void AttachListenerToCamera(NodeHandle camera) try {
    irr::scene::ICameraSceneNode* cam = nullptr;
    if (!started(__func__) || !optional<Camera>(__func__, camera, cam)) return;
    if (cam == follow.camera) return;
    follow = Follow{};
    follow.camera = cam;
}
VX_CATCH()

SoundHandle Play2DSound(const char* fileName, int playLooped, int startPaused, int track, int streamMode,
                        int enableSoundEffects) try {
    if (!soundStarted(__func__) || !given(__func__, fileName, "fileName")) return nullptr;
    return played(__func__, fileName,
                  soundEngine()->play2D(fileName, playFlags(playLooped, startPaused, track, enableSoundEffects),
                                        vx::streamMode(streamMode)));
}
VX_CATCH(nullptr)

SoundHandle Play3DSound(const char* fileName, float x, float y, float z, int playLooped, int startPaused, int track,
                        int streamMode, int enableSoundEffects) try {
    if (!soundStarted(__func__) || !given(__func__, fileName, "fileName")) return nullptr;
    return played(__func__, fileName,
                  soundEngine()->play3D(fileName, vector3(x, y, z),
                                        playFlags(playLooped, startPaused, track, enableSoundEffects),
                                        vx::streamMode(streamMode)));
}
VX_CATCH(nullptr)

void DeleteSound(const char* name) try {
    if (!soundStarted(__func__) || !given(__func__, name, "name")) return;
    soundEngine()->removeSource(name);
}
VX_CATCH()

void DeleteAllSoundSources(void) try {
    if (!soundStarted(__func__)) return;
    soundEngine()->removeAllSources();
}
VX_CATCH()

// A handle outlives the engine that made it, so it is given back whether or
// not the engine still runs; a second release finds it dead.
void ReleaseSound(SoundHandle h) try {
    if (!h) return;
    vxsound::Sound* s = live<Sound>(__func__, h);
    if (!s) return;
    handles.remove(s);
    s->release();
}
VX_CATCH()

void StopSound(SoundHandle h) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->stop();
}
VX_CATCH()

void PauseSound(SoundHandle h, int paused) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->setPaused(flag32(paused));
}
VX_CATCH()

// A sound whose engine was stopped has finished, so a loop waiting for the
// end ends.
int SoundIsFinished(SoundHandle h) try {
    vxsound::Sound* s = live<Sound>(__func__, h);
    if (!s) return 0;
    return truth(!context.SoundEngine || s->isFinished());
}
VX_CATCH(0)

unsigned int GetPlayLength(SoundHandle h) try {
    vxsound::Sound* s = playing(__func__, h);
    return s ? s->length() : 0;
}
VX_CATCH(0)

unsigned int GetPlayPosition(SoundHandle h) try {
    vxsound::Sound* s = playing(__func__, h);
    return s ? s->offset() : 0;
}
VX_CATCH(0)

int SetPlayPosition(SoundHandle h, unsigned int playPosition) try {
    vxsound::Sound* s = playing(__func__, h);
    return s ? truth(s->seek(playPosition)) : 0;
}
VX_CATCH(0)

int SetPlaybackSpeed(SoundHandle h, float speed) try {
    vxsound::Sound* s = playing(__func__, h);
    if (!s) return 0;
    if (!(speed >= vxsound::kSlowestSpeed && speed <= vxsound::kFastestSpeed)) {
        misuse(__func__, "a speed of %g is refused: it must lie between 1/64 and 8", static_cast<double>(speed));
        return 0;
    }
    return truth(s->setSpeed(speed));
}
VX_CATCH(0)

void SetSoundVolume(SoundHandle h, float volume) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->setVolume(volume);
}
VX_CATCH()

void SetMinDistance(SoundHandle h, float minDistance) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->setMinDistance(minDistance);
}
VX_CATCH()

void SetSoundPosition(SoundHandle h, float x, float y, float z) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->setPosition(vector3(x, y, z));
}
VX_CATCH()

void SetSoundPositionVector(SoundHandle h, Vec3 position) try {
    if (vxsound::Sound* s = playing(__func__, h)) s->setPosition(vector3(position.X, position.Y, position.Z));
}
VX_CATCH()
