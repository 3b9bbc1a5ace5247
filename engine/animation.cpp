// Animation of animated-mesh nodes: frame range, loop mode, speed, frame.
// A node of another kind makes every function here do nothing.
#include "context.h"

using namespace vx;

namespace {

using irr::scene::IAnimatedMeshSceneNode;

// The node as an animated-mesh node; null when the guard fails or the node
// is of another kind. The guard comes first: the kind is read from the node.
IAnimatedMeshSceneNode* animated(NodeHandle h) { return ready(h) ? animatedMeshNode(h) : nullptr; }

// Sets the range first, then the loop mode; a range the node refuses goes
// unreported.
void playRange(NodeHandle h, int startFrame, int endFrame, bool looped) {
    IAnimatedMeshSceneNode* n = animated(h);
    if (!n) return;
    n->setFrameLoop(startFrame, endFrame);
    n->setLoopMode(looped);
}

void loopMode(NodeHandle h, bool looped) {
    IAnimatedMeshSceneNode* n = animated(h);
    if (!n) return;
    n->setLoopMode(looped);
}

}  // namespace

void PlayObject(NodeHandle n, int startFrame, int endFrame) { playRange(n, startFrame, endFrame, false); }
void LoopObject(NodeHandle n, int startFrame, int endFrame) { playRange(n, startFrame, endFrame, true); }

// The second argument is not read: the loop mode comes from the name.
void SetObjectLooped(NodeHandle n, int /*ignored*/) { loopMode(n, true); }
void SetObjectPlayed(NodeHandle n, int /*ignored*/) { loopMode(n, false); }

void SetObjectSpeed(NodeHandle h, float framesPerSecond) {
    IAnimatedMeshSceneNode* n = animated(h);
    if (!n) return;
    n->setAnimationSpeed(framesPerSecond);
}

void SetObjectFrame(NodeHandle h, float frame) {
    IAnimatedMeshSceneNode* n = animated(h);
    if (!n) return;
    n->setCurrentFrame(frame);
}

float GetObjectFrame(NodeHandle h) {
    IAnimatedMeshSceneNode* n = animated(h);
    if (!n) return 0.0f;
    return n->getFrameNr();
}
