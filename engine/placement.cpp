// Placement: position, rotation and scale of any scene node, relative to its parent.
#include "handles.h"

using namespace vx;

namespace {

using irr::core::vector3df;
using irr::scene::ISceneNode;

// The three placements a node keeps, each with its getter and setter.
struct Position {
    static vector3df get(ISceneNode* n) { return n->getPosition(); }
    static void set(ISceneNode* n, const vector3df& v) { n->setPosition(v); }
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
