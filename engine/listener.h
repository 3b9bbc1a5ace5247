// The sound listener that follows a camera (AttachListenerToCamera): what the
// frame cycle asks of sound.cpp.
#pragma once

namespace vx {

// After the scene is drawn: puts the sound listener at the attached camera,
// if any, while the sound engine runs.
void listenAtCamera();
// The engine stops: no camera is followed any more.
void forgetListenerCamera();

}  // namespace vx
