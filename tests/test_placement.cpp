// Placement: positions and rotations set and read on objects, cameras and
// lights alike.
#include "gfx2d.h"
#include "scene_fixtures.h"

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
