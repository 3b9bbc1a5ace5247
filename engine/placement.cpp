// Placement: position and rotation of any scene node, relative to its parent.
#include "context.h"

using namespace vx;

namespace {

using irr::core::vector3df;
using irr::scene::ISceneNode;

// The two placements a node keeps, each with its getter and setter.
struct Position {
    static vector3df get(ISceneNode* n) { return n->getPosition(); }
    static void set(ISceneNode* n, const vector3df& v) { n->setPosition(v); }
};
struct Rotation {
    static vector3df get(ISceneNode* n) { return n->getRotation(); }
    static void set(ISceneNode* n, const vector3df& v) { n->setRotation(v); }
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
void setAxis(NodeHandle h, float value) {
    if (!ready(h)) return;
    vector3df v = Placement::get(node(h));
    coordinate<Axis>(v) = value;
    Placement::set(node(h), v);
}

template <typename Placement, int Axis>
float getAxis(NodeHandle h) {
    if (!ready(h)) return 0.0f;
    vector3df v = Placement::get(node(h));
    return coordinate<Axis>(v);
}

template <typename Placement>
void setVector(NodeHandle h, const Vec3* value) {
    if (!ready(h, value)) return;
    Placement::set(node(h), vec(*value));
}

template <typename Placement>
void getVector(NodeHandle h, Vec3* out) {
    if (!ready(h, out)) return;
    *out = vec3(Placement::get(node(h)));
}

}  // namespace

void SetObjectPosition(NodeHandle n, float x, float y, float z) {
    if (!ready(n)) return;
    node(n)->setPosition(vector3df(x, y, z));
}

void XpositionObject(NodeHandle n, float x) { setAxis<Position, 0>(n, x); }
void YpositionObject(NodeHandle n, float y) { setAxis<Position, 1>(n, y); }
void ZpositionObject(NodeHandle n, float z) { setAxis<Position, 2>(n, z); }

void SetObjectPositionVector(NodeHandle n, const Vec3* position) { setVector<Position>(n, position); }
void RotateObjectVector(NodeHandle n, const Vec3* rotation) { setVector<Rotation>(n, rotation); }

void XrotateObject(NodeHandle n, float angle) { setAxis<Rotation, 0>(n, angle); }
void YrotateObject(NodeHandle n, float angle) { setAxis<Rotation, 1>(n, angle); }
void ZrotateObject(NodeHandle n, float angle) { setAxis<Rotation, 2>(n, angle); }

float ObjectPositionX(NodeHandle n) { return getAxis<Position, 0>(n); }
float ObjectPositionY(NodeHandle n) { return getAxis<Position, 1>(n); }
float ObjectPositionZ(NodeHandle n) { return getAxis<Position, 2>(n); }
void ObjectPositionVector(NodeHandle n, Vec3* outPosition) { getVector<Position>(n, outPosition); }

float ObjectAngleX(NodeHandle n) { return getAxis<Rotation, 0>(n); }
float ObjectAngleY(NodeHandle n) { return getAxis<Rotation, 1>(n); }
float ObjectAngleZ(NodeHandle n) { return getAxis<Rotation, 2>(n); }
void ObjectAngleVector(NodeHandle n, Vec3* outRotation) { getVector<Rotation>(n, outRotation); }
