// Collision geometry (triangle selectors) and ray and ellipsoid queries.
#include "handles.h"

#include <utility>
#include <vector>

namespace vx {
namespace {

irr::scene::ISceneCollisionManager* collisions() { return context.SceneManager->getSceneCollisionManager(); }

// A selector reads its node's placement at every query but does not hold the
// node. The selectors handed out end with their node (ObjectDelete,
// DeleteAllObjects and StopEngine drop them as the node goes); each also
// holds its node while it lives, so that in whatever order the two are given
// back, a selector never reads a freed node.
class NodeHoldingSelector : public irr::scene::ITriangleSelector {
public:
    NodeHoldingSelector(irr::scene::ITriangleSelector* inner, irr::scene::ISceneNode* held)
        : inner_(inner), held_(held) {
        held_->grab();
    }
    ~NodeHoldingSelector() override {
        inner_->drop();
        held_->drop();
    }
    irr::s32 getTriangleCount() const override { return inner_->getTriangleCount(); }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::matrix4* transform) const override {
        inner_->getTriangles(triangles, arraySize, outTriangleCount, transform);
    }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::aabbox3df& box, const irr::core::matrix4* transform) const override {
        inner_->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
    }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::line3df& line, const irr::core::matrix4* transform) const override {
        inner_->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
    }
    irr::scene::ISceneNode* getSceneNodeForTriangle(irr::u32 index) const override {
        return inner_->getSceneNodeForTriangle(index);
    }
    irr::u32 getSelectorCount() const override { return inner_->getSelectorCount(); }
    irr::scene::ITriangleSelector* getSelector(irr::u32 index) override {
        irr::scene::ITriangleSelector* s = inner_->getSelector(index);
        return s == inner_ ? this : s;
    }
    const irr::scene::ITriangleSelector* getSelector(irr::u32 index) const override {
        const irr::scene::ITriangleSelector* s = inner_->getSelector(index);
        return s == inner_ ? this : s;
    }

private:
    irr::scene::ITriangleSelector* inner_;
    irr::scene::ISceneNode* held_;
};

// Hands out a selector made for a node (or none): it ends with that node.
SelectorHandle issueHolding(irr::scene::ITriangleSelector* made, irr::scene::ISceneNode* madeFor) {
    if (!made) return nullptr;
    if (!madeFor) return issue(made, nullptr);
    irr::scene::ITriangleSelector* holding = nullptr;
    try {
        holding = new NodeHoldingSelector(made, madeFor);
    } catch (...) {
        made->drop();
        throw;
    }
    return issue(holding, madeFor);
}

// Octree selectors take the mesh's first frame at full detail.
SelectorHandle octreeSelector(const char* function, MeshHandle meshHandle, NodeHandle nodeHandle) {
    irr::scene::IAnimatedMesh* mesh = live<Mesh>(function, meshHandle);
    irr::scene::ISceneNode* placedBy = nullptr;
    if (!mesh || !optional<Node>(function, nodeHandle, placedBy)) return nullptr;
    irr::scene::IMesh* frame = mesh->getMesh(0, 255, -1, -1);
    if (!frame) return nullptr;
    return issueHolding(context.SceneManager->createOctreeTriangleSelector(frame, placedBy, 128), placedBy);
}

// Cameras and lights are no things a ray can meet, yet each has a box: a
// camera's is its whole view volume and a light's spans its reach, so one of
// them would be "met" by nearly any ray (a camera that sees nothing would see
// itself). While a ray is cast against nodes they stand aside as debug
// objects, which the collision manager skips without skipping their
// children; every other node takes part, whatever its own debug setting.
class RayCandidates {
public:
    RayCandidates() { mark(context.SceneManager->getRootSceneNode()); }
    ~RayCandidates() {
        for (const auto& [n, was] : changed_) n->setIsDebugObject(was);
    }
    RayCandidates(const RayCandidates&) = delete;
    RayCandidates& operator=(const RayCandidates&) = delete;

private:
    void mark(irr::scene::ISceneNode* parent) {
        for (irr::scene::ISceneNode* child : parent->getChildren()) {
            const bool standsAside = Camera::fits(*child) || Light::fits(*child);
            if (child->isDebugObject() != standsAside) {
                changed_.emplace_back(child, child->isDebugObject());
                child->setIsDebugObject(standsAside);
            }
            mark(child);
        }
    }
    std::vector<std::pair<irr::scene::ISceneNode*, bool>> changed_;
};

NodeHandle nodeOnRay(const irr::core::line3df& ray) {
    RayCandidates candidates;
    return reveal(collisions()->getSceneNodeFromRayBB(ray, 0, true, nullptr));
}

// The hit-node variable of a query: the caller's, or a local one when the
// caller gave none. Its value goes in as it is (it is not cleared first, nor
// read through) and whatever the collision manager left in it comes back
// out; a node it wrote is handed out as any other.
class HitNode {
public:
    explicit HitNode(NodeHandle* variable)
        : variable_(variable), before_(variable ? node(*variable) : nullptr), value_(before_) {}
    irr::scene::ISceneNode*& value() { return value_; }
    NodeHandle result() {
        const NodeHandle out = value_ == before_ ? handle(value_) : reveal(value_);
        if (variable_) *variable_ = out;
        return out;
    }

private:
    NodeHandle* variable_;
    irr::scene::ISceneNode* before_;
    irr::scene::ISceneNode* value_;
};

NodeHandle moveEllipsoid(irr::scene::ITriangleSelector* sel, const irr::core::vector3df& position,
                         const irr::core::vector3df& radius, const irr::core::vector3df& move,
                         irr::core::triangle3df& triangle, irr::core::vector3df& hit, Vec3* outPosition,
                         NodeHandle* outNode) {
    HitNode hitNode(outNode);
    bool falling = false;
    const irr::core::vector3df result =
        collisions()->getCollisionResultPosition(sel, position, radius, move, triangle, hit, falling, hitNode.value(),
                                                 0.0005f, irr::core::vector3df(0, 0, 0));
    *outPosition = toVec3(result);
    return hitNode.result();
}

}  // namespace
}  // namespace vx

using namespace vx;

SelectorHandle CreateOctreeCollisionAnimated(MeshHandle mesh, NodeHandle node) try {
    return octreeSelector(__func__, mesh, node);
}
VX_CATCH(nullptr)

SelectorHandle CreateOctreeCollisionStatic(MeshHandle mesh, NodeHandle node) try {
    return octreeSelector(__func__, mesh, node);
}
VX_CATCH(nullptr)

SelectorHandle CreateBoxCollision(NodeHandle nodeHandle) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, nodeHandle);
    if (!n) return nullptr;
    return issueHolding(context.SceneManager->createTriangleSelectorFromBoundingBox(n), n);
}
VX_CATCH(nullptr)

SelectorHandle CreateTerrainCollision(NodeHandle terrainHandle, int lod) try {
    irr::scene::ITerrainSceneNode* ground = live<Terrain>(__func__, terrainHandle);
    if (!ground) return nullptr;
    // The selector takes the terrain's index count for each patch as unsigned:
    // the -1 of a level of detail the terrain does not have (or the -2 of a
    // hidden patch under "each patch's current level", lod -1) would become a
    // count of four billion. Only a level the terrain has gives a selector.
    irr::core::array<irr::u32> indices;
    if (lod < 0 || ground->getIndicesForPatch(indices, 0, 0, lod) < 0) {
        fail(__func__, "the terrain has no level of detail %d", lod);
        return nullptr;
    }
    return issueHolding(context.SceneManager->createTerrainTriangleSelector(ground, lod), ground);
}
VX_CATCH(nullptr)

NodeHandle RayCastObject(float startX, float startY, float startZ, float endX, float endY, float endZ) try {
    if (!started(__func__)) return nullptr;
    return nodeOnRay(irr::core::line3df(startX, startY, startZ, endX, endY, endZ));
}
VX_CATCH(nullptr)

NodeHandle RaycastObjectVector(const Vec3* start, const Vec3* end) try {
    if (!started(__func__) || !given(__func__, start, "start") || !given(__func__, end, "end")) return nullptr;
    return nodeOnRay(irr::core::line3df(toIrr(*start), toIrr(*end)));
}
VX_CATCH(nullptr)

NodeHandle RayCastFromCamera(NodeHandle cameraHandle) try {
    irr::scene::ICameraSceneNode* cam = live<Camera>(__func__, cameraHandle);
    if (!cam) return nullptr;
    RayCandidates candidates;
    return reveal(collisions()->getSceneNodeFromCameraBB(cam, 0, true));
}
VX_CATCH(nullptr)

int RaycastSimpleVector(const Vec3* start, const Vec3* end, SelectorHandle selectorHandle, Vec3* outPoint,
                        NodeHandle* outNode) try {
    if (!started(__func__) || !given(__func__, start, "start") || !given(__func__, end, "end")) return 0;
    irr::scene::ITriangleSelector* sel = live<Selector>(__func__, selectorHandle);
    if (!sel || !given(__func__, outPoint, "outPoint")) return 0;
    HitNode hitNode(outNode);
    irr::core::vector3df point(0, 0, 0);
    irr::core::triangle3df triangle;
    triangle.set(point, point, point);
    const bool hit = collisions()->getCollisionPoint(irr::core::line3df(toIrr(*start), toIrr(*end)), sel, point,
                                                     triangle, hitNode.value());
    hitNode.result();
    if (!hit) return 0;
    *outPoint = toVec3(point);
    return 1;
}
VX_CATCH(0)

NodeHandle RaycastEllipsoidFloats(SelectorHandle selectorHandle, float posX, float posY, float posZ, float radiusX,
                                  float radiusY, float radiusZ, float moveX, float moveY, float moveZ,
                                  Vec3* outPosition, NodeHandle* outNode) try {
    irr::scene::ITriangleSelector* sel = live<Selector>(__func__, selectorHandle);
    if (!sel || !given(__func__, outPosition, "outPosition")) return nullptr;
    irr::core::triangle3df triangle;
    irr::core::vector3df hit;
    return moveEllipsoid(sel, irr::core::vector3df(posX, posY, posZ), irr::core::vector3df(radiusX, radiusY, radiusZ),
                         irr::core::vector3df(moveX, moveY, moveZ), triangle, hit, outPosition, outNode);
}
VX_CATCH(nullptr)

NodeHandle RaycastEllipsoidVectors(SelectorHandle selectorHandle, const Vec3* position, const Vec3* radius,
                                   const Vec3* move, HitTriangle* outTriangle, Vec3* outHit, Vec3* outPosition,
                                   NodeHandle* outNode) try {
    irr::scene::ITriangleSelector* sel = live<Selector>(__func__, selectorHandle);
    if (!sel || !given(__func__, position, "position") || !given(__func__, radius, "radius") ||
        !given(__func__, move, "move") || !given(__func__, outTriangle, "outTriangle") ||
        !given(__func__, outHit, "outHit") || !given(__func__, outPosition, "outPosition"))
        return nullptr;
    irr::core::triangle3df triangle(toIrr(outTriangle->A), toIrr(outTriangle->B), toIrr(outTriangle->C));
    irr::core::vector3df hit = toIrr(*outHit);
    const NodeHandle result =
        moveEllipsoid(sel, toIrr(*position), toIrr(*radius), toIrr(*move), triangle, hit, outPosition, outNode);
    *outTriangle = HitTriangle{toVec3(triangle.pointA), toVec3(triangle.pointB), toVec3(triangle.pointC)};
    *outHit = toVec3(hit);
    return result;
}
VX_CATCH(nullptr)

int GetSlideX(void) try { return truth(onOwnerThread(__func__)); }
VX_CATCH(0)
int GetSlideY(void) try { return truth(onOwnerThread(__func__)); }
VX_CATCH(0)
int GetSlideZ(void) try { return truth(onOwnerThread(__func__)); }
VX_CATCH(0)
