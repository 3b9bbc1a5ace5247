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

}  // namespace vx
