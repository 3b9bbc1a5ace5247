// Animation of animated-mesh nodes: frame range, loop mode, speed, frame.
// A node of another kind is refused.
#include "handles.h"

using namespace vx;

namespace {

using irr::scene::IAnimatedMeshSceneNode;

// Sets the range first, then the loop mode; a range the node refuses goes
// unreported.
void playRange(const char* function, NodeHandle h, int startFrame, int endFrame, bool looped) {
    IAnimatedMeshSceneNode* n = live<AnimatedMesh>(function, h);
    if (!n) return;
    n->setFrameLoop(startFrame, endFrame);
    n->setLoopMode(looped);
}

void loopMode(const char* function, NodeHandle h, bool looped) {
    if (IAnimatedMeshSceneNode* n = live<AnimatedMesh>(function, h)) n->setLoopMode(looped);
}

}  // namespace

void PlayObject(NodeHandle n, int startFrame, int endFrame) try {
    playRange(__func__, n, startFrame, endFrame, false);
}
VX_CATCH()

void LoopObject(NodeHandle n, int startFrame, int endFrame) try { playRange(__func__, n, startFrame, endFrame, true); }
VX_CATCH()

// The second argument is not read: the loop mode comes from the name.
void SetObjectLooped(NodeHandle n, int /*ignored*/) try { loopMode(__func__, n, true); }
VX_CATCH()

void SetObjectPlayed(NodeHandle n, int /*ignored*/) try { loopMode(__func__, n, false); }
VX_CATCH()

void SetObjectSpeed(NodeHandle h, float framesPerSecond) try {
    if (IAnimatedMeshSceneNode* n = live<AnimatedMesh>(__func__, h)) n->setAnimationSpeed(framesPerSecond);
}
VX_CATCH()

void SetObjectFrame(NodeHandle h, float frame) try {
    if (IAnimatedMeshSceneNode* n = live<AnimatedMesh>(__func__, h)) n->setCurrentFrame(frame);
}
VX_CATCH()

float GetObjectFrame(NodeHandle h) try {
    IAnimatedMeshSceneNode* n = live<AnimatedMesh>(__func__, h);
    return n ? n->getFrameNr() : 0.0f;
}
VX_CATCH(0.0f)
