// The library's one process-wide state.
#pragma once

#include "convert.h"

namespace vxsound {
class Engine;
}

namespace vx {

struct EngineContext {
    irr::IrrlichtDevice* Device = nullptr;
    irr::video::IVideoDriver* VideoDriver = nullptr;
    irr::scene::ISceneManager* SceneManager = nullptr;
    irr::gui::IGUIEnvironment* GuiEnvironment = nullptr;
    vxsound::Engine* SoundEngine = nullptr;
    // Set once StartEngine has filled all four device fields, cleared by
    // StopEngine.
    bool Started = false;
    // Between BeginScene and EndScene.
    bool FrameOpen = false;
    // An EndScene has presented a frame since StartEngine.
    bool FrameShown = false;
};

extern EngineContext context;

// True while a StartEngine has succeeded and no StopEngine has followed.
inline bool engineStarted() { return context.Started; }

// The library's event receiver, installed on the device by StartEngine. It
// queues key and mouse events for polling and hands both on to the active
// camera, so a first-person camera walks and turns while the queues fill;
// Irrlicht's own log lines come through it too.
irr::IEventReceiver& receiver();

// Every key counts as up again: a new window, or none, has no key held.
void releaseHeldKeys();
// Told after every step of the device whether the window has the keyboard:
// the releases of keys held when it lost it go to another window, so those
// keys count as up.
void watchKeyboardFocus(bool focused);

}  // namespace vx
