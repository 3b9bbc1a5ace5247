// Placement: position, rotation and scale of any scene node, relative to its
// parent; moving and turning along the node's own axes, aiming, parenting,
// and where two nodes are in the world.
#include "placement.h"

#include "handles.h"
#include "response.h"

#include <cmath>

using namespace vx;

namespace {

using irr::core::vector3df;
using irr::scene::ISceneNode;

// The three placements a node keeps, each with its getter and setter.
struct Position {
    static vector3df get(ISceneNode* n) { return n->getPosition(); }
    static void set(ISceneNode* n, const vector3df& v) {
        n->setPosition(v);
        placedAnew(n);
    }
};
struct Rotation {
    static vector3df get(ISceneNode* n) { return n->getRotation(); }
    static void set(ISceneNode* n, const vector3df& v) { n->setRotation(v); }
};
struct Scale {
    static vector3df get(ISceneNode* n) { return n->getScale(); }
    static void set(ISceneNode* n, const vector3df& v) { n->setScale(v); }
};

// The coordinates of a vector by axis number: 0 X, 1 Y, 2 Z.
template <int Axis>
float& coordinate(vector3df& v) {
    static_assert(Axis >= 0 && Axis <= 2, "axis is 0, 1 or 2");
    if constexpr (Axis == 0) return v.X;
    else if constexpr (Axis == 1) return v.Y;
    else return v.Z;
}

// Replaces one coordinate and keeps the two others as they are now.
template <typename Placement, int Axis>
void setAxis(const char* function, NodeHandle h, float value) {
    ISceneNode* n = live<Node>(function, h);
    if (!n) return;
    vector3df v = Placement::get(n);
    coordinate<Axis>(v) = value;
    Placement::set(n, v);
}

template <typename Placement, int Axis>
float getAxis(const char* function, NodeHandle h) {
    ISceneNode* n = live<Node>(function, h);
    if (!n) return 0.0f;
    vector3df v = Placement::get(n);
    return coordinate<Axis>(v);
}

template <typename Placement>
void setPlacement(const char* function, NodeHandle h, const vector3df& value) {
    if (ISceneNode* n = live<Node>(function, h)) Placement::set(n, value);
}

template <typename Placement>
void setVector(const char* function, NodeHandle h, const Vec3* value, const char* what) {
    ISceneNode* n = live<Node>(function, h);
    if (!n || !given(function, value, what)) return;
    Placement::set(n, toIrr(*value));
}

template <typename Placement>
void getVector(const char* function, NodeHandle h, Vec3* out, const char* what) {
    ISceneNode* n = live<Node>(function, h);
    if (!n || !given(function, out, what)) return;
    *out = toVec3(Placement::get(n));
}

}  // namespace

void SetObjectPosition(NodeHandle h, float x, float y, float z) try {
    const vector3df position(x, y, z);
    setPlacement<Position>(__func__, h, position);
}
VX_CATCH()

void SetObjectScale(NodeHandle h, float x, float y, float z) try {
    const vector3df scale(x, y, z);
    setPlacement<Scale>(__func__, h, scale);
}
VX_CATCH()

// The twelve single-axis functions: each replaces or reads one coordinate.
#define VX_SET_AXIS(Name, Placement, Axis) \
    void Name(NodeHandle n, float value) try { setAxis<Placement, Axis>(__func__, n, value); } VX_CATCH()
#define VX_GET_AXIS(Name, Placement, Axis) \
    float Name(NodeHandle n) try { return getAxis<Placement, Axis>(__func__, n); } VX_CATCH(0.0f)

VX_SET_AXIS(XpositionObject, Position, 0)
VX_SET_AXIS(YpositionObject, Position, 1)
VX_SET_AXIS(ZpositionObject, Position, 2)
VX_SET_AXIS(XrotateObject, Rotation, 0)
VX_SET_AXIS(YrotateObject, Rotation, 1)
VX_SET_AXIS(ZrotateObject, Rotation, 2)
VX_GET_AXIS(ObjectPositionX, Position, 0)
VX_GET_AXIS(ObjectPositionY, Position, 1)
VX_GET_AXIS(ObjectPositionZ, Position, 2)
VX_GET_AXIS(ObjectAngleX, Rotation, 0)
VX_GET_AXIS(ObjectAngleY, Rotation, 1)
VX_GET_AXIS(ObjectAngleZ, Rotation, 2)

#undef VX_SET_AXIS
#undef VX_GET_AXIS

void SetObjectPositionVector(NodeHandle n, const Vec3* position) try {
    setVector<Position>(__func__, n, position, "position");
}
VX_CATCH()

void RotateObjectVector(NodeHandle n, const Vec3* rotation) try {
    setVector<Rotation>(__func__, n, rotation, "rotation");
}
VX_CATCH()

void ObjectPositionVector(NodeHandle n, Vec3* outPosition) try {
    getVector<Position>(__func__, n, outPosition, "outPosition");
}
VX_CATCH()

void ObjectAngleVector(NodeHandle n, Vec3* outRotation) try {
    getVector<Rotation>(__func__, n, outRotation, "outRotation");
}
VX_CATCH()

void ObjectScaleVector(NodeHandle n, Vec3* outScale) try { getVector<Scale>(__func__, n, outScale, "outScale"); }
VX_CATCH()

// ---- The node's own axes, parents, the world -------------------------------

void vx::updateWorld(ISceneNode* n) {
    if (ISceneNode* parent = n->getParent()) updateWorld(parent);
    n->updateAbsolutePosition();
}

void vx::updateWorldBelow(ISceneNode* top) {
    top->updateAbsolutePosition();
    for (ISceneNode* child : top->getChildren()) updateWorldBelow(child);
}

namespace {

using irr::core::matrix4;

matrix4 turnOf(const vector3df& degrees) {
    matrix4 m;
    m.setRotationDegrees(degrees);
    return m;
}

// How the node is turned in the world (a pure rotation); its world placement
// must be up to date. A camera is turned where it looks: a fixed camera's
// rotation says nothing of that.
matrix4 worldTurn(ISceneNode* n) {
    if (Camera::fits(*n)) {
        auto* cam = static_cast<irr::scene::ICameraSceneNode*>(n);
        const vector3df look = cam->getTarget() - cam->getAbsolutePosition();
        if (!look.equals(vector3df(0, 0, 0))) return turnOf(look.getHorizontalAngle());
    }
    return turnOf(n->getAbsoluteTransformation().getRotationDegrees());
}

float nearestTurn(float angle, float near) { return angle + 360.0f * std::round((near - angle) / 360.0f); }

// Of the Euler triples that give the rotation of the triple found, the one
// nearest the angles the node had: every angle may go round by 360, and
// (x, y, z) turns as (x + 180, 180 - y, z + 180) does. Looking straight up or
// down (y at +-90) only x - z (or x + z) counts, and x stays as it was.
vector3df nearestAngles(const vector3df& found, const vector3df& before) {
    vector3df candidates[3] = {found, vector3df(found.X + 180.0f, 180.0f - found.Y, found.Z + 180.0f), found};
    int count = 2;
    const float pitch = std::fabs(std::cos(found.Y * irr::core::DEGTORAD));
    if (pitch < 1e-3f) {
        const float y = nearestTurn(found.Y, before.Y);
        const bool up = std::sin(found.Y * irr::core::DEGTORAD) > 0.0f;
        const float z = up ? before.X - (found.X - found.Z) : (found.X + found.Z) - before.X;
        candidates[count++] = vector3df(before.X, y, z);
    }
    vector3df best = found;
    float bestDistance = INFINITY;
    for (int i = 0; i < count; ++i) {
        const vector3df c(nearestTurn(candidates[i].X, before.X), nearestTurn(candidates[i].Y, before.Y),
                          nearestTurn(candidates[i].Z, before.Z));
        const float distance = (c - before).getLengthSQ();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

// Turns the node to a rotation in the world; a camera looks along its new
// forward axis, as far ahead as it looked. The angles read back afterwards
// are the ones nearest those it had.
void setWorldTurn(ISceneNode* n, const matrix4& turn) {
    matrix4 relative = turn;
    if (ISceneNode* parent = n->getParent())
        relative = turnOf(parent->getAbsoluteTransformation().getRotationDegrees()).getTransposed() * turn;
    const bool camera = Camera::fits(*n);
    float reach = 1.0f;
    if (camera) {
        auto* cam = static_cast<irr::scene::ICameraSceneNode*>(n);
        reach = std::fmax(1.0f, (cam->getTarget() - cam->getAbsolutePosition()).getLength());
    }
    const vector3df angles = nearestAngles(relative.getRotationDegrees(), n->getRotation());
    n->setRotation(angles);
    n->updateAbsolutePosition();
    if (camera) {
        auto* cam = static_cast<irr::scene::ICameraSceneNode*>(n);
        vector3df forward(0, 0, 1);
        turn.rotateVect(forward);
        cam->setTarget(cam->getAbsolutePosition() + forward * reach);
        // A camera whose rotation follows its target (a first-person one)
        // took the target's angles: it keeps the nearest ones, and its target.
        cam->ISceneNode::setRotation(angles);
    }
}

// Places the node at a point of the world.
void setWorldPosition(ISceneNode* n, const vector3df& world) {
    vector3df relative = world;
    if (ISceneNode* parent = n->getParent()) {
        matrix4 inverse;
        if (parent->getAbsoluteTransformation().getInverse(inverse)) inverse.transformVect(relative);
    }
    n->setPosition(relative);
    n->updateAbsolutePosition();
}

bool finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// The node to move or turn by (x, y, z), its place in the world up to date;
// null (and a message) for a handle not live or numbers not finite.
ISceneNode* toChange(const char* function, NodeHandle h, float x, float y, float z) {
    ISceneNode* n = live<Node>(function, h);
    if (!n) return nullptr;
    if (!finite(x, y, z)) {
        misuse(function, "(%g, %g, %g) is not finite", x, y, z);
        return nullptr;
    }
    updateWorld(n);
    return n;
}

// Two live nodes, their places in the world up to date.
bool bothInWorld(const char* function, NodeHandle a, NodeHandle b, ISceneNode*& first, ISceneNode*& second) {
    first = live<Node>(function, a);
    second = live<Node>(function, b);
    if (!first || !second) return false;
    updateWorld(first);
    updateWorld(second);
    return true;
}

// The node's box in the world; a camera's box is all it sees and a light's
// all it reaches, so each counts as the point where it stands.
irr::core::aabbox3df worldBox(ISceneNode* n) {
    if (Camera::fits(*n) || Light::fits(*n)) return irr::core::aabbox3df(n->getAbsolutePosition());
    return n->getTransformedBoundingBox();
}

}  // namespace

void MoveObject(NodeHandle h, float x, float y, float z) try {
    ISceneNode* n = toChange(__func__, h, x, y, z);
    if (!n) return;
    vector3df step(x, y, z);
    worldTurn(n).rotateVect(step);
    // A step that is finite can still end past the largest float.
    const vector3df to = n->getAbsolutePosition() + step;
    const vector3df aim = Camera::fits(*n) ? static_cast<irr::scene::ICameraSceneNode*>(n)->getTarget() + step : to;
    if (!finite(to.X, to.Y, to.Z) || !finite(aim.X, aim.Y, aim.Z)) {
        misuse(__func__, "the move (%g, %g, %g) would take the node past the largest coordinate", x, y, z);
        return;
    }
    setWorldPosition(n, to);
    // A camera walks on looking the same way.
    if (Camera::fits(*n)) {
        auto* cam = static_cast<irr::scene::ICameraSceneNode*>(n);
        cam->setTarget(cam->getTarget() + step);
    }
}
VX_CATCH()

void TurnObject(NodeHandle h, float x, float y, float z) try {
    ISceneNode* n = toChange(__func__, h, x, y, z);
    if (!n || (x == 0.0f && y == 0.0f && z == 0.0f)) return;
    setWorldTurn(n, worldTurn(n) * turnOf(vector3df(x, y, z)));
}
VX_CATCH()

void PointObject(NodeHandle h, float x, float y, float z) try {
    ISceneNode* n = live<Node>(__func__, h);
    if (!n) return;
    const vector3df point(x, y, z);
    updateWorld(n);
    const vector3df toPoint = point - n->getAbsolutePosition();
    if (!finite(x, y, z) || toPoint.equals(vector3df(0, 0, 0))) {
        misuse(__func__, "the point (%g, %g, %g) is where the node stands, or no point: it would face nowhere", x, y,
               z);
        return;
    }
    setWorldTurn(n, turnOf(toPoint.getHorizontalAngle()));
}
VX_CATCH()

void SetObjectParent(NodeHandle h, NodeHandle parentHandle, int keepWorld) try {
    ISceneNode* n = live<Node>(__func__, h);
    ISceneNode* parent = nullptr;
    if (!n || !optional<Node>(__func__, parentHandle, parent)) return;
    if (!parent) parent = context.SceneManager->getRootSceneNode();
    if (parent == n) {
        misuse(__func__, "a node cannot be its own parent");
        return;
    }
    for (ISceneNode* above = parent->getParent(); above; above = above->getParent())
        if (above == n) {
            misuse(__func__, "%p is under the node: it cannot become its parent", static_cast<void*>(parent));
            return;
        }
    if (parent == n->getParent()) return;
    if (!flag32(keepWorld)) {
        n->setParent(parent);
        placedAnew(n);
        return;
    }
    updateWorld(n);
    updateWorld(parent);
    matrix4 inverse;
    if (!parent->getAbsoluteTransformation().getInverse(inverse)) {
        fail(__func__, "the new parent is scaled to nothing: the node cannot keep its place under it");
        return;
    }
    const matrix4 relative = inverse * n->getAbsoluteTransformation();
    n->setParent(parent);
    n->setPosition(relative.getTranslation());
    n->setRotation(relative.getRotationDegrees());
    n->setScale(relative.getScale());
    n->updateAbsolutePosition();
    placedAnew(n);
}
VX_CATCH()

int ObjectsOverlap(NodeHandle a, NodeHandle b) try {
    ISceneNode *first, *second;
    if (!bothInWorld(__func__, a, b, first, second)) return 0;
    return truth(worldBox(first).intersectsWithBox(worldBox(second)));
}
VX_CATCH(0)

float ObjectDistance(NodeHandle a, NodeHandle b) try {
    ISceneNode *first, *second;
    if (!bothInWorld(__func__, a, b, first, second)) return 0.0f;
    // In double: the squares of distances past 1.8e19 overflow a float.
    const vector3df p = first->getAbsolutePosition(), q = second->getAbsolutePosition();
    const double dx = double(p.X) - q.X, dy = double(p.Y) - q.Y, dz = double(p.Z) - q.Z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
VX_CATCH(0.0f)

void ObjectForwardVector(NodeHandle h, Vec3* outForward) try {
    ISceneNode* n = live<Node>(__func__, h);
    if (!n || !given(__func__, outForward, "outForward")) return;
    updateWorld(n);
    vector3df forward(0, 0, 1);
    worldTurn(n).rotateVect(forward);
    *outForward = toVec3(forward.normalize());
}
VX_CATCH()
