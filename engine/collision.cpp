// Collision geometry (triangle selectors), ray and ellipsoid queries,
// collision responses (walking, falling, jumping) and picking with the mouse.
#include "handles.h"
#include "placement.h"
#include "response.h"

#include <algorithm>
#include <cmath>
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

// One selector made of many. Irrlicht's own meta selector tells the node of
// a triangle by counting through its members' whole triangle counts, while
// the collision manager asks it for the index of a triangle among those a
// query gave (those near a ray, in a box): a ray that met the second member
// was said to meet the first. This one keeps, for the last query, which
// member gave which triangles. A member is held while it belongs; it leaves
// when its handle ends (lifetimes.cpp).
class MetaSelector : public irr::scene::IMetaTriangleSelector {
public:
    ~MetaSelector() override { removeAllTriangleSelectors(); }

    irr::s32 getTriangleCount() const override {
        irr::s32 count = 0;
        for (const Member& m : members_) count += m.selector->getTriangleCount();
        return count;
    }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::matrix4* transform) const override {
        gather(arraySize, outTriangleCount, [&](irr::scene::ITriangleSelector* s, irr::s32 at, irr::s32& got) {
            s->getTriangles(triangles + at, arraySize - at, got, transform);
        });
    }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::aabbox3df& box, const irr::core::matrix4* transform) const override {
        gather(arraySize, outTriangleCount, [&](irr::scene::ITriangleSelector* s, irr::s32 at, irr::s32& got) {
            s->getTriangles(triangles + at, arraySize - at, got, box, transform);
        });
    }
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::line3df& line, const irr::core::matrix4* transform) const override {
        gather(arraySize, outTriangleCount, [&](irr::scene::ITriangleSelector* s, irr::s32 at, irr::s32& got) {
            s->getTriangles(triangles + at, arraySize - at, got, line, transform);
        });
    }
    // The node of a triangle the last query gave.
    irr::scene::ISceneNode* getSceneNodeForTriangle(irr::u32 index) const override {
        for (const Member& m : members_)
            if (index >= m.first && index < m.first + m.given) return m.selector->getSceneNodeForTriangle(index - m.first);
        return nullptr;
    }
    irr::u32 getSelectorCount() const override { return static_cast<irr::u32>(members_.size()); }
    irr::scene::ITriangleSelector* getSelector(irr::u32 index) override {
        return index < members_.size() ? members_[index].selector : nullptr;
    }
    const irr::scene::ITriangleSelector* getSelector(irr::u32 index) const override {
        return index < members_.size() ? members_[index].selector : nullptr;
    }

    // A selector already there is not added twice.
    void addTriangleSelector(irr::scene::ITriangleSelector* toAdd) override {
        if (!toAdd || has(toAdd)) return;
        members_.push_back(Member{toAdd, 0, 0});
        toAdd->grab();
    }
    bool removeTriangleSelector(irr::scene::ITriangleSelector* toRemove) override {
        for (auto it = members_.begin(); it != members_.end(); ++it)
            if (it->selector == toRemove) {
                members_.erase(it);
                toRemove->drop();
                return true;
            }
        return false;
    }
    void removeAllTriangleSelectors() override {
        for (const Member& m : members_) m.selector->drop();
        members_.clear();
    }
    bool has(const irr::scene::ITriangleSelector* s) const {
        for (const Member& m : members_)
            if (m.selector == s) return true;
        return false;
    }

private:
    struct Member {
        irr::scene::ITriangleSelector* selector;
        mutable irr::u32 first, given;  // its triangles in the last query's answer
    };

    template <typename Query>
    void gather(irr::s32 arraySize, irr::s32& outTriangleCount, Query query) const {
        irr::s32 done = 0;
        for (const Member& m : members_) {
            irr::s32 got = 0;
            if (done < arraySize) query(m.selector, done, got);
            m.first = static_cast<irr::u32>(done);
            m.given = static_cast<irr::u32>(got > 0 ? got : 0);
            done += static_cast<irr::s32>(m.given);
        }
        outTriangleCount = done;
    }

    std::vector<Member> members_;
};

// Whether a live selector is a meta selector.
struct Meta {
    static bool fits(const irr::scene::ITriangleSelector& s) { return dynamic_cast<const MetaSelector*>(&s); }
};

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
// itself). A sky box stands around the camera, a particle system's box and a
// shadow volume's are wherever their particles or shadow reach, a pivot is
// an empty point that only carries others, and a text label is only its
// text. None of them is ever hit.
bool neverHit(const irr::scene::ISceneNode& n) {
    switch (n.getType()) {
        case irr::scene::ESNT_TEXT:
        case irr::scene::ESNT_SKY_BOX:
        case irr::scene::ESNT_SKY_DOME:
        case irr::scene::ESNT_PARTICLE_SYSTEM:
        case irr::scene::ESNT_SHADOW_VOLUME:
        case irr::scene::ESNT_EMPTY: return true;
        default: return Camera::fits(n) || Light::fits(n);
    }
}

// A node SetObjectPickable took out of picking is marked as a debug object,
// which the collision manager's ray casts skip (nothing else in the engine
// reads the mark). While a ray is cast against nodes, the ones never hit
// stand aside as debug objects too; the collision manager does not skip
// their children.
bool pickable(const irr::scene::ISceneNode& n) { return !n.isDebugObject() && !neverHit(n); }

class RayCandidates {
public:
    RayCandidates() { mark(context.SceneManager->getRootSceneNode()); }
    ~RayCandidates() {
        for (irr::scene::ISceneNode* n : changed_) n->setIsDebugObject(false);
    }
    RayCandidates(const RayCandidates&) = delete;
    RayCandidates& operator=(const RayCandidates&) = delete;

private:
    void mark(irr::scene::ISceneNode* parent) {
        for (irr::scene::ISceneNode* child : parent->getChildren()) {
            if (!child->isDebugObject() && neverHit(*child)) {
                changed_.push_back(child);
                child->setIsDebugObject(true);
            }
            mark(child);
        }
    }
    std::vector<irr::scene::ISceneNode*> changed_;
};

// The world box of every visible node a ray can meet, grown by each.
void addCandidateBoxes(irr::scene::ISceneNode* parent, irr::core::aabbox3d<double>& all, bool& any) {
    for (irr::scene::ISceneNode* child : parent->getChildren()) {
        if (!child->isVisible()) continue;
        if (!child->isDebugObject()) {
            irr::core::aabbox3df box = child->getBoundingBox();
            child->getAbsoluteTransformation().transformBoxEx(box);
            for (const irr::core::vector3df& p : {box.MinEdge, box.MaxEdge}) {
                const irr::core::vector3d<double> at(p.X, p.Y, p.Z);
                if (any)
                    all.addInternalPoint(at);
                else
                    all.reset(at);
                any = true;
            }
        }
        addCandidateBoxes(child, all, any);
    }
}

// A ray that reaches far (past 1e7 world units, where a float's steps pass
// a unit and its length's square soon overflows) is cut, in double, to the
// part that crosses the candidates' boxes, in the same direction: the
// collision manager then measures near the nodes. False when it crosses none.
bool cutToCandidates(irr::core::line3df& ray) {
    constexpr double kFar = 1e7;
    const double s[3] = {ray.start.X, ray.start.Y, ray.start.Z}, e[3] = {ray.end.X, ray.end.Y, ray.end.Z};
    bool far = false;
    for (int axis = 0; axis < 3; ++axis) far = far || !(std::fabs(s[axis]) <= kFar && std::fabs(e[axis]) <= kFar);
    if (!far) return true;
    irr::core::aabbox3d<double> all;
    bool any = false;
    addCandidateBoxes(context.SceneManager->getRootSceneNode(), all, any);
    if (!any) return false;
    const double lo[3] = {all.MinEdge.X - 1, all.MinEdge.Y - 1, all.MinEdge.Z - 1};
    const double hi[3] = {all.MaxEdge.X + 1, all.MaxEdge.Y + 1, all.MaxEdge.Z + 1};
    // Where the ray enters and leaves, and the side of the box it crosses
    // there: that coordinate is the side's own, the others follow the ray.
    double enter = 0.0, leave = 1.0;
    int enterAxis = -1, leaveAxis = -1;
    double enterSide = 0.0, leaveSide = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = e[axis] - s[axis];
        if (d == 0.0) {
            if (!(s[axis] >= lo[axis] && s[axis] <= hi[axis])) return false;
            continue;
        }
        const double near = d > 0 ? lo[axis] : hi[axis], far = d > 0 ? hi[axis] : lo[axis];
        const double t0 = (near - s[axis]) / d, t1 = (far - s[axis]) / d;
        if (t0 > enter) enter = t0, enterAxis = axis, enterSide = near;
        if (t1 < leave) leave = t1, leaveAxis = axis, leaveSide = far;
        if (!(enter <= leave)) return false;
    }
    const auto at = [&](double t, int axis, double side, const double* end) {
        if (axis < 0) return irr::core::vector3df(float(end[0]), float(end[1]), float(end[2]));
        double p[3];
        for (int i = 0; i < 3; ++i) p[i] = i == axis ? side : e[i] == s[i] ? s[i] : s[i] + (e[i] - s[i]) * t;
        return irr::core::vector3df(float(p[0]), float(p[1]), float(p[2]));
    };
    ray = irr::core::line3df(at(enter, enterAxis, enterSide, s), at(leave, leaveAxis, leaveSide, e));
    return true;
}

NodeHandle nodeOnRay(irr::core::line3df ray) {
    RayCandidates candidates;
    if (!cutToCandidates(ray)) return nullptr;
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

// ---- Collision responses ------------------------------------------------------

// The largest radius, gravity, eye offset, jump and fall speed a response
// takes: the collision manager squares (and squares again) distances
// measured in radii, which overflow a float far below its largest value.
constexpr float kMostResponseValue = 1e6f;

// Moves a node as an ellipsoid through a selector's triangles each frame, as
// Irrlicht's own response does (the collision manager slides it along what it
// meets and up steps), and lets it fall under gravity in world units per
// second per second. Irrlicht's own adds its gravity to the fall of every
// frame as a step, so that it falls faster the higher the frame rate; here
// each frame falls by the distance its time gives. The type is Irrlicht's, so
// that a first-person camera's jump key finds it.
//
// The selector is not held: a selector holds the node it was made for, and a
// node made of the very selector it walks on (or one above it) would never be
// freed. It is asked of the registry instead, each frame: once its handle has
// ended, the node walks free.
class Response : public irr::scene::ISceneNodeAnimatorCollisionResponse {
public:
    Response(irr::scene::ITriangleSelector* world, const irr::core::vector3df& radius, float gravity, float offsetY)
        : world_(world), radius_(radius), gravity_(gravity), translation_(0, offsetY, 0) {}

    void animateNode(irr::scene::ISceneNode* n, irr::u32 timeMs) override {
        if (world_ && handles.kindOf(world_) != Kind::Selector) world_ = nullptr;
        if (!world_) {
            falling_ = true;
            fallSpeed_ = 0.0f;
            return;
        }
        if (restart_) {
            last_ = n->getPosition();
            lastTime_ = timeMs;
            fallSpeed_ = 0.0f;
            restart_ = false;
            return;
        }
        const float seconds = static_cast<float>(timeMs - lastTime_) * 0.001f;
        lastTime_ = timeMs;
        const irr::core::vector3df before = n->getPosition();
        const irr::core::vector3df centre = last_ - translation_, walk = before - last_;
        // The world's clock stands (a paused world): nothing falls, and a
        // body at rest is not probed; a move still collides.
        if (seconds == 0.0f) {
            if (walk == irr::core::vector3df(0, 0, 0)) return;
            bool ignored = false;
            moveTo(n, before, slide(centre, walk, irr::core::vector3df(0, 0, 0), ignored) + translation_);
            return;
        }
        // The fall this frame from the speed it falls at (up while a jump
        // rises), at least a little way, so that a body at rest finds the
        // ground it stands on.
        const float fall = fallSpeed_ * seconds + 0.5f * gravity_ * seconds * seconds;
        const float drop = fall < 0.0f ? fall : std::fmax(fall, radius_.Y * minimalProbe);
        bool inAir = false;
        const irr::core::vector3df at =
            slide(centre, walk, irr::core::vector3df(0, gravity_ > 0.0f ? -drop : 0.0f, 0), inAir);
        const irr::core::vector3df after = at + translation_;
        // Places so far out, or ellipsoids so small against them, that the
        // collision manager's squares overflow give no place: the body
        // stays where it was put, at rest.
        if (!std::isfinite(after.X) || !std::isfinite(after.Y) || !std::isfinite(after.Z)) {
            falling_ = true;
            fallSpeed_ = 0.0f;
            last_ = before;
            return;
        }
        // What stops a jump's rise is a ceiling, not ground to stand on.
        falling_ = gravity_ <= 0.0f || inAir || drop < 0.0f;
        fallSpeed_ = inAir ? std::fmin(fallSpeed_ + gravity_ * seconds, kMostResponseValue) : 0.0f;
        moveTo(n, before, after);
    }
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override {
        return nullptr;
    }
    irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return irr::scene::ESNAT_COLLISION_RESPONSE; }

    // Not falling: standing on something (never with no gravity).
    bool isFalling() const override { return falling_; }
    // A jump from the ground; speed in world units per second.
    void jump(irr::f32 speed) override {
        if (falling_ || !(speed > 0.0f) || speed > kMostResponseValue) return;
        fallSpeed_ = -speed;
        falling_ = true;
    }
    // Placed by the client: the next frame starts from where it now is.
    void placed() {
        restart_ = true;
        falling_ = true;
    }

    void setEllipsoidRadius(const irr::core::vector3df& radius) override { radius_ = radius; }
    irr::core::vector3df getEllipsoidRadius() const override { return radius_; }
    void setGravity(const irr::core::vector3df& gravity) override { gravity_ = -gravity.Y; }
    irr::core::vector3df getGravity() const override { return irr::core::vector3df(0, -gravity_, 0); }
    void setAnimateTarget(bool) override {}
    bool getAnimateTarget() const override { return true; }
    void setEllipsoidTranslation(const irr::core::vector3df& translation) override { translation_ = translation; }
    irr::core::vector3df getEllipsoidTranslation() const override { return translation_; }
    void setWorld(irr::scene::ITriangleSelector* world) override { world_ = world; }
    irr::scene::ITriangleSelector* getWorld() const override { return world_; }
    void setTargetNode(irr::scene::ISceneNode*) override {}
    irr::scene::ISceneNode* getTargetNode() const override { return nullptr; }
    bool collisionOccurred() const override { return false; }
    const irr::core::vector3df& getCollisionPoint() const override { return last_; }
    const irr::core::triangle3df& getCollisionTriangle() const override { return noTriangle_; }
    const irr::core::vector3df& getCollisionResultPosition() const override { return last_; }
    irr::scene::ISceneNode* getCollisionNode() const override { return nullptr; }
    void setCollisionCallback(irr::scene::ICollisionCallback*) override {}

private:
    // Puts the node where its ellipsoid came to; a camera keeps looking the
    // same way from there.
    void moveTo(irr::scene::ISceneNode* n, const irr::core::vector3df& before, const irr::core::vector3df& after) {
        n->setPosition(after);
        if (Camera::fits(*n)) {
            auto* cam = static_cast<irr::scene::ICameraSceneNode*>(n);
            n->updateAbsolutePosition();
            cam->setTarget(cam->getTarget() + (after - before));
        }
        last_ = after;
    }

    // Irrlicht's own sliding speed, as the ellipsoid queries use it.
    static constexpr float slidingSpeed = 0.0005f;
    // A fraction of the ellipsoid's height: four times the distance the
    // collision manager keeps a body off a triangle.
    static constexpr float minimalProbe = 0.002f;

    // The ellipsoid's centre after a move and a fall through the world;
    // inAir when the fall met nothing.
    irr::core::vector3df slide(const irr::core::vector3df& centre, const irr::core::vector3df& move,
                               const irr::core::vector3df& fall, bool& inAir) const {
        irr::core::triangle3df triangle;
        irr::core::vector3df hit;
        irr::scene::ISceneNode* met = nullptr;
        inAir = false;
        return collisions()->getCollisionResultPosition(world_, centre, radius_, move, triangle, hit, inAir, met,
                                                        slidingSpeed, fall);
    }

    irr::scene::ITriangleSelector* world_;
    irr::core::vector3df radius_;
    float gravity_;
    irr::core::vector3df translation_;
    irr::core::vector3df last_;
    irr::u32 lastTime_ = 0;
    float fallSpeed_ = 0.0f;  // world units per second, downwards
    bool falling_ = true;
    bool restart_ = true;
    irr::core::triangle3df noTriangle_;
};

// The node's response, or null. The library makes no other animator of
// this type.
Response* responseOf(irr::scene::ISceneNode* n) {
    for (irr::scene::ISceneNodeAnimator* a : n->getAnimators())
        if (a->getType() == irr::scene::ESNAT_COLLISION_RESPONSE) return static_cast<Response*>(a);
    return nullptr;
}

Response* responseFor(const char* function, NodeHandle h) {
    irr::scene::ISceneNode* n = live<Node>(function, h);
    if (!n) return nullptr;
    Response* r = responseOf(n);
    if (!r) misuse(function, "the node has no collision response (AddCollisionResponse)");
    return r;
}

// ---- Picking ------------------------------------------------------------------

// The ray through a window point (fractions of its width and height) from the
// active camera to its far plane, as the camera sees now.
irr::core::line3df rayThrough(irr::scene::ICameraSceneNode* cam, float x, float y) {
    updateWorld(cam);
    const irr::core::vector3df eye = cam->getAbsolutePosition();
    irr::core::vector3df forward = (cam->getTarget() - eye).normalize();
    irr::core::vector3df right = cam->getUpVector().crossProduct(forward).normalize();
    const irr::core::vector3df up = forward.crossProduct(right);
    const float h = std::tan(cam->getFOV() * 0.5f);
    const float w = h * cam->getAspectRatio();
    const irr::core::vector3df direction =
        (forward + right * ((2.0f * x - 1.0f) * w) + up * ((1.0f - 2.0f * y) * h)).normalize();
    return irr::core::line3df(eye, eye + direction * cam->getFarValue());
}

// Where the ray enters the node's box from outside, in the world; false when
// it does not meet the box, or starts inside it (or on it).
bool entersBox(irr::scene::ISceneNode* n, const irr::core::line3df& ray, irr::core::vector3df& out) {
    irr::core::matrix4 toNode;
    if (!n->getAbsoluteTransformation().getInverse(toNode)) return false;
    irr::core::vector3df start = ray.start, end = ray.end;
    toNode.transformVect(start);
    toNode.transformVect(end);
    const irr::core::aabbox3df& box = n->getBoundingBox();
    if (box.isPointInside(start)) return false;
    const irr::core::vector3df along = end - start;
    float enter = 0.0f, leave = 1.0f;
    const float s[3] = {start.X, start.Y, start.Z}, d[3] = {along.X, along.Y, along.Z};
    const float lo[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
    const float hi[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0.0f) {
            if (s[axis] < lo[axis] || s[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - s[axis]) / d[axis], t1 = (hi[axis] - s[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
        if (enter > leave) return false;
    }
    out = ray.start + (ray.end - ray.start) * enter;
    return true;
}

// The nodes a selector (and every selector in it) is made for.
void nodesOf(irr::scene::ITriangleSelector* sel, std::vector<irr::scene::ISceneNode*>& out, int depth = 0) {
    for (irr::u32 i = 0; i < sel->getSelectorCount(); ++i) {
        irr::scene::ITriangleSelector* part = sel->getSelector(i);
        if (!part) continue;
        if (part != sel && depth < 32) {
            nodesOf(part, out, depth + 1);
        } else if (part->getTriangleCount() > 0) {
            if (irr::scene::ISceneNode* n = part->getSceneNodeForTriangle(0)) out.push_back(n);
        }
    }
}

// The nearest hit so far on a ray: the node, where, and how far from the
// ray's start.
struct Hit {
    irr::scene::ISceneNode* node = nullptr;
    irr::core::vector3df point;
    float distance = INFINITY;
    bool any = false;
};

// The nearest box under the visible nodes below parent that the ray enters
// from outside, of the nodes that can be picked and are not in skip.
void nearestBox(irr::scene::ISceneNode* parent, const irr::core::line3df& ray,
                const std::vector<irr::scene::ISceneNode*>& skip, Hit& best) {
    for (irr::scene::ISceneNode* child : parent->getChildren()) {
        if (!child->isVisible()) continue;
        irr::core::vector3df point;
        if (pickable(*child) && std::find(skip.begin(), skip.end(), child) == skip.end() &&
            entersBox(child, ray, point)) {
            const float distance = point.getDistanceFrom(ray.start);
            if (distance < best.distance) best = Hit{child, point, distance, true};
        }
        nearestBox(child, ray, skip, best);
    }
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

SelectorHandle CreateMetaSelector(void) try {
    if (!started(__func__)) return nullptr;
    return issueMeta(new MetaSelector());
}
VX_CATCH(nullptr)

int AddToMetaSelector(SelectorHandle metaHandle, SelectorHandle selectorHandle) try {
    irr::scene::ITriangleSelector* whole = live<Selector>(__func__, metaHandle);
    irr::scene::ITriangleSelector* member = whole ? live<Selector>(__func__, selectorHandle) : nullptr;
    if (!member) return 0;
    if (!Meta::fits(*whole)) {
        misuse(__func__, "the selector to add to is no meta selector (CreateMetaSelector makes one)");
        return 0;
    }
    auto* meta = static_cast<MetaSelector*>(whole);
    // A meta selector in another could hold itself, or answer two queries
    // at once (the node of a triangle would then be the other one's).
    if (Meta::fits(*member)) {
        misuse(__func__, "a meta selector cannot be a member of one (add its members instead)");
        return 0;
    }
    meta->addTriangleSelector(member);
    return 1;
}
VX_CATCH(0)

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

// ---- Collision responses ------------------------------------------------------

void vx::placedAnew(irr::scene::ISceneNode* n) {
    if (n->getAnimators().empty()) return;
    if (Response* r = responseOf(n)) r->placed();
}

int AddCollisionResponse(NodeHandle nodeHandle, SelectorHandle worldHandle, float radiusX, float radiusY,
                         float radiusZ, float gravity, float offsetY) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, nodeHandle);
    irr::scene::ITriangleSelector* world = n ? live<Selector>(__func__, worldHandle) : nullptr;
    if (!world) return 0;
    if (!(radiusX > 0.0f && radiusY > 0.0f && radiusZ > 0.0f) || !std::isfinite(radiusX) || !std::isfinite(radiusY) ||
        !std::isfinite(radiusZ)) {
        misuse(__func__, "the radii (%g, %g, %g) are not all above 0", radiusX, radiusY, radiusZ);
        return 0;
    }
    static_assert(kMostResponseValue == 1e6f, "the messages name the bound");
    if (radiusX > kMostResponseValue || radiusY > kMostResponseValue || radiusZ > kMostResponseValue) {
        misuse(__func__, "the radii (%g, %g, %g) are not all 1e6 or less", radiusX, radiusY, radiusZ);
        return 0;
    }
    if (!(gravity >= 0.0f && gravity <= kMostResponseValue)) {
        misuse(__func__, "gravity %g is no magnitude (0 to 1e6 world units per second per second)", gravity);
        return 0;
    }
    if (!(std::fabs(offsetY) <= kMostResponseValue)) {
        misuse(__func__, "offsetY %g is not a distance of -1e6 to 1e6", offsetY);
        return 0;
    }
    Response* made = new Response(world, irr::core::vector3df(radiusX, radiusY, radiusZ), gravity, offsetY);
    // A second response replaces the first; the node holds the new one.
    if (Response* before = responseOf(n)) n->removeAnimator(before);
    n->addAnimator(made);
    made->drop();
    return 1;
}
VX_CATCH(0)

int ObjectOnGround(NodeHandle n) try {
    Response* r = responseFor(__func__, n);
    return r ? truth(!r->isFalling()) : 0;
}
VX_CATCH(0)

void JumpObject(NodeHandle n, float speed) try {
    Response* r = responseFor(__func__, n);
    if (!r) return;
    if (speed > kMostResponseValue) {
        misuse(__func__, "speed %g is above 1e6 world units per second", speed);
        return;
    }
    r->jump(speed);
}
VX_CATCH()

void RemoveCollisionResponse(NodeHandle n) try {
    Response* r = responseFor(__func__, n);
    if (r) node(n)->removeAnimator(r);
}
VX_CATCH()

// ---- Picking ------------------------------------------------------------------

NodeHandle PickObject(float x, float y, SelectorHandle selectorHandle, Vec3* outPoint) try {
    irr::scene::ITriangleSelector* sel = nullptr;
    if (!started(__func__) || !optional<Selector>(__func__, selectorHandle, sel) ||
        !given(__func__, outPoint, "outPoint"))
        return nullptr;
    irr::scene::ICameraSceneNode* cam = context.SceneManager->getActiveCamera();
    if (!cam) {
        misuse(__func__, "there is no active camera to look through");
        return nullptr;
    }
    if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) {
        misuse(__func__, "x and y are fractions of the window, 0.0 to 1.0 (0 the left and top edges): "
                         "divide a mouse event's pixels by WindowWidth() and WindowHeight()");
        return nullptr;
    }
    const irr::core::line3df ray = rayThrough(cam, x, y);
    Hit best;
    std::vector<irr::scene::ISceneNode*> exact;
    if (sel) {
        irr::core::triangle3df triangle;
        irr::scene::ISceneNode* node = nullptr;
        if (collisions()->getCollisionPoint(ray, sel, best.point, triangle, node)) {
            best.node = node;
            best.distance = best.point.getDistanceFrom(ray.start);
            best.any = true;
        }
        nodesOf(sel, exact);
    }
    updateWorldBelow(context.SceneManager->getRootSceneNode());
    nearestBox(context.SceneManager->getRootSceneNode(), ray, exact, best);
    if (!best.any) return nullptr;
    *outPoint = toVec3(best.point);
    return reveal(best.node);
}
VX_CATCH(nullptr)

void SetObjectPickable(NodeHandle h, int pickable) try {
    if (irr::scene::ISceneNode* n = live<Node>(__func__, h)) n->setIsDebugObject(!flag8(pickable));
}
VX_CATCH()
