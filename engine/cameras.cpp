// Cameras: fixed and first-person, field of view, placement, aim, and which
// one draws the scene.
#include "handles.h"
#include "placement.h"
#include "response.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

static_assert(sizeof(KeyMapEntry) == sizeof(irr::SKeyMap), "a key map entry is an SKeyMap");
VX_SAME_VALUE(VX_ACTION_MOVE_FORWARD, irr::EKA_MOVE_FORWARD);
VX_SAME_VALUE(VX_ACTION_MOVE_BACKWARD, irr::EKA_MOVE_BACKWARD);
VX_SAME_VALUE(VX_ACTION_STRAFE_LEFT, irr::EKA_STRAFE_LEFT);
VX_SAME_VALUE(VX_ACTION_STRAFE_RIGHT, irr::EKA_STRAFE_RIGHT);
VX_SAME_VALUE(VX_ACTION_JUMP_UP, irr::EKA_JUMP_UP);
VX_SAME_VALUE(VX_ACTION_CROUCH, irr::EKA_CROUCH);
VX_SAME_VALUE(VX_ACTION_CROUCH + 1, irr::EKA_COUNT);

// The bindings of a client's key map that the camera can hold. The camera
// indexes its table of pressed actions by the action code, so an entry with
// an action it does not have would write outside that table: such entries
// are left out. A map with no entries (or a size below 1) gives the default keys.
std::vector<irr::SKeyMap> usableKeyMap(const KeyMapEntry* keyMap, int keyMapSize) {
    std::vector<irr::SKeyMap> usable;
    if (!keyMap || keyMapSize <= 0) return usable;
    usable.reserve(static_cast<size_t>(keyMapSize));
    for (int i = 0; i < keyMapSize; ++i) {
        if (keyMap[i].Action < 0 || keyMap[i].Action >= irr::EKA_COUNT) continue;
        usable.emplace_back(static_cast<irr::EKEY_ACTION>(keyMap[i].Action),
                            static_cast<irr::EKEY_CODE>(keyMap[i].KeyCode));
    }
    return usable;
}

// A first-person camera keeps the keys it last saw held, and sees keys only
// while it is the active camera: a key let go while another camera was active
// would leave it walking. It starts again with every key of its map up.
void releaseKeys(irr::scene::ICameraSceneNode* camera) {
    for (irr::scene::ISceneNodeAnimator* animator : camera->getAnimators()) {
        if (animator->getType() != irr::scene::ESNAT_CAMERA_FPS) continue;
        auto* fps = static_cast<irr::scene::ISceneNodeAnimatorCameraFPS*>(animator);
        const irr::core::array<irr::SKeyMap>& bindings = fps->getKeyMap();
        for (irr::u32 i = 0; i < bindings.size(); ++i) {
            irr::SEvent up{};
            up.EventType = irr::EET_KEY_INPUT_EVENT;
            up.KeyInput.Key = bindings[i].KeyCode;
            up.KeyInput.PressedDown = false;
            fps->OnEvent(up);
        }
    }
}

}  // namespace
}  // namespace vx

using namespace vx;

NodeHandle CreateCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ) try {
    if (!started(__func__)) return nullptr;
    return issue(context.SceneManager->addCameraSceneNode(
        nullptr, irr::core::vector3df(posX, posY, posZ), irr::core::vector3df(targetX, targetY, targetZ), -1));
}
VX_CATCH(nullptr)

NodeHandle CreateFPSCamera(NodeHandle parentHandle, float rotateSpeed, float moveSpeed, int id,
                           const KeyMapEntry* keyMap, int keyMapSize, int noVerticalMovement, float jumpSpeed) try {
    irr::scene::ISceneNode* parent = nullptr;
    if (!started(__func__) || !optional<Node>(__func__, parentHandle, parent)) return nullptr;
    std::vector<irr::SKeyMap> keys = usableKeyMap(keyMap, keyMapSize);
    return issue(context.SceneManager->addCameraSceneNodeFPS(parent, rotateSpeed, moveSpeed, id,
                                                             keys.empty() ? nullptr : keys.data(),
                                                             static_cast<irr::s32>(keys.size()),
                                                             flag8(noVerticalMovement), jumpSpeed, false));
}
VX_CATCH(nullptr)

void SetCameraFOV(NodeHandle camera, float fov) try {
    if (irr::scene::ICameraSceneNode* cam = live<Camera>(__func__, camera)) cam->setFOV(fov);
}
VX_CATCH()

// Any node can be placed this way, as SetObjectPosition does.
void SetCameraPosition(NodeHandle camera, float x, float y, float z) try {
    if (irr::scene::ISceneNode* n = live<Node>(__func__, camera)) {
        n->setPosition(irr::core::vector3df(x, y, z));
        placedAnew(n);
    }
}
VX_CATCH()

void SetCameraTarget(NodeHandle camera, float x, float y, float z) try {
    irr::scene::ICameraSceneNode* cam = live<Camera>(__func__, camera);
    if (!cam) return;
    // Aimed from where the camera stands now, also when it was placed since
    // the last frame: a first-person camera takes its rotation from the aim.
    cam->updateAbsolutePosition();
    const irr::core::vector3df target(x, y, z);
    if (target.equals(cam->getAbsolutePosition())) {
        misuse(__func__, "the target (%g, %g, %g) is where the camera stands: it would look nowhere", x, y, z);
        return;
    }
    cam->setTarget(target);
}
VX_CATCH()

void SetActiveCamera(NodeHandle camera) try {
    irr::scene::ICameraSceneNode* cam = live<Camera>(__func__, camera);
    if (!cam || context.SceneManager->getActiveCamera() == cam) return;
    releaseKeys(cam);
    context.SceneManager->setActiveCamera(cam);
}
VX_CATCH()

int ProjectToScreen(float x, float y, float z, int* outX, int* outY) try {
    if (!started(__func__) || !given(__func__, outX, "outX") || !given(__func__, outY, "outY")) return 0;
    irr::scene::ICameraSceneNode* cam = context.SceneManager->getActiveCamera();
    if (!cam) {
        misuse(__func__, "there is no active camera to look through");
        return 0;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        misuse(__func__, "(%g, %g, %g) is no point in the world", x, y, z);
        return 0;
    }
    // As the camera sees now, also when it was placed or aimed since the last
    // frame: the way PickObject casts its rays, backwards.
    updateWorld(cam);
    const irr::core::vector3d<double> eye(cam->getAbsolutePosition().X, cam->getAbsolutePosition().Y,
                                          cam->getAbsolutePosition().Z);
    const irr::core::vector3df target = cam->getTarget(), upVector = cam->getUpVector();
    irr::core::vector3d<double> forward = irr::core::vector3d<double>(target.X, target.Y, target.Z) - eye;
    forward.normalize();
    irr::core::vector3d<double> right = irr::core::vector3d<double>(upVector.X, upVector.Y, upVector.Z).crossProduct(forward);
    right.normalize();
    const irr::core::vector3d<double> up = forward.crossProduct(right);
    const irr::core::vector3d<double> along = irr::core::vector3d<double>(x, y, z) - eye;
    const double depth = along.dotProduct(forward);
    if (!(depth > 0.0)) return 0;
    const double h = std::tan(cam->getFOV() * 0.5), w = h * cam->getAspectRatio();
    const double across = along.dotProduct(right) / (depth * w), high = along.dotProduct(up) / (depth * h);
    const irr::core::dimension2du screen = context.VideoDriver->getScreenSize();
    const double px = std::floor((across + 1.0) * 0.5 * screen.Width);
    const double py = std::floor((1.0 - high) * 0.5 * screen.Height);
    if (!std::isfinite(px) || !std::isfinite(py)) return 0;
    // Far off the window a pixel only says which side the point lies on.
    constexpr double kFarthest = 1 << 30;
    *outX = static_cast<int>(std::max(-kFarthest, std::min(kFarthest, px)));
    *outY = static_cast<int>(std::max(-kFarthest, std::min(kFarthest, py)));
    return 1;
}
VX_CATCH(0)
// A first-person camera that stops taking input forgets the keys it held
// (their release would not reach it); started again, it takes the mouse
// from where it then is, without a turn.
void SetCameraInput(NodeHandle camera, int enabled) try {
    irr::scene::ICameraSceneNode* cam = live<Camera>(__func__, camera);
    if (!cam) return;
    const bool taking = flag32(enabled);
    if (taking == cam->isInputReceiverEnabled()) return;
    releaseKeys(cam);
    cam->setInputReceiverEnabled(taking);
}
VX_CATCH()
