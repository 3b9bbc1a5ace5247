// The library's one process-wide state and the guard every exported
// function runs first.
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
    // StopEngine: the guard of every call reads this one flag.
    bool Started = false;
};

extern EngineContext context;

// True while a StartEngine has succeeded and no StopEngine has followed.
inline bool engineStarted() { return context.Started; }

// The guard: the engine is started and every handle or address the call
// needs is non-zero. A function that fails it returns at once with 0.
template <typename... P>
inline bool ready(const P*... required) {
    return engineStarted() && ((required != nullptr) && ...);
}

// The same for the sound functions, which need the sound engine only.
template <typename... P>
inline bool soundReady(const P*... required) {
    return context.SoundEngine != nullptr && ((required != nullptr) && ...);
}

}  // namespace vx

namespace vx {

// The library's event receiver, installed on the device by StartEngine. It
// queues key and mouse events for polling and hands both on to the active
// camera, so a first-person camera walks and turns while the queues fill.
irr::IEventReceiver& receiver();

}  // namespace vx
