// Placement: positions and rotations set and read on objects, cameras and
// lights alike.
#include "gfx2d.h"
#include "placement.h"
#include "scene_fixtures.h"

#include <cmath>
#include <string>
#include <vector>

using namespace scenetest;
using irr::core::vector3df;

namespace {

struct Kind {
    std::string name;
    NodeHandle (*make)();
};

const Kind kinds[] = {
    {"cube", [] { return CreateCube(1); }},
    {"sphere", [] { return CreateSphere(1, 8); }},
    {"camera", [] { return CreateCamera(0, 0, 0, 0, 0, 100); }},
    {"fpsCamera", [] { return CreateFPSCamera(nullptr, 100, 0.5f, -1, nullptr, 0, 0, 0); }},
    {"light", [] { return CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 100); }},
    {"particles", [] { return CreateParticle(0, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1); }},
};

class Placement : public SceneTest, public ::testing::WithParamInterface<Kind> {
protected:
    NodeHandle node = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        node = GetParam().make();
        ASSERT_NE(node, nullptr);
    }
    vector3df position() const { return vx::node(node)->getPosition(); }
    vector3df rotation() const { return vx::node(node)->getRotation(); }
};

Vec3 positionVector(NodeHandle n) {
    Vec3 v{-1, -1, -1};
    ObjectPositionVector(n, &v);
    return v;
}
Vec3 angleVector(NodeHandle n) {
    Vec3 v{-1, -1, -1};
    ObjectAngleVector(n, &v);
    return v;
}
bool same(const Vec3& a, const vector3df& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

// Where the node's forward axis points in the world, as a unit vector: where
// a camera looks, the +Z of any other node turned as it is now.
vector3df forward(NodeHandle h) {
    irr::scene::ISceneNode* n = vx::node(h);
    vx::updateWorld(n);
    if (vx::Camera::fits(*n)) {
        auto* camera = static_cast<irr::scene::ICameraSceneNode*>(n);
        return (camera->getTarget() - camera->getAbsolutePosition()).normalize();
    }
    vector3df f(0, 0, 1);
    n->getAbsoluteTransformation().rotateVect(f);
    return f.normalize();
}
// From the cross and dot products, in double: the arc cosine of a float dot
// product cannot tell an angle below 0.02 degrees (one float step under 1)
// from 0, and i686's x87 arithmetic rounds the dot of two vectors a step
// under 1 where SSE gives 1 itself.
float degreesBetween(vector3df a, vector3df b) {
    const irr::core::vector3d<double> x(a.X, a.Y, a.Z), y(b.X, b.Y, b.Z);
    return static_cast<float>(irr::core::RADTODEG64 * std::atan2(x.crossProduct(y).getLength(), x.dotProduct(y)));
}
vector3df world(NodeHandle h) {
    vx::updateWorld(vx::node(h));
    return vx::node(h)->getAbsolutePosition();
}

}  // namespace

TEST_P(Placement, SetPositionIsReadBackByEveryGetter) {
    SetObjectPosition(node, 1.5f, -2.25f, 1e6f);
    EXPECT_EQ(position(), vector3df(1.5f, -2.25f, 1e6f));
    EXPECT_EQ(ObjectPositionX(node), 1.5f);
    EXPECT_EQ(ObjectPositionY(node), -2.25f);
    EXPECT_EQ(ObjectPositionZ(node), 1e6f);
    EXPECT_TRUE(same(positionVector(node), vector3df(1.5f, -2.25f, 1e6f)));

    const Vec3 v{7, 8, -9};
    SetObjectPositionVector(node, &v);
    EXPECT_EQ(position(), vector3df(7, 8, -9));
}

TEST_P(Placement, SingleAxisPositionSettersReplaceOneCoordinate) {
    SetObjectPosition(node, 1, 2, 3);
    XpositionObject(node, 5);
    XpositionObject(node, 5);  // absolute, not added
    EXPECT_EQ(position(), vector3df(5, 2, 3));
    YpositionObject(node, -6);
    EXPECT_EQ(position(), vector3df(5, -6, 3));
    ZpositionObject(node, 0.5f);
    EXPECT_EQ(position(), vector3df(5, -6, 0.5f));
}

TEST_P(Placement, RotationsInDegreesAreReadBackByEveryGetter) {
    const Vec3 r{0, 90, 0};
    RotateObjectVector(node, &r);
    EXPECT_EQ(ObjectAngleY(node), 90.0f);
    EXPECT_EQ(rotation(), vector3df(0, 90, 0));

    XrotateObject(node, 30);
    XrotateObject(node, 30);
    EXPECT_EQ(rotation(), vector3df(30, 90, 0));
    YrotateObject(node, -45);
    EXPECT_EQ(rotation(), vector3df(30, -45, 0));
    ZrotateObject(node, 720);
    EXPECT_EQ(rotation(), vector3df(30, -45, 720));
    EXPECT_EQ(ObjectAngleX(node), 30.0f);
    EXPECT_EQ(ObjectAngleY(node), -45.0f);
    EXPECT_EQ(ObjectAngleZ(node), 720.0f);
    EXPECT_TRUE(same(angleVector(node), vector3df(30, -45, 720)));
    // Rotation and position are kept apart.
    EXPECT_EQ(position(), vector3df(0, 0, 0));
}

TEST_P(Placement, ScaleIsReadBackAndKeptApartFromPositionAndRotation) {
    SetObjectScale(node, 2, 0.5f, -3);
    Vec3 v{-1, -1, -1};
    ObjectScaleVector(node, &v);
    EXPECT_TRUE(same(v, vector3df(2, 0.5f, -3)));
    EXPECT_EQ(vx::node(node)->getScale(), vector3df(2, 0.5f, -3));
    EXPECT_EQ(position(), vector3df(0, 0, 0));
    EXPECT_EQ(rotation(), vector3df(0, 0, 0));
}

TEST_P(Placement, ZeroAddressesChangeAndWriteNothing) {
    SetObjectPosition(node, 1, 2, 3);
    SetObjectPositionVector(node, nullptr);
    RotateObjectVector(node, nullptr);
    ObjectPositionVector(node, nullptr);
    ObjectAngleVector(node, nullptr);
    ObjectScaleVector(node, nullptr);
    EXPECT_STREQ(GetErrorText(), "ObjectScaleVector: outScale is a null address");
    EXPECT_EQ(position(), vector3df(1, 2, 3));
    EXPECT_EQ(rotation(), vector3df(0, 0, 0));
}

// Facing +Z and turned a quarter about Y, its forward is +X: moving forward
// changes its x, not its z; a camera walks on looking the same way.
TEST_P(Placement, MovesAlongItsOwnTurnedAxes) {
    SetObjectPosition(node, 1, 2, 3);
    PointObject(node, 1, 2, 100);
    TurnObject(node, 0, 90, 0);
    EXPECT_LT(degreesBetween(forward(node), vector3df(1, 0, 0)), 0.01f);
    MoveObject(node, 0, 0, 10);
    EXPECT_NEAR(position().X, 11.f, 1e-4f);
    EXPECT_NEAR(position().Y, 2.f, 1e-4f);
    EXPECT_NEAR(position().Z, 3.f, 1e-4f);
    MoveObject(node, 0, 5, 0);  // up is still up
    MoveObject(node, 4, 0, 0);  // right of +X is -Z
    EXPECT_TRUE(position().equals(vector3df(11, 7, -1), 1e-4f)) << position().X << " " << position().Z;
    EXPECT_LT(degreesBetween(forward(node), vector3df(1, 0, 0)), 0.01f);
}

// Turns are taken in the node's own frame: two of 45 degrees are one of 90,
// and tilting after a quarter turn tilts about the node's own X axis (the
// forward dips in x and y), not the world's (which would leave it level).
TEST_P(Placement, TurnsAddUpInItsOwnFrame) {
    TurnObject(node, 0, 45, 0);
    TurnObject(node, 0, 45, 0);
    EXPECT_LT(degreesBetween(forward(node), vector3df(1, 0, 0)), 0.01f);
    TurnObject(node, 30, 0, 0);
    const vector3df f = forward(node);
    EXPECT_NEAR(f.X, std::cos(irr::core::degToRad(30.f)), 1e-3f);
    EXPECT_NEAR(std::fabs(f.Y), 0.5f, 1e-3f);
    EXPECT_NEAR(f.Z, 0.f, 1e-3f);
    if (!vx::Camera::fits(*vx::node(node))) {
        EXPECT_NEAR(rotation().Y, 90.f, 1e-3f);
    }
}

TEST_P(Placement, PointedNodeFacesThePoint) {
    SetObjectPosition(node, 10, 5, -3);
    for (const vector3df& target : {vector3df(-20, 30, 40), vector3df(10, -50, -3), vector3df(11, 5, -100)}) {
        PointObject(node, target.X, target.Y, target.Z);
        EXPECT_LT(degreesBetween(forward(node), target - vector3df(10, 5, -3)), 0.5f) << target.X;
    }
    PointObject(node, 10, 5, -3);  // where it stands: kept as it was
    EXPECT_STREQ(GetErrorText(),
                 "PointObject: the point (10, 5, -3) is where the node stands, or no point: it would face nowhere");
    EXPECT_LT(degreesBetween(forward(node), vector3df(1, 0, -97)), 0.5f);
}

// The angles read back after a turn are the ones nearest those the node had:
// a turn about Y alone stays a turn about Y, however far it goes and from
// wherever it started, and a turn of nothing changes nothing.
TEST_P(Placement, HeadingReadsBackAsTurned) {
    struct Case {
        const char* name;
        float startY;
        vector3df step;
        int steps;
        vector3df expected;
    };
    const Case cases[] = {
        {"120 in steps", 0, {0, 10, 0}, 12, {0, 120, 0}},
        {"round past 180", 150, {0, 15, 0}, 4, {0, 210, 0}},
        {"back past 0", 30, {0, -20, 0}, 4, {0, -50, 0}},
        {"round twice", 0, {0, 45, 0}, 17, {0, 765, 0}},
        {"nothing", 150, {0, 0, 0}, 1, {0, 150, 0}},
        {"tilt", 0, {10, 0, 0}, 3, {30, 0, 0}},
    };
    const Vec3 unturned{0, 0, 0};
    for (const Case& c : cases) {
        YrotateObject(node, c.startY);
        PointObject(node, std::sin(irr::core::degToRad(c.startY)) + ObjectPositionX(node), ObjectPositionY(node),
                    std::cos(irr::core::degToRad(c.startY)) + ObjectPositionZ(node));
        for (int i = 0; i < c.steps; ++i) TurnObject(node, c.step.X, c.step.Y, c.step.Z);
        Vec3 angles{};
        ObjectAngleVector(node, &angles);
        EXPECT_TRUE(vector3df(angles.X, angles.Y, angles.Z).equals(c.expected, 0.01f))
            << c.name << ": " << angles.X << " " << angles.Y << " " << angles.Z;
        EXPECT_NEAR(ObjectAngleY(node), c.expected.Y, 0.01f) << c.name;
        RotateObjectVector(node, &unturned);
    }
    // Pointing, too, gives the heading nearest the one before: from -170 to
    // a point 20 further round reads -150, not 210.
    SetObjectPosition(node, 0, 0, 0);
    YrotateObject(node, -170);
    PointObject(node, std::sin(irr::core::degToRad(-150.f)), 0, std::cos(irr::core::degToRad(-150.f)));
    EXPECT_NEAR(ObjectAngleY(node), -150.f, 0.01f);
    EXPECT_NEAR(ObjectAngleX(node), 0.f, 0.01f);
    EXPECT_NEAR(ObjectAngleZ(node), 0.f, 0.01f);
}

// The forward vector is a unit vector along the step MoveObject(0, 0, 1)
// takes, however the node is turned.
TEST_P(Placement, ForwardVectorIsWhereMoveObjectGoes) {
    const Vec3 unturned{0, 0, 0};
    SetObjectPosition(node, 3, -4, 5);
    for (const vector3df& turn : {vector3df(0, 0, 0), vector3df(0, 90, 0), vector3df(-30, 200, 0),
                                  vector3df(45, 10, 60), vector3df(80, -90, 0)}) {
        RotateObjectVector(node, &unturned);
        PointObject(node, 3, -4, 6);
        TurnObject(node, turn.X, turn.Y, turn.Z);
        Vec3 f{};
        ObjectForwardVector(node, &f);
        const vector3df before = world(node);
        MoveObject(node, 0, 0, 1);
        const vector3df step = world(node) - before;
        EXPECT_NEAR(vector3df(f.X, f.Y, f.Z).getLength(), 1.f, 1e-4f) << turn.X << " " << turn.Y;
        EXPECT_TRUE(vector3df(f.X, f.Y, f.Z).equals(step, 1e-3f))
            << turn.X << " " << turn.Y << " " << turn.Z << ": " << f.X << " " << f.Y << " " << f.Z << " step "
            << step.X << " " << step.Y << " " << step.Z;
        SetObjectPosition(node, 3, -4, 5);
    }
    ObjectForwardVector(node, nullptr);
    EXPECT_STREQ(GetErrorText(), "ObjectForwardVector: outForward is a null address");
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfNode, Placement, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

class NewObjects : public SceneTest {};

TEST_F(NewObjects, StartAtTheOriginUnrotated) {
    for (NodeHandle n : {CreateCube(3), CreateSphere(2, 12)}) {
        EXPECT_TRUE(same(positionVector(n), vector3df(0, 0, 0)));
        EXPECT_TRUE(same(angleVector(n), vector3df(0, 0, 0)));
    }
}

TEST_F(NewObjects, PlacementMovesWhatTheCameraSees) {
    fixedCamera();
    NodeHandle cube = whiteCube(10);
    auto centre = [] {
        vxtest::Rgb seen;
        vxtest::frame(vxtest::Rgb{0, 0, 0}, nullptr, [&] { seen = vxtest::pixel(cx, cy); });
        return seen;
    };
    EXPECT_EQ(centre(), (vxtest::Rgb{255, 255, 255}));
    XpositionObject(cube, 30);
    EXPECT_EQ(centre(), (vxtest::Rgb{0, 0, 0}));
    XpositionObject(cube, 0);
    EXPECT_EQ(centre(), (vxtest::Rgb{255, 255, 255}));
}

TEST_F(NewObjects, ScaleSizesWhatTheCameraSees) {
    fixedCamera();
    NodeHandle cube = whiteCube(10);
    auto ink = [] {
        vxtest::Block b;
        vxtest::frame(vxtest::Rgb{0, 0, 0}, nullptr, [&] { b = vxtest::readBlock(0, 0, 800, 600); });
        return vxtest::inkOf(b, vxtest::Rgb{0, 0, 0});
    };
    Vec3 unit{0, 0, 0};
    ObjectScaleVector(cube, &unit);
    EXPECT_TRUE(same(unit, vector3df(1, 1, 1)));
    const vxtest::Extent made = ink();
    ASSERT_FALSE(made.empty);
    // Doubled across and up, kept in depth: the face towards the camera stays
    // where it was, twice as wide and as high.
    SetObjectScale(cube, 2, 2, 1);
    const vxtest::Extent doubled = ink();
    const int madeWidth = made.right - made.left + 1, madeHeight = made.bottom - made.top + 1;
    EXPECT_NEAR(doubled.right - doubled.left + 1, 2 * madeWidth, 2);
    EXPECT_NEAR(doubled.bottom - doubled.top + 1, 2 * madeHeight, 2);
    EXPECT_NEAR(doubled.left + doubled.right, made.left + made.right, 2);  // about the same centre
    SetObjectScale(cube, 1, 1, 1);
    const vxtest::Extent again = ink();
    EXPECT_EQ(again.left, made.left);
    EXPECT_EQ(again.right, made.right);
}

TEST_F(NewObjects, CameraPlacedByItsOwnFunctionReadsBackTheSame) {
    NodeHandle camera = CreateCamera(0, 0, 0, 0, 0, 100);
    SetCameraPosition(camera, 3, -4, 5);
    EXPECT_EQ(ObjectPositionX(camera), 3.0f);
    EXPECT_EQ(ObjectPositionY(camera), -4.0f);
    EXPECT_EQ(ObjectPositionZ(camera), 5.0f);
}

TEST_F(NewObjects, PositionIsRelativeToTheParent) {
    NodeHandle parent = CreateCube(1);
    SetObjectPosition(parent, 100, 0, 0);
    NodeHandle light = CreateLight(parent, 1, 2, 3, 1, 1, 1, 50);
    EXPECT_TRUE(same(positionVector(light), vector3df(1, 2, 3)));
    XpositionObject(light, 10);
    frameAt(1000);  // the scene works out absolute placement when drawn
    EXPECT_EQ(vx::node(light)->getAbsolutePosition(), vector3df(110, 2, 3));
    EXPECT_EQ(ObjectPositionX(light), 10.0f);
}

TEST_F(NewObjects, ZeroNodeReadsZero) {
    EXPECT_EQ(ObjectPositionX(nullptr), 0.0f);
    EXPECT_EQ(ObjectAngleZ(nullptr), 0.0f);
    Vec3 v{4, 5, 6};
    ObjectPositionVector(nullptr, &v);
    ObjectAngleVector(nullptr, &v);
    ObjectScaleVector(nullptr, &v);
    SetObjectPositionVector(nullptr, &v);
    SetObjectScale(nullptr, 2, 2, 2);
    XrotateObject(nullptr, 1);
    SetObjectPosition(nullptr, 1, 2, 3);
    EXPECT_TRUE(same(v, vector3df(4, 5, 6)));
}

// ---- Parents, overlap and distance in the world ----------------------------

TEST_F(NewObjects, ReparentedNodeKeepsItsWorldPlaceWhenAsked) {
    NodeHandle parent = CreateCube(1);
    SetObjectPosition(parent, 10, 0, 0);
    TurnObject(parent, 0, 90, 0);
    SetObjectScale(parent, 2, 2, 2);
    NodeHandle kept = CreateCube(1), moved = CreateCube(1);
    for (NodeHandle n : {kept, moved}) {
        SetObjectPosition(n, 0, 5, 20);
        TurnObject(n, 0, 30, 0);
    }
    SetObjectParent(kept, parent, 1);
    SetObjectParent(moved, parent, 0);
    // Kept: the same place, facing and size in the world; the relative ones changed.
    EXPECT_TRUE(world(kept).equals(vector3df(0, 5, 20), 1e-3f));
    EXPECT_LT(degreesBetween(forward(kept), vector3df(0.5f, 0, std::sqrt(3.f) / 2)), 0.01f);
    EXPECT_TRUE(vx::node(kept)->getAbsoluteTransformation().getScale().equals(vector3df(1, 1, 1), 1e-4f));
    EXPECT_FALSE(vx::node(kept)->getPosition().equals(vector3df(0, 5, 20), 1e-3f));
    EXPECT_EQ(vx::node(kept)->getParent(), vx::node(parent));
    // Not kept: the relative place, now under the parent: (0, 5, 20) turned
    // a quarter, doubled and moved by (10, 0, 0).
    EXPECT_TRUE(vx::node(moved)->getPosition().equals(vector3df(0, 5, 20)));
    EXPECT_TRUE(world(moved).equals(vector3df(50, 10, 0), 1e-3f)) << world(moved).X << " " << world(moved).Z;
    // Back to the scene root, kept: where it stands.
    SetObjectParent(moved, nullptr, 1);
    EXPECT_EQ(vx::node(moved)->getParent(), vx::context.SceneManager->getRootSceneNode());
    EXPECT_TRUE(vx::node(moved)->getPosition().equals(vector3df(50, 10, 0), 1e-3f));
    // A node cannot hang under itself or under a node below it.
    SetObjectParent(parent, parent, 1);
    EXPECT_STREQ(GetErrorText(), "SetObjectParent: a node cannot be its own parent");
    NodeHandle grandchild = CreateCube(1);
    SetObjectParent(grandchild, kept, 0);
    SetObjectParent(parent, grandchild, 1);
    EXPECT_NE(std::string(GetErrorText()).find("is under the node: it cannot become its parent"), std::string::npos);
    EXPECT_EQ(vx::node(parent)->getParent(), vx::context.SceneManager->getRootSceneNode());
    // Deleting the parent ends the nodes under it.
    ObjectDelete(parent);
    EXPECT_EQ(vx::handles.kindOf(grandchild), vx::Kind::None);
    EXPECT_EQ(vx::handles.kindOf(kept), vx::Kind::None);
}

TEST_F(NewObjects, OverlapOfWorldBoxesAndDistanceOfWorldPositions) {
    NodeHandle a = CreateCube(10), b = CreateCube(10);
    struct Case {
        vector3df at;
        int overlap;
    };
    // Placed and asked before any frame: the boxes are where the nodes are now.
    for (const Case& c : {Case{{10, 0, 0}, 1}, Case{{10.01f, 0, 0}, 0}, Case{{9, 9, 9}, 1}, Case{{0, 0, -10.5f}, 0}}) {
        SetObjectPosition(b, c.at.X, c.at.Y, c.at.Z);
        EXPECT_EQ(ObjectsOverlap(a, b), c.overlap) << c.at.X << " " << c.at.Z;
        EXPECT_EQ(ObjectsOverlap(b, a), c.overlap);
        EXPECT_FLOAT_EQ(ObjectDistance(a, b), c.at.getLength());
    }
    // Turned 45 degrees, a cube's box in the world reaches sqrt(2) x 5 out.
    SetObjectPosition(b, 12, 0, 0);
    EXPECT_EQ(ObjectsOverlap(a, b), 0);
    TurnObject(b, 0, 45, 0);
    EXPECT_EQ(ObjectsOverlap(a, b), 1);
    // A camera is the point where it stands, not all it sees; a child is
    // where its parent puts it.
    NodeHandle camera = CreateCamera(0, 0, -50, 0, 0, 0);
    EXPECT_EQ(ObjectsOverlap(camera, a), 0);
    SetCameraPosition(camera, 4, 4, 4);
    EXPECT_EQ(ObjectsOverlap(camera, a), 1);
    NodeHandle child = CreateLight(b, 0, 0, 10, 1, 1, 1, 10);
    EXPECT_NEAR(ObjectDistance(a, child), vector3df(12 + 10 * std::sqrt(0.5f), 0, 10 * std::sqrt(0.5f)).getLength(),
                1e-3f);
    EXPECT_EQ(ObjectDistance(a, a), 0.f);
    // Distances whose squares overflow a float are still told.
    SetObjectPosition(a, -1e20f, 0, 0);
    SetObjectPosition(b, 1e20f, 0, 0);
    EXPECT_FLOAT_EQ(ObjectDistance(a, b), 2e20f);
    SetObjectPosition(a, 0, -3e38f, 0);
    SetObjectPosition(b, 0, 3e38f, 0);
    EXPECT_EQ(ObjectDistance(a, b), INFINITY);  // 6e38: past the largest float
}

// A finite move that would end past the largest float is refused: the node
// stays where it was, and so does a camera whose aim, ahead of it, would
// pass it first.
TEST_F(NewObjects, AMovePastTheLargestCoordinateIsRefused) {
    NodeHandle cube = CreateCube(10);
    SetObjectPosition(cube, 0, 0, 3e38f);
    MoveObject(cube, 0, 0, 3e38f);
    EXPECT_STREQ(GetErrorText(), "MoveObject: the move (0, 0, 3e+38) would take the node past the largest coordinate");
    EXPECT_EQ(ObjectPositionZ(cube), 3e38f);
    NodeHandle camera = CreateCamera(0, 0, 1e38f, 0, 0, 3e38f);
    ClearErrorText();
    MoveObject(camera, 0, 0, 1e38f);
    EXPECT_STREQ(GetErrorText(), "MoveObject: the move (0, 0, 1e+38) would take the node past the largest coordinate");
    EXPECT_EQ(ObjectPositionZ(camera), 1e38f);
    MoveObject(camera, 0, 0, 1e37f);  // within reach: taken
    EXPECT_FLOAT_EQ(ObjectPositionZ(camera), 1.1e38f);
}
