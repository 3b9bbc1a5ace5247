// Placement: position and rotation of any scene node, relative to its parent.
#include "handles.h"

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
    if (ISceneNode* n = live<Node>(__func__, h)) n->setPosition(vector3df(x, y, z));
}
VX_CATCH()

void XpositionObject(NodeHandle n, float x) try { setAxis<Position, 0>(__func__, n, x); }
VX_CATCH()
void YpositionObject(NodeHandle n, float y) try { setAxis<Position, 1>(__func__, n, y); }
VX_CATCH()
void ZpositionObject(NodeHandle n, float z) try { setAxis<Position, 2>(__func__, n, z); }
VX_CATCH()

void SetObjectPositionVector(NodeHandle n, const Vec3* position) try {
    setVector<Position>(__func__, n, position, "position");
}
VX_CATCH()
void RotateObjectVector(NodeHandle n, const Vec3* rotation) try {
    setVector<Rotation>(__func__, n, rotation, "rotation");
}
VX_CATCH()

void XrotateObject(NodeHandle n, float angle) try { setAxis<Rotation, 0>(__func__, n, angle); }
VX_CATCH()
void YrotateObject(NodeHandle n, float angle) try { setAxis<Rotation, 1>(__func__, n, angle); }
VX_CATCH()
void ZrotateObject(NodeHandle n, float angle) try { setAxis<Rotation, 2>(__func__, n, angle); }
VX_CATCH()

float ObjectPositionX(NodeHandle n) try { return getAxis<Position, 0>(__func__, n); }
VX_CATCH(0.0f)
float ObjectPositionY(NodeHandle n) try { return getAxis<Position, 1>(__func__, n); }
VX_CATCH(0.0f)
float ObjectPositionZ(NodeHandle n) try { return getAxis<Position, 2>(__func__, n); }
VX_CATCH(0.0f)
void ObjectPositionVector(NodeHandle n, Vec3* outPosition) try {
    getVector<Position>(__func__, n, outPosition, "outPosition");
}
VX_CATCH()

float ObjectAngleX(NodeHandle n) try { return getAxis<Rotation, 0>(__func__, n); }
VX_CATCH(0.0f)
float ObjectAngleY(NodeHandle n) try { return getAxis<Rotation, 1>(__func__, n); }
VX_CATCH(0.0f)
float ObjectAngleZ(NodeHandle n) try { return getAxis<Rotation, 2>(__func__, n); }
VX_CATCH(0.0f)
void ObjectAngleVector(NodeHandle n, Vec3* outRotation) try {
    getVector<Rotation>(__func__, n, outRotation, "outRotation");
}
VX_CATCH()
