// Collision geometry (triangle selectors) and ray and ellipsoid queries.
#include "context.h"

#include <utility>
#include <vector>

namespace vx {
namespace {

irr::scene::ISceneCollisionManager* collisions() { return context.SceneManager->getSceneCollisionManager(); }

// A selector reads its node's placement at every query but does not hold the
// node, so deleting the node would leave it reading freed memory. The
// selectors handed out hold their node for as long as they live: a node
// deleted from the scene then stays where it last stood for its selector.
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

SelectorHandle selectorHolding(irr::scene::ITriangleSelector* made, irr::scene::ISceneNode* held) {
    if (!made || !held) return handle(made);
    return handle(new NodeHoldingSelector(made, held));
}

// Octree selectors take the mesh's first frame at full detail.
SelectorHandle octreeSelector(MeshHandle meshHandle, NodeHandle nodeHandle) {
    if (!ready(meshHandle)) return nullptr;
    irr::scene::IMesh* frame = mesh(meshHandle)->getMesh(0, 255, -1, -1);
    if (!frame) return nullptr;
    return selectorHolding(context.SceneManager->createOctreeTriangleSelector(frame, node(nodeHandle), 128),
                           node(nodeHandle));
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
            const bool standsAside = camera(handle(child)) || light(handle(child));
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
    return handle(collisions()->getSceneNodeFromRayBB(ray, 0, true, nullptr));
}

// The hit-node variable of a query: the caller's, or a local one when the
// caller gave none. Its value goes in as it is (it is not cleared first) and
// whatever the collision manager left in it comes back out.
class HitNode {
public:
    explicit HitNode(NodeHandle* variable) : variable_(variable), value_(variable ? node(*variable) : nullptr) {}
    ~HitNode() {
        if (variable_) *variable_ = handle(value_);
    }
    irr::scene::ISceneNode*& value() { return value_; }
    NodeHandle result() const { return handle(value_); }

private:
    NodeHandle* variable_;
    irr::scene::ISceneNode* value_;
};

NodeHandle moveEllipsoid(SelectorHandle sel, const irr::core::vector3df& position,
                         const irr::core::vector3df& radius, const irr::core::vector3df& move,
                         irr::core::triangle3df& triangle, irr::core::vector3df& hit, Vec3* outPosition,
                         NodeHandle* outNode) {
    HitNode hitNode(outNode);
    bool falling = false;
    const irr::core::vector3df result =
        collisions()->getCollisionResultPosition(selector(sel), position, radius, move, triangle, hit, falling,
                                                 hitNode.value(), 0.0005f, irr::core::vector3df(0, 0, 0));
    *outPosition = vec3(result);
    return hitNode.result();
}

}  // namespace
}  // namespace vx

using namespace vx;

SelectorHandle CreateOctreeCollisionAnimated(MeshHandle meshHandle, NodeHandle nodeHandle) {
    return octreeSelector(meshHandle, nodeHandle);
}

SelectorHandle CreateOctreeCollisionStatic(MeshHandle meshHandle, NodeHandle nodeHandle) {
    return octreeSelector(meshHandle, nodeHandle);
}

SelectorHandle CreateBoxCollision(NodeHandle nodeHandle) {
    if (!ready(nodeHandle)) return nullptr;
    return selectorHolding(context.SceneManager->createTriangleSelectorFromBoundingBox(node(nodeHandle)),
                           node(nodeHandle));
}

SelectorHandle CreateTerrainCollision(NodeHandle terrainHandle, int lod) {
    if (!ready(terrainHandle)) return nullptr;
    irr::scene::ITerrainSceneNode* ground = terrain(terrainHandle);
    if (!ground) return nullptr;
    // The selector takes the terrain's index count for each patch as unsigned:
    // the -1 of a level of detail the terrain does not have (or the -2 of a
    // hidden patch under "each patch's current level", lod -1) would become a
    // count of four billion. Only a level the terrain has gives a selector.
    irr::core::array<irr::u32> indices;
    if (lod < 0 || ground->getIndicesForPatch(indices, 0, 0, lod) < 0) return nullptr;
    return selectorHolding(context.SceneManager->createTerrainTriangleSelector(ground, lod), ground);
}

NodeHandle RayCastObject(float startX, float startY, float startZ, float endX, float endY, float endZ) {
    if (!ready()) return nullptr;
    return nodeOnRay(irr::core::line3df(startX, startY, startZ, endX, endY, endZ));
}

NodeHandle RaycastObjectVector(const Vec3* start, const Vec3* end) {
    if (!ready(start, end)) return nullptr;
    return nodeOnRay(irr::core::line3df(vec(*start), vec(*end)));
}

NodeHandle RayCastFromCamera(NodeHandle cameraHandle) {
    if (!ready(cameraHandle)) return nullptr;
    irr::scene::ICameraSceneNode* cam = camera(cameraHandle);
    if (!cam) return nullptr;
    RayCandidates candidates;
    return handle(collisions()->getSceneNodeFromCameraBB(cam, 0, true));
}

int RaycastSimpleVector(const Vec3* start, const Vec3* end, SelectorHandle sel, Vec3* outPoint, NodeHandle* outNode) {
    if (!ready(start, end, sel, outPoint)) return 0;
    HitNode hitNode(outNode);
    irr::core::vector3df point(0, 0, 0);
    irr::core::triangle3df triangle;
    triangle.set(point, point, point);
    const bool hit = collisions()->getCollisionPoint(irr::core::line3df(vec(*start), vec(*end)), selector(sel), point,
                                                     triangle, hitNode.value());
    if (!hit) return 0;
    *outPoint = vec3(point);
    return 1;
}

NodeHandle RaycastEllipsoidFloats(SelectorHandle sel, float posX, float posY, float posZ, float radiusX, float radiusY,
                                  float radiusZ, float moveX, float moveY, float moveZ, Vec3* outPosition,
                                  NodeHandle* outNode) {
    if (!ready(sel, outPosition)) return nullptr;
    irr::core::triangle3df triangle;
    irr::core::vector3df hit;
    return moveEllipsoid(sel, irr::core::vector3df(posX, posY, posZ), irr::core::vector3df(radiusX, radiusY, radiusZ),
                         irr::core::vector3df(moveX, moveY, moveZ), triangle, hit, outPosition, outNode);
}

NodeHandle RaycastEllipsoidVectors(SelectorHandle sel, const Vec3* position, const Vec3* radius, const Vec3* move,
                                   HitTriangle* outTriangle, Vec3* outHit, Vec3* outPosition, NodeHandle* outNode) {
    if (!ready(sel, position, radius, move, outTriangle, outHit, outPosition)) return nullptr;
    irr::core::triangle3df triangle(vec(outTriangle->A), vec(outTriangle->B), vec(outTriangle->C));
    irr::core::vector3df hit = vec(*outHit);
    const NodeHandle result =
        moveEllipsoid(sel, vec(*position), vec(*radius), vec(*move), triangle, hit, outPosition, outNode);
    *outTriangle = HitTriangle{vec3(triangle.pointA), vec3(triangle.pointB), vec3(triangle.pointC)};
    *outHit = vec3(hit);
    return result;
}

int GetSlideX(void) { return 1; }
int GetSlideY(void) { return 1; }
int GetSlideZ(void) { return 1; }
