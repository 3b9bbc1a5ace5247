// Cameras: fixed and first-person, field of view, placement.
#include "context.h"

#include <vector>

namespace vx {
namespace {

static_assert(sizeof(KeyMapEntry) == sizeof(irr::SKeyMap), "a key map entry is an SKeyMap");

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

}  // namespace
}  // namespace vx

using namespace vx;

NodeHandle CreateCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ) {
    if (!ready()) return nullptr;
    irr::scene::ICameraSceneNode* camera = context.SceneManager->addCameraSceneNode(
        nullptr, irr::core::vector3df(posX, posY, posZ), irr::core::vector3df(targetX, targetY, targetZ), -1);
    return handle(static_cast<irr::scene::ISceneNode*>(camera));
}

NodeHandle CreateFPSCamera(NodeHandle parent, float rotateSpeed, float moveSpeed, int id, const KeyMapEntry* keyMap,
                           int keyMapSize, int noVerticalMovement, float jumpSpeed) {
    if (!ready()) return nullptr;
    std::vector<irr::SKeyMap> keys = usableKeyMap(keyMap, keyMapSize);
    irr::scene::ICameraSceneNode* camera = context.SceneManager->addCameraSceneNodeFPS(
        node(parent), rotateSpeed, moveSpeed, id, keys.empty() ? nullptr : keys.data(),
        static_cast<irr::s32>(keys.size()), flag8(noVerticalMovement), jumpSpeed, false);
    return handle(static_cast<irr::scene::ISceneNode*>(camera));
}

void SetCameraFOV(NodeHandle cameraHandle, float fov) {
    if (!ready(cameraHandle)) return;
    if (irr::scene::ICameraSceneNode* cam = camera(cameraHandle)) cam->setFOV(fov);
}

void SetCameraPosition(NodeHandle cameraHandle, float x, float y, float z) {
    if (!ready(cameraHandle)) return;
    node(cameraHandle)->setPosition(irr::core::vector3df(x, y, z));
}
