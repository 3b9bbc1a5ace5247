// Triangle selectors, ray casts against nodes and triangles, and ellipsoid
// movement, on the real BSP level and on simple objects.
#include "events.h"
#include "harness.h"
#include "input.h"
#include "placement.h"
#include "scene_fixtures.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const Vec3 spot{1750.f, 149.f, 1369.f};  // the walkthrough's starting point, above the floor
const float floorY = 64.f;               // the floor under that spot
const Vec3 alcove{1620.f, 118.f, 1300.f};  // clear of the floor, before a flat alcove wall
const float alcoveWallZ = 1152.f;           // that wall, facing +Z, 100 units wide

bool same(const Vec3& a, const Vec3& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

std::vector<irr::core::triangle3df> allTriangles(SelectorHandle s) {
    irr::scene::ITriangleSelector* selector = vx::selector(s);
    std::vector<irr::core::triangle3df> out(static_cast<size_t>(selector->getTriangleCount()));
    irr::s32 count = 0;
    selector->getTriangles(out.data(), static_cast<irr::s32>(out.size()), count);
    out.resize(static_cast<size_t>(count));
    return out;
}

// The level loaded once for the suite, as the walkthrough loads it.
class Level : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        vxtest::startEngine();
        OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);
        mesh = LoadMesh("20kdm2.bsp");
        level = CreateOctreeObject(mesh);
        selector = CreateOctreeCollisionStatic(mesh, level);
    }
    static void TearDownTestSuite() {
        ObjectDelete(level);  // its selectors end with it
        selector = nullptr;
        level = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(selector, nullptr);
    }
    static MeshHandle mesh;
    static NodeHandle level;
    static SelectorHandle selector;
};
MeshHandle Level::mesh = nullptr;
NodeHandle Level::level = nullptr;
SelectorHandle Level::selector = nullptr;

// A marker node that no query can hit, to see whether a hit-node variable was written.
NodeHandle marker() {
    static irr::scene::ISceneNode* empty = [] {
        irr::scene::ISceneNode* n = vx::context.SceneManager->addEmptySceneNode();
        n->grab();
        n->remove();
        return n;
    }();
    return vx::handle(empty);
}

}  // namespace

TEST_F(Level, RayStraightDownHitsTheFloor) {
    const Vec3 below{spot.X, spot.Y - 1000.f, spot.Z};
    Vec3 point{-1.f, -1.f, -1.f};
    NodeHandle hitNode = nullptr;
    ASSERT_EQ(RaycastSimpleVector(&spot, &below, selector, &point, &hitNode), 1);
    EXPECT_EQ(hitNode, level);
    EXPECT_FLOAT_EQ(point.X, spot.X);
    EXPECT_FLOAT_EQ(point.Z, spot.Z);
    EXPECT_NEAR(point.Y, floorY, 0.01f);

    // Without a hit-node variable the point is still reported.
    Vec3 again{};
    EXPECT_EQ(RaycastSimpleVector(&spot, &below, selector, &again, nullptr), 1);
    EXPECT_TRUE(same(again, point));
}

TEST_F(Level, RayThatMissesLeavesThePointAndNode) {
    const Vec3 cases[][2] = {
        {{spot.X, spot.Y, spot.Z}, {spot.X, spot.Y - 50.f, spot.Z}},  // stops short of the floor
        {{-5000.f, 5000.f, -5000.f}, {-6000.f, 5000.f, -6000.f}},     // far outside the level
    };
    for (const auto& c : cases) {
        Vec3 point{7.f, 8.f, 9.f};
        NodeHandle hitNode = marker();
        EXPECT_EQ(RaycastSimpleVector(&c[0], &c[1], selector, &point, &hitNode), 0);
        EXPECT_TRUE(same(point, Vec3{7.f, 8.f, 9.f}));
        EXPECT_EQ(hitNode, marker());
    }
}

TEST_F(Level, StaticAndAnimatedSelectorsHoldTheSameTriangles) {
    SelectorHandle animated = CreateOctreeCollisionAnimated(mesh, level);
    ASSERT_NE(animated, nullptr);
    const auto a = allTriangles(selector);
    const auto b = allTriangles(animated);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 1000u);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(a[i] == b[i]) << "triangle " << i;

    // Without a node the triangles stay where the mesh has them, and a hit names no node.
    SelectorHandle unplaced = CreateOctreeCollisionStatic(mesh, nullptr);
    ASSERT_NE(unplaced, nullptr);
    const Vec3 below{spot.X, spot.Y - 1000.f, spot.Z};
    Vec3 point{};
    NodeHandle hitNode = marker();
    ASSERT_EQ(RaycastSimpleVector(&spot, &below, unplaced, &point, &hitNode), 1);
    EXPECT_NEAR(point.Y, floorY, 0.01f);
    EXPECT_EQ(hitNode, nullptr);
}

TEST_F(Level, EllipsoidMovedDownRestsOnTheFloor) {
    Vec3 out{};
    NodeHandle hitNode = nullptr;
    EXPECT_EQ(RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, 30, 50, 30, 0, -500, 0, &out, &hitNode), level);
    EXPECT_EQ(hitNode, level);
    EXPECT_FLOAT_EQ(out.X, spot.X);
    EXPECT_FLOAT_EQ(out.Z, spot.Z);
    EXPECT_NEAR(out.Y, floorY + 50.f, 0.1f);
    EXPECT_GE(out.Y, floorY + 50.f);
}

TEST_F(Level, EllipsoidMovedIntoAWallSlidesAlongIt) {
    Vec3 out{};
    NodeHandle hitNode = nullptr;
    // Straight at the wall of an alcove: stops one radius short of it.
    EXPECT_EQ(RaycastEllipsoidFloats(selector, alcove.X, alcove.Y, alcove.Z, 30, 50, 30, 0, 0, -300, &out, &hitNode),
              level);
    EXPECT_NEAR(out.Z, alcoveWallZ + 30.f, 0.1f);
    EXPECT_FLOAT_EQ(out.X, alcove.X);
    // At a slant: held off the wall, but carried on sideways as far as the move asked.
    hitNode = nullptr;
    EXPECT_EQ(RaycastEllipsoidFloats(selector, alcove.X, alcove.Y, alcove.Z, 30, 50, 30, -20, 0, -200, &out, &hitNode),
              level);
    EXPECT_NEAR(out.Z, alcoveWallZ + 30.f, 0.1f);
    EXPECT_NEAR(out.X, alcove.X - 20.f, 0.1f);
    EXPECT_NEAR(out.Y, alcove.Y, 0.01f);
}

TEST_F(Level, FloatAndVectorFormsAgreeExactly) {
    const Vec3 radius{30, 50, 30};
    const Vec3 moves[] = {{0, -500, 0}, {100, 0, 300}, {0, 20, 0}, {-40, -200, 70}};
    for (const Vec3& move : moves) {
        Vec3 byFloats{}, byVectors{}, hit{};
        HitTriangle triangle{};
        NodeHandle n1 = marker(), n2 = marker();
        const NodeHandle r1 = RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, radius.X, radius.Y, radius.Z,
                                                     move.X, move.Y, move.Z, &byFloats, &n1);
        const NodeHandle r2 = RaycastEllipsoidVectors(selector, &spot, &radius, &move, &triangle, &hit, &byVectors, &n2);
        EXPECT_TRUE(same(byFloats, byVectors)) << move.X << " " << move.Y << " " << move.Z;
        EXPECT_EQ(r1, r2);
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(r1, n1);
    }
}

TEST_F(Level, VectorFormReportsTheTriangleAndPointHit) {
    const Vec3 radius{30, 50, 30}, move{0, -500, 0};
    HitTriangle triangle{};
    Vec3 hit{}, out{};
    NodeHandle hitNode = nullptr;
    EXPECT_EQ(RaycastEllipsoidVectors(selector, &spot, &radius, &move, &triangle, &hit, &out, &hitNode), level);
    for (const Vec3* corner : {&triangle.A, &triangle.B, &triangle.C}) EXPECT_NEAR(corner->Y, floorY, 0.01f);
    EXPECT_NEAR(hit.Y, floorY, 0.1f);
    EXPECT_NEAR(hit.X, spot.X, 0.1f);
    EXPECT_NEAR(hit.Z, spot.Z, 0.1f);

    // The same addresses for the start and the result: the start is read first.
    Vec3 position = spot;
    EXPECT_EQ(RaycastEllipsoidVectors(selector, &position, &radius, &move, &triangle, &hit, &position, nullptr), level);
    EXPECT_TRUE(same(position, out));
}

TEST_F(Level, HitNodeVariableIsNotClearedFirst) {
    // A move through open air touches nothing: the variable keeps what it held.
    Vec3 out{};
    NodeHandle hitNode = marker();
    EXPECT_EQ(RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, 30, 50, 30, 0, 20, 0, &out, &hitNode), marker());
    EXPECT_EQ(hitNode, marker());
    EXPECT_NEAR(out.Y, spot.Y + 20.f, 0.001f);
    // Without a variable the result is what the query stored: nothing here, the level on a hit.
    EXPECT_EQ(RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, 30, 50, 30, 0, 20, 0, &out, nullptr), nullptr);
    EXPECT_EQ(RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, 30, 50, 30, 0, -500, 0, &out, nullptr), level);
    // A hit overwrites it.
    EXPECT_EQ(RaycastEllipsoidFloats(selector, spot.X, spot.Y, spot.Z, 30, 50, 30, 0, -500, 0, &out, &hitNode), level);
    EXPECT_EQ(hitNode, level);
}

TEST(Selectors, BoxAndTerrainSelectorsGiveTheirSurfaces) {
    vxtest::startEngine();
    NodeHandle cube = CreateCube(20.f);
    SetObjectPosition(cube, 0, 0, 0);
    SelectorHandle box = CreateBoxCollision(cube);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(vx::selector(box)->getTriangleCount(), 12);
    const Vec3 above{0, 100, 0}, below{0, -100, 0};
    Vec3 point{};
    NodeHandle hitNode = nullptr;
    ASSERT_EQ(RaycastSimpleVector(&above, &below, box, &point, &hitNode), 1);
    EXPECT_NEAR(point.Y, 10.f, 0.001f);
    EXPECT_EQ(hitNode, cube);

    const NodeHandle groundHandle = CreateTerrainObject(vxtest::media("terrain-heightmap.bmp").c_str(), 4, 0.5f, 4);
    ASSERT_NE(groundHandle, nullptr);
    SetObjectPosition(groundHandle, 1000, 0, 0);
    auto* ground = vx::object<vx::Terrain>(groundHandle);
    for (int lod : {0, 2}) {
        SelectorHandle terrain = CreateTerrainCollision(groundHandle, lod);
        ASSERT_NE(terrain, nullptr) << lod;
        EXPECT_GT(vx::selector(terrain)->getTriangleCount(), 0);
        const irr::core::aabbox3df bounds = ground->getTransformedBoundingBox();
        const irr::core::vector3df mid = bounds.getCenter();
        const Vec3 top{mid.X, bounds.MaxEdge.Y + 10, mid.Z}, bottom{mid.X, bounds.MinEdge.Y - 10, mid.Z};
        hitNode = nullptr;
        ASSERT_EQ(RaycastSimpleVector(&top, &bottom, terrain, &point, &hitNode), 1) << lod;
        EXPECT_EQ(hitNode, groundHandle);
        EXPECT_NEAR(point.Y, ground->getHeight(mid.X, mid.Z), 2.f);
    }
    // A level of detail the terrain does not have gives no selector, and nothing breaks.
    EXPECT_EQ(CreateTerrainCollision(groundHandle, 99), nullptr);
    EXPECT_STREQ(GetErrorText(), "CreateTerrainCollision: the terrain has no level of detail 99");

    ObjectDelete(groundHandle);
    ObjectDelete(cube);
}

TEST(Selectors, WrongOrMissingHandlesGiveNone) {
    vxtest::startEngine();
    NodeHandle cube = CreateCube(10.f);
    EXPECT_EQ(CreateTerrainCollision(cube, 0), nullptr);  // not a terrain
    EXPECT_EQ(CreateTerrainCollision(nullptr, 0), nullptr);
    EXPECT_EQ(CreateOctreeCollisionStatic(nullptr, cube), nullptr);
    EXPECT_EQ(CreateOctreeCollisionAnimated(nullptr, cube), nullptr);
    EXPECT_EQ(CreateBoxCollision(nullptr), nullptr);

    const Vec3 a{0, 100, 0}, b{0, -100, 0};
    Vec3 point{1, 2, 3};
    NodeHandle hitNode = marker();
    EXPECT_EQ(RaycastSimpleVector(&a, &b, nullptr, &point, &hitNode), 0);
    EXPECT_EQ(RaycastEllipsoidFloats(nullptr, 0, 0, 0, 1, 1, 1, 0, -1, 0, &point, &hitNode), nullptr);
    EXPECT_TRUE(same(point, Vec3{1, 2, 3}));
    EXPECT_EQ(hitNode, marker());
    ObjectDelete(cube);
}

// An empty node that notes when it is freed: hung under a node, it tells
// when that node goes.
class FreedFlag : public irr::scene::ISceneNode {
public:
    FreedFlag(irr::scene::ISceneNode* parent, bool& freed)
        : ISceneNode(parent, parent->getSceneManager()), freed_(freed) {}
    ~FreedFlag() override { freed_ = true; }
    void render() override {}
    const irr::core::aabbox3df& getBoundingBox() const override { return box_; }

private:
    bool& freed_;
    irr::core::aabbox3df box_;
};

// A selector ends with the node it was made for, however the node goes, and
// lets it be freed at once: a game that gives every object a selector does
// not grow. A query with the selector is then refused.
TEST(Selectors, EndAndAreFreedWithTheirNode) {
    struct Way {
        const char* name;
        void (*end)(NodeHandle node, NodeHandle parent);
    };
    const Way ways[] = {
        {"ObjectDelete", [](NodeHandle node, NodeHandle) { ObjectDelete(node); }},
        {"ObjectDelete of its parent", [](NodeHandle, NodeHandle parent) { ObjectDelete(parent); }},
        {"DeleteAllObjects", [](NodeHandle, NodeHandle) { DeleteAllObjects(); }},
        {"StopEngine", [](NodeHandle, NodeHandle) { StopEngine(); }},
    };
    for (const Way& way : ways) {
        vxtest::startEngine();
        NodeHandle parent = CreateCube(5.f);
        NodeHandle lamp = CreateLight(parent, 0, 0, 300, 1, 1, 1, 10);
        bool freed = false;
        (new FreedFlag(vx::node(lamp), freed))->drop();
        SelectorHandle box = CreateBoxCollision(lamp);
        ASSERT_NE(box, nullptr) << way.name;
        vxtest::frame({0, 0, 0}, nullptr, nullptr);
        const Vec3 from{0, 0, 0}, to{0, 0, 600};
        Vec3 point{};
        NodeHandle hitNode = nullptr;
        ASSERT_EQ(RaycastSimpleVector(&from, &to, box, &point, &hitNode), 1) << way.name;

        way.end(lamp, parent);
        EXPECT_TRUE(freed) << way.name << ": the selector still holds its node";
        vxtest::startEngine();
        point = Vec3{1, 2, 3};
        EXPECT_EQ(RaycastSimpleVector(&from, &to, box, &point, &hitNode), 0) << way.name;
        EXPECT_TRUE(same(point, Vec3{1, 2, 3})) << way.name;
        EXPECT_NE(std::string(GetErrorText()).find("is not a live selector"), std::string::npos) << GetErrorText();
        DeleteAllObjects();
    }
}

// A selector made for no node ends at StopEngine.
TEST(Selectors, WithoutANodeEndWithTheEngine) {
    vxtest::startEngine();
    OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);
    SelectorHandle unplaced = CreateOctreeCollisionStatic(LoadMesh("20kdm2.bsp"), nullptr);
    ASSERT_EQ(vx::handles.kindOf(unplaced), vx::Kind::Selector);
    StopEngine();
    EXPECT_EQ(vx::handles.kindOf(unplaced), vx::Kind::None);
}

TEST(RayCasts, RayCastObjectFindsTheNodeOnTheRay) {
    vxtest::startEngine();
    NodeHandle near = CreateCube(10.f), far = CreateCube(10.f);
    SetObjectPosition(near, 0, 0, 50);
    SetObjectPosition(far, 0, 0, 150);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);  // absolute positions
    EXPECT_EQ(RayCastObject(0, 0, 0, 0, 0, 500), near);
    EXPECT_EQ(RayCastObject(0, 0, 500, 0, 0, 0), far);
    const Vec3 start{0, 0, 0}, end{0, 0, 500}, aside{0, 100, 0}, asideEnd{0, 100, 500};
    EXPECT_EQ(RaycastObjectVector(&start, &end), near);
    EXPECT_EQ(RayCastObject(0, 100, 0, 0, 100, 500), nullptr);
    EXPECT_EQ(RaycastObjectVector(&aside, &asideEnd), nullptr);
    EXPECT_EQ(RaycastObjectVector(nullptr, &end), nullptr);
    // Rays from afar, whose lengths' squares overflow a float, meet it too.
    EXPECT_EQ(RayCastObject(0, 0, -3e38f, 0, 0, 3e38f), near);
    EXPECT_EQ(RayCastObject(0, 0, -1e20f, 0, 0, 500), near);
    EXPECT_EQ(RayCastObject(0, 0, 3e38f, 0, 0, -3e38f), far);
    EXPECT_EQ(RayCastObject(0, 100, -3e38f, 0, 100, 3e38f), nullptr);
    const Vec3 fromAfar{3e30f, 0, 50}, toAfar{-3e30f, 0, 50};
    EXPECT_EQ(RaycastObjectVector(&fromAfar, &toAfar), near);
    HideObject(near);
    EXPECT_EQ(RayCastObject(0, 0, 0, 0, 0, 500), far);  // hidden nodes are not candidates
    ObjectDelete(near);
    ObjectDelete(far);
}

// Cameras and lights have boxes (a camera's is its view volume, a light's
// its reach) that a ray would "meet" almost anywhere.
TEST(RayCasts, CamerasAndLightsAreNotMetButTheirChildrenAre) {
    vxtest::startEngine();
    NodeHandle cube = CreateCube(10.f);
    SetObjectPosition(cube, 300, 0, 0);
    NodeHandle light = CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 100);
    NodeHandle camera = CreateCamera(0, 0, 0, 1, 0, 0);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    EXPECT_EQ(RayCastFromCamera(camera), cube);
    EXPECT_EQ(RayCastObject(0, 100, 0, 0, 100, 500), nullptr);  // through the camera's view and the light's reach
    EXPECT_EQ(RayCastObject(-500, 0, 0, 500, 0, 0), cube);

    NodeHandle away = CreateCamera(0, 0, 0, -1, 0, 0);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    EXPECT_EQ(RayCastFromCamera(away), nullptr);  // sees neither itself nor the other camera
    EXPECT_EQ(RayCastFromCamera(cube), nullptr);  // not a camera
    EXPECT_EQ(RayCastFromCamera(nullptr), nullptr);

    // A node carried by a camera is met, unless it was taken out of picking.
    irr::scene::ISceneNode* carried = vx::context.SceneManager->addCubeSceneNode(10.f, vx::node(away));
    carried->setPosition(irr::core::vector3df(-100, 0, 0));
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    EXPECT_EQ(RayCastFromCamera(away), vx::handle(carried));
    SetObjectPickable(vx::handle(carried), 0);
    EXPECT_EQ(RayCastObject(0, 0, 0, -500, 0, 0), nullptr);
    SetObjectPickable(vx::handle(carried), 1);
    EXPECT_EQ(RayCastObject(0, 0, 0, -500, 0, 0), vx::handle(carried));
    EXPECT_FALSE(vx::node(away)->isDebugObject());
    EXPECT_FALSE(vx::node(light)->isDebugObject());

    ObjectDelete(away);
    ObjectDelete(camera);
    ObjectDelete(light);
    ObjectDelete(cube);
}

TEST(RayCasts, SlideQueriesReturnOne) {
    EXPECT_EQ(GetSlideX(), 1);
    EXPECT_EQ(GetSlideY(), 1);
    EXPECT_EQ(GetSlideZ(), 1);
}

// ---- Collision responses ------------------------------------------------------

namespace {

// A small level, symmetric about x = 0: a floor at y 0, a wall across at
// z 150 facing the start, and in the middle a step 10 high from z 20 to 100.
// Each face faces the open side (the loader turns the file's X round, and
// with it the order of a face's corners).
const float wallZ = 150.f, stepTop = 10.f, stepNear = 20.f;
const char* const levelObj = R"(v -300 0 -300
v 300 0 -300
v 300 0 300
v -300 0 300
v -300 0 150
v 300 0 150
v 300 200 150
v -300 200 150
v -40 0 20
v 40 0 20
v 40 10 20
v -40 10 20
v -40 0 100
v 40 0 100
v 40 10 100
v -40 10 100
f 1 3 2
f 1 4 3
f 5 7 6
f 5 8 7
f 9 11 10
f 9 12 11
f 12 15 11
f 12 16 15
f 10 15 14
f 10 11 15
f 13 12 9
f 13 16 12
f 13 14 15
f 13 15 16
)";

// The body walking it: an ellipsoid 20 high each way from its centre, the
// eye 15 above the centre, so that the eye stands 35 above what it stands on.
const float radiusY = 20.f, eyeOffset = 15.f, standing = radiusY + eyeOffset;
const float gravity = 500.f;

using scenetest::HeldClock;

class Walking : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::startEngine();
        DeleteAllObjects();
        const std::string file = vxtest::tempPath("level.obj");
        std::ofstream(file) << levelObj;
        mesh = LoadMesh(file.c_str());
        ASSERT_NE(mesh, nullptr);
        level = CreateOctreeObject(mesh);
        world = CreateOctreeCollisionStatic(mesh, level);
        ASSERT_NE(world, nullptr);
    }
    void TearDown() override {
        vxtest::drainQueues();
        DeleteAllObjects();
        DeleteMesh(mesh);
    }
    // A first-person camera at a point looking along +Z, walking 0.1 units a
    // millisecond with the arrow keys, with a response.
    NodeHandle walker(float x, float y, float z, float jumpSpeed = 0.f) {
        NodeHandle camera = CreateFPSCamera(nullptr, 0.f, 0.1f, -1, nullptr, 0, 1, jumpSpeed);
        SetCameraPosition(camera, x, y, z);
        SetCameraTarget(camera, x, y, z + 100);
        EXPECT_EQ(AddCollisionResponse(camera, world, 10, radiusY, 10, gravity, eyeOffset), 1);
        return camera;
    }
    static void hold(irr::EKEY_CODE key, bool down) { vx::receiver().OnEvent(vxtest::keyEvent(key, down)); }

    MeshHandle mesh = nullptr;
    NodeHandle level = nullptr;
    SelectorHandle world = nullptr;
};

}  // namespace

// Dropped from 100 above the floor, the body falls as gravity says, whatever
// the frame rate, and comes to rest standing on the floor within a second.
TEST_F(Walking, DroppedBodyFallsByItsGravityAndLandsOnTheFloor) {
    for (const irr::u32 step : {5u, 20u, 40u, 200u}) {
        NodeHandle camera = walker(100, 100, -100);
        HeldClock clock;
        clock.frameAfter(step);  // the response starts from here
        EXPECT_EQ(ObjectOnGround(camera), 0);
        clock.run(200, step);
        // 0.2 s under 500 units/s/s: 10 units down, ½gt², in one frame as in
        // forty (each frame falls at least a hair's breadth, 0.04 here: the
        // first three of 5 ms fall less).
        EXPECT_NEAR(100.f - ObjectPositionY(camera), 0.5f * gravity * 0.2f * 0.2f, 0.15f) << step << " ms frames";
        EXPECT_EQ(ObjectOnGround(camera), 0);
        clock.run(800, step);
        EXPECT_NEAR(ObjectPositionY(camera), standing, 0.1f) << step << " ms frames";
        EXPECT_EQ(ObjectOnGround(camera), 1);
        const float rested = ObjectPositionY(camera);
        clock.run(200, step);
        EXPECT_EQ(ObjectPositionY(camera), rested);
        ObjectDelete(camera);
    }
}

// Walking with the Up key held: stopped by the wall, up the step.
TEST_F(Walking, KeysWalkIntoTheWallButNotThroughAndUpTheStep) {
    NodeHandle beside = walker(150, standing, 0);  // off the step, facing the wall 150 ahead
    NodeHandle onto = walker(0, standing, -50);    // facing the step 70 ahead
    HeldClock clock;
    clock.run(100, 10);
    for (NodeHandle camera : {beside, onto}) {
        SetActiveCamera(camera);
        hold(irr::KEY_UP, true);
        clock.run(3000, 10);  // 300 units' walk
        hold(irr::KEY_UP, false);
        clock.run(100, 10);
    }
    // Against the wall, its ellipsoid 10 deep.
    EXPECT_NEAR(ObjectPositionZ(beside), wallZ - 10.f, 0.5f);
    EXPECT_NEAR(ObjectPositionY(beside), standing, 0.1f);
    EXPECT_NEAR(ObjectPositionX(beside), 150.f, 0.1f);
    // Up the step and on, then down off it to the wall.
    EXPECT_NEAR(ObjectPositionZ(onto), wallZ - 10.f, 0.5f);
    EXPECT_NEAR(ObjectPositionY(onto), standing, 0.1f);
    // Halfway: on the step.
    SetCameraPosition(onto, 0, standing, -50);
    SetCameraTarget(onto, 0, standing, 100);
    clock.run(100, 10);
    hold(irr::KEY_UP, true);
    clock.run(1100, 10);  // 110 units: z 60, over the step
    hold(irr::KEY_UP, false);
    clock.run(300, 10);
    EXPECT_GT(ObjectPositionZ(onto), stepNear + 20.f);  // climbing slows it a little
    EXPECT_LT(ObjectPositionZ(onto), 100.f - 20.f);
    EXPECT_NEAR(ObjectPositionY(onto), stepTop + standing, 0.1f);
    EXPECT_EQ(ObjectOnGround(onto), 1);
}

// A jump rises to speed^2 / (2 gravity) and lands again; in the air another
// jump does nothing. The first-person camera's own jump key does the same with
// its jump speed, also for a tap whose press and release both come between
// two frames.
TEST_F(Walking, JumpRisesAndLands) {
    const float speed = 200.f, peak = speed * speed / (2.f * gravity);  // 40 units, 0.8 s up and down
    struct Way {
        const char* name;
        float cameraJumpSpeed;
        void (*jump)(NodeHandle);
    };
    const Way ways[] = {
        {"JumpObject", 0.f, [](NodeHandle c) { JumpObject(c, 200.f); }},
        {"the jump key", 200.f, [](NodeHandle) { hold(irr::KEY_KEY_J, true); }},
        {"a tap of the jump key", 200.f,
         [](NodeHandle) {
             hold(irr::KEY_KEY_J, true);
             hold(irr::KEY_KEY_J, false);
         }},
    };
    for (const Way& way : ways) {
        NodeHandle camera = walker(150, standing + 5, -100, way.cameraJumpSpeed);
        HeldClock clock;
        clock.run(500, 10);
        ASSERT_EQ(ObjectOnGround(camera), 1) << way.name;
        way.jump(camera);
        float highest = 0.f;
        for (int i = 0; i < 100; ++i) {
            clock.frameAfter(10);
            hold(irr::KEY_KEY_J, false);
            if (i == 20) JumpObject(camera, 1000.f);  // in the air: nothing
            highest = std::fmax(highest, ObjectPositionY(camera) - standing);
        }
        EXPECT_NEAR(highest, peak, 1.5f) << way.name;
        EXPECT_NEAR(ObjectPositionY(camera), standing, 0.1f) << way.name;
        EXPECT_EQ(ObjectOnGround(camera), 1) << way.name;
        ObjectDelete(camera);
    }
}

// Placing the body puts it there, through the wall; its selector ending (the
// level deleted) lets it fall free; a second response replaces the first.
TEST_F(Walking, PlacedWhereToldFreedWithItsWorldReplacedBySecond) {
    NodeHandle camera = walker(150, standing, 0);
    HeldClock clock;
    clock.run(100, 10);
    SetObjectPosition(camera, 150, standing, 250);  // beyond the wall
    clock.run(100, 10);
    EXPECT_NEAR(ObjectPositionZ(camera), 250.f, 0.01f);
    EXPECT_EQ(ObjectOnGround(camera), 1);

    // Floating: no gravity, so never on the ground.
    EXPECT_EQ(AddCollisionResponse(camera, world, 10, radiusY, 10, 0.f, eyeOffset), 1);
    YpositionObject(camera, 100);
    clock.run(300, 10);
    EXPECT_NEAR(ObjectPositionY(camera), 100.f, 0.01f);
    EXPECT_EQ(ObjectOnGround(camera), 0);

    EXPECT_EQ(AddCollisionResponse(camera, world, 10, radiusY, 10, gravity, eyeOffset), 1);
    clock.run(1000, 10);
    const float stood = ObjectPositionY(camera);
    EXPECT_NEAR(stood, standing, 0.1f);
    ObjectDelete(level);
    clock.run(300, 10);
    EXPECT_EQ(ObjectPositionY(camera), stood);  // no world: it stays where it was
    EXPECT_EQ(ObjectOnGround(camera), 0);
    MoveObject(camera, 0, -100, 0);
    clock.run(100, 10);
    EXPECT_NEAR(ObjectPositionY(camera), stood - 100.f, 0.01f);
}

TEST_F(Walking, ResponsesOfNoShapeOrGravityAreRefused) {
    NodeHandle cube = CreateCube(10);
    struct Case {
        float rx, ry, rz, gravity, offset;
        const char* said;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0, 1, 1, 10, 0, "AddCollisionResponse: the radii (0, 1, 1) are not all above 0"},
        {1, -1, 1, 10, 0, "AddCollisionResponse: the radii (1, -1, 1) are not all above 0"},
        {1, 1, nan, 10, 0, "AddCollisionResponse: the radii (1, 1, nan) are not all above 0"},
        {1, 1, 1, -10, 0,
         "AddCollisionResponse: gravity -10 is no magnitude (0 to 1e6 world units per second per second)"},
        {1, 1, 1, 10, INFINITY, "AddCollisionResponse: offsetY inf is not a distance of -1e6 to 1e6"},
        // Past the bounds the collision manager computes with.
        {1e30f, 1, 1, 10, 0, "AddCollisionResponse: the radii (1e+30, 1, 1) are not all 1e6 or less"},
        {1, 1, 1, 3e38f, 0,
         "AddCollisionResponse: gravity 3e+38 is no magnitude (0 to 1e6 world units per second per second)"},
        {1, 1, 1, 10, -2e6f, "AddCollisionResponse: offsetY -2e+06 is not a distance of -1e6 to 1e6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddCollisionResponse(cube, world, c.rx, c.ry, c.rz, c.gravity, c.offset), 0);
        EXPECT_STREQ(GetErrorText(), c.said);
    }
    EXPECT_EQ(ObjectOnGround(cube), 0);
    EXPECT_STREQ(GetErrorText(), "ObjectOnGround: the node has no collision response (AddCollisionResponse)");
    const float before = ObjectPositionY(cube);
    JumpObject(cube, 100);
    EXPECT_EQ(ObjectPositionY(cube), before);
    // A jump too fast to compute is refused, and the body stays on the ground.
    ASSERT_EQ(AddCollisionResponse(cube, world, 10, 5, 10, 500, 0), 1);
    SetObjectPosition(cube, 150, 5, -100);
    HeldClock clock;
    clock.run(200, 10);
    ASSERT_EQ(ObjectOnGround(cube), 1);
    JumpObject(cube, 3e38f);
    EXPECT_STREQ(GetErrorText(), "JumpObject: speed 3e+38 is above 1e6 world units per second");
    clock.run(200, 10);
    EXPECT_EQ(ObjectOnGround(cube), 1);
    EXPECT_NEAR(ObjectPositionY(cube), 5.f, 0.1f);
}

// Finite values whose squares overflow a float in the collision manager: a
// body placed that far out, or with an ellipsoid that small against its
// place, stays where it was put; values at the bounds walk, fall and jump
// to finite places, frame after frame.
TEST_F(Walking, HugeFiniteValuesKeepThePlaceFinite) {
    struct Case {
        float radius, gravity, offset, jump;
        Vec3 from;
        bool staysPut;
    };
    const Case cases[] = {
        {10, 500, 15, 0, {3e38f, 3e38f, 3e38f}, true},
        {1e-3f, 500, 15, 0, {1e20f, 1e20f, 1e20f}, true},
        {1e6f, 1e6f, 1e6f, 1e6f, {0, 50, 0}, false},
        {10, 1e6f, -1e6f, 1e6f, {0, 50, 0}, false},
    };
    for (const Case& c : cases) {
        NodeHandle body = CreateCube(10);
        SetObjectPositionVector(body, &c.from);
        ASSERT_EQ(AddCollisionResponse(body, world, c.radius, c.radius, c.radius, c.gravity, c.offset), 1);
        HeldClock clock;
        clock.run(100, 10);
        JumpObject(body, c.jump);
        for (int frame = 0; frame < 200; ++frame) {
            MoveObject(body, 0, 0, 1);  // a walk, collided with
            clock.frameAfter(10);
        }
        Vec3 at{};
        ObjectPositionVector(body, &at);
        EXPECT_TRUE(std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z))
            << c.radius << ", " << c.gravity << ", " << c.offset << " from " << c.from.X << ": " << at.X << " " << at.Y
            << " " << at.Z;
        if (c.staysPut) EXPECT_TRUE(same(at, c.from)) << c.from.X << ": " << at.X << " " << at.Y << " " << at.Z;
        ObjectDelete(body);
    }
}

// ---- Picking ------------------------------------------------------------------

// A click at a cube's screen centre picks it and a point on its front face,
// by its box or by its triangles; a click on the empty sky picks nothing.
TEST(Picking, ClickOnACubePicksItAndItsFrontFace) {
    vxtest::startEngine();
    DeleteAllObjects();
    scenetest::fixedCamera();  // at (0, 0, -50) looking at the origin
    NodeHandle cube = scenetest::whiteCube(10.f);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);  // the camera's matrices, for where the cube shows
    SelectorHandle box = CreateBoxCollision(cube);
    NodeHandle light = CreateLight(nullptr, 0, 0, -20, 1, 1, 1, 100);  // between: not picked
    for (const Vec3& at : {Vec3{0, 0, 0}, Vec3{20, 12, 0}, Vec3{-25, -15, 10}}) {
        SetObjectPosition(cube, at.X, at.Y, at.Z);  // not drawn since: picked where it is now
        vx::updateWorld(vx::node(cube));
        const irr::core::position2di centre =
            vx::context.SceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
                irr::core::vector3df(at.X, at.Y, at.Z - 5));
        const float x = centre.X / 800.f, y = centre.Y / 600.f;
        for (SelectorHandle by : {static_cast<SelectorHandle>(nullptr), box}) {
            Vec3 point{7, 7, 7};
            EXPECT_EQ(PickObject(x, y, by, &point), cube) << at.X << (by ? " by triangles" : " by box");
            EXPECT_NEAR(point.Z, at.Z - 5, 0.01f);
            EXPECT_NEAR(point.X, at.X, 0.2f);
            EXPECT_NEAR(point.Y, at.Y, 0.2f);
        }
    }
    for (SelectorHandle by : {static_cast<SelectorHandle>(nullptr), box}) {
        Vec3 point{7, 7, 7};
        EXPECT_EQ(PickObject(0.05f, 0.05f, by, &point), nullptr);
        EXPECT_TRUE(point.X == 7 && point.Y == 7 && point.Z == 7);
    }
    ObjectDelete(light);
    ObjectDelete(cube);
    DeleteAllObjects();
    Vec3 point{7, 7, 7};
    EXPECT_EQ(PickObject(0.5f, 0.5f, nullptr, &point), nullptr);
    EXPECT_STREQ(GetErrorText(), "PickObject: there is no active camera to look through");
}

// Standing in the level, looking straight at the alcove's wall: the level's
// box around the eye is not picked, a crate behind the wall is not picked
// through it when the level's selector is given (the wall is the answer),
// and a crate before the wall is. Nodes that are never picked, or that
// SetObjectPickable took out, let the ray through to what lies behind.
TEST_F(Level, PickingSeesWhatStandsBeforeTheWall) {
    NodeHandle camera = CreateCamera(alcove.X, alcove.Y, alcove.Z, alcove.X, alcove.Y, alcove.Z - 100);
    NodeHandle behind = CreateCube(20);
    SetObjectPosition(behind, alcove.X, alcove.Y, alcoveWallZ - 40);
    Vec3 point{7, 7, 7};
    EXPECT_EQ(PickObject(0.5f, 0.5f, nullptr, &point), behind);  // no walls without a selector
    EXPECT_EQ(PickObject(0.5f, 0.5f, selector, &point), level);
    EXPECT_NEAR(point.Z, alcoveWallZ, 0.1f);
    ObjectDelete(behind);
    point = Vec3{7, 7, 7};
    EXPECT_EQ(PickObject(0.5f, 0.5f, nullptr, &point), nullptr);  // only the level, around the eye
    EXPECT_TRUE(point.X == 7 && point.Y == 7 && point.Z == 7);

    NodeHandle crate = CreateCube(20);
    SetObjectPosition(crate, alcove.X, alcove.Y, alcove.Z - 80);
    NodeHandle post = CreateCube(2);  // under the ray, its label on it
    SetObjectPosition(post, alcove.X, alcove.Y - 2, alcove.Z - 60);
    NodeHandle label = CreateTextLabel(post, nullptr, L"Post", 255, 0, 0);
    NodeHandle cover = CreateCube(10);  // before the crate, taken out of picking
    SetObjectPosition(cover, alcove.X, alcove.Y, alcove.Z - 40);
    SetObjectPickable(cover, 0);
    NodeHandle light = CreateLight(nullptr, alcove.X, alcove.Y, alcove.Z - 20, 1, 1, 1, 500);
    NodeHandle sparks = CreateParticle(1, nullptr, -1, alcove.X, alcove.Y, alcove.Z - 30, 0, 0, 0, 1, 1, 1);
    ASSERT_TRUE(label && light && sparks);
    for (SelectorHandle by : {static_cast<SelectorHandle>(nullptr), selector}) {
        for (int frame = 0; frame < 3; ++frame) vxtest::frame({0, 0, 0}, nullptr, nullptr);  // sparks flying
        EXPECT_EQ(PickObject(0.5f, 0.5f, by, &point), crate) << (by ? "by the selector" : "by boxes");
        EXPECT_NEAR(point.Z, alcove.Z - 70, 0.1f);
        EXPECT_EQ(RayCastObject(alcove.X, alcove.Y, alcove.Z, alcove.X, alcove.Y, alcoveWallZ + 1), crate);
    }
    SetObjectPickable(cover, 1);
    EXPECT_EQ(PickObject(0.5f, 0.5f, selector, &point), cover);
    SetObjectPickable(cover, 256);  // a byte flag: 256 is off
    SetObjectPickable(crate, 0);
    EXPECT_EQ(PickObject(0.5f, 0.5f, selector, &point), level);
    EXPECT_NEAR(point.Z, alcoveWallZ, 0.1f);
    ObjectDelete(crate);
    ObjectDelete(post);
    ObjectDelete(cover);
    ObjectDelete(light);
    ObjectDelete(sparks);
    ObjectDelete(camera);
}

// A window point is a pair of fractions: pixels, or numbers that are no
// numbers, are refused with how to make fractions from pixels.
TEST_F(Level, PickingRefusesPointsOutsideTheWindow) {
    NodeHandle camera = CreateCamera(alcove.X, alcove.Y, alcove.Z, alcove.X, alcove.Y, alcove.Z - 100);
    NodeHandle crate = CreateCube(20);
    SetObjectPosition(crate, alcove.X, alcove.Y, alcove.Z - 80);
    const float points[][2] = {{400, 300}, {-0.01f, 0.5f}, {0.5f, 1.01f}, {NAN, 0.5f}, {0.5f, INFINITY}};
    for (const auto& p : points) {
        Vec3 point{7, 7, 7};
        ClearErrorText();
        EXPECT_EQ(PickObject(p[0], p[1], selector, &point), nullptr) << p[0] << " " << p[1];
        EXPECT_STREQ(GetErrorText(),
                     "PickObject: x and y are fractions of the window, 0.0 to 1.0 (0 the left and top edges): "
                     "divide a mouse event's pixels by WindowWidth() and WindowHeight()");
        EXPECT_TRUE(point.X == 7 && point.Y == 7 && point.Z == 7);
    }
    Vec3 point{};
    EXPECT_EQ(PickObject(400.f / WindowWidth(), 300.f / WindowHeight(), selector, &point), crate);
    ObjectDelete(crate);
    ObjectDelete(camera);
}

// ---- Meta selectors -----------------------------------------------------------

// A cube 10 units a side about its origin, its faces outwards (the loader
// turns the file's X round, and with it the order of a face's corners).
const char* const cubeObj = R"(v -5 -5 -5
v 5 -5 -5
v 5 5 -5
v -5 5 -5
v -5 -5 5
v 5 -5 5
v 5 5 5
v -5 5 5
f 1 3 2
f 1 4 3
f 6 8 5
f 6 7 8
f 5 4 1
f 5 8 4
f 2 7 6
f 2 3 7
f 4 7 3
f 4 8 7
f 5 2 6
f 5 1 2
)";

// One selector made of two cubes' octree selectors: a ray, a pick and a
// walking body each meet the member in their way, and the node they name is
// that member's (an octree selector gives a query only the triangles near
// it: the first cube gives a ray past it none); a member leaves as its node
// ends, and the meta selector ends with the engine.
TEST(MetaSelectors, StandForTheirMembersWhereverASelectorIs) {
    vxtest::startEngine();
    DeleteAllObjects();
    scenetest::fixedCamera();  // at (0, 0, -50) looking at the origin
    const std::string file = vxtest::tempPath("cube.obj");
    std::ofstream(file) << cubeObj;
    MeshHandle mesh = LoadMesh(file.c_str());
    ASSERT_NE(mesh, nullptr);
    NodeHandle left = CreateOctreeObject(mesh), right = CreateOctreeObject(mesh);
    SetObjectPosition(left, -30, 0, 50);
    SetObjectPosition(right, 30, 0, 50);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
    SelectorHandle meta = CreateMetaSelector();
    ASSERT_NE(meta, nullptr);
    auto rayAt = [meta](float x, Vec3& point) {
        const Vec3 from{x, 0, 0}, to{x, 0, 500};
        NodeHandle hit = nullptr;
        return RaycastSimpleVector(&from, &to, meta, &point, &hit) ? hit : nullptr;
    };
    Vec3 point{};
    EXPECT_EQ(rayAt(30, point), nullptr);  // empty: nothing to meet

    SelectorHandle rightBox = CreateOctreeCollisionStatic(mesh, right);
    EXPECT_EQ(AddToMetaSelector(meta, CreateOctreeCollisionStatic(mesh, left)), 1);
    EXPECT_EQ(AddToMetaSelector(meta, rightBox), 1);
    EXPECT_EQ(AddToMetaSelector(meta, rightBox), 1);  // there already: not twice
    EXPECT_EQ(vx::selector(meta)->getTriangleCount(), 24);
    for (const auto& [x, cube] : {std::pair{-30.f, left}, std::pair{30.f, right}}) {
        EXPECT_EQ(rayAt(x, point), cube) << x;
        EXPECT_NEAR(point.Z, 45.f, 0.01f) << x;
        const irr::core::position2di at =
            vx::context.SceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
                irr::core::vector3df(x, 0, 45));
        EXPECT_EQ(PickObject(at.X / 800.f, at.Y / 600.f, meta, &point), cube) << x;
    }

    // A body dropped over the right cube lands on its top (5 up).
    NodeHandle body = CreateSphere(1.f, 8);
    SetObjectPosition(body, 30, 40, 50);
    ASSERT_EQ(AddCollisionResponse(body, meta, 2, 2, 2, 500, 0), 1);
    {
        scenetest::HeldClock clock;
        clock.run(1000, 20);
    }
    EXPECT_NEAR(ObjectPositionY(body), 7.f, 0.1f);
    EXPECT_EQ(ObjectOnGround(body), 1);

    // The right cube goes: its box leaves, and the body falls past.
    ObjectDelete(right);
    EXPECT_EQ(vx::selector(meta)->getTriangleCount(), 12);
    EXPECT_EQ(rayAt(30, point), nullptr);
    EXPECT_EQ(rayAt(-30, point), left);
    {
        scenetest::HeldClock clock;
        clock.run(200, 20);
    }
    EXPECT_LT(ObjectPositionY(body), 0.f);

    // Refused: a meta selector as a member, a plain selector as the meta one.
    SelectorHandle other = CreateMetaSelector();
    EXPECT_EQ(AddToMetaSelector(meta, other), 0);
    EXPECT_STREQ(GetErrorText(), "AddToMetaSelector: a meta selector cannot be a member of one (add its members instead)");
    EXPECT_EQ(AddToMetaSelector(meta, meta), 0);
    SelectorHandle leftBox = CreateBoxCollision(left);
    EXPECT_EQ(AddToMetaSelector(leftBox, leftBox), 0);
    EXPECT_STREQ(GetErrorText(),
                 "AddToMetaSelector: the selector to add to is no meta selector (CreateMetaSelector makes one)");

    DeleteAllObjects();
    DeleteMesh(mesh);
    StopEngine();
    EXPECT_EQ(vx::handles.kindOf(meta), vx::Kind::None);
    EXPECT_EQ(vx::handles.kindOf(other), vx::Kind::None);
    vxtest::startEngine();
}

// Taken away, the response lets the node move through the floor and fall no more.
TEST_F(Walking, RemovedResponseLeavesTheNodeFree) {
    NodeHandle camera = walker(150, standing, 0);
    HeldClock clock;
    clock.run(100, 10);
    EXPECT_EQ(ObjectOnGround(camera), 1);
    RemoveCollisionResponse(camera);
    MoveObject(camera, 0, -100, 0);
    clock.run(300, 10);
    EXPECT_NEAR(ObjectPositionY(camera), standing - 100.f, 0.01f);
    EXPECT_EQ(ObjectOnGround(camera), 0);
    EXPECT_STREQ(GetErrorText(), "ObjectOnGround: the node has no collision response (AddCollisionResponse)");
    ClearErrorText();
    RemoveCollisionResponse(camera);
    EXPECT_STREQ(GetErrorText(),
                 "RemoveCollisionResponse: the node has no collision response (AddCollisionResponse)");
    EXPECT_EQ(AddCollisionResponse(camera, world, 10, radiusY, 10, gravity, eyeOffset), 1);  // and again
}

// Paused, a fall and a first-person camera's walk stand still; resumed, the
// fall goes on as if the pause had not been: its drop is what the world's
// time gives, not the real time.
TEST_F(Walking, APausedWorldHoldsAFallThatGoesOnWhereItStopped) {
    NodeHandle camera = walker(100, 400, -100);
    auto pump = [](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        EngineRunning();
        vxtest::frame({0, 0, 0}, nullptr, nullptr);
    };
    pump(0);  // the response starts from here
    const unsigned int start = GetTime();
    pump(150);
    const float falling = ObjectPositionY(camera);
    EXPECT_LT(falling, 400.f);
    SetWorldPaused(1);
    const unsigned int paused = GetTime();
    hold(irr::KEY_UP, true);
    for (int i = 0; i < 3; ++i) pump(100);
    EXPECT_EQ(GetTime(), paused);
    EXPECT_EQ(ObjectPositionY(camera), falling);
    EXPECT_EQ(ObjectPositionZ(camera), -100.f);
    hold(irr::KEY_UP, false);
    SetWorldPaused(0);
    pump(0);
    pump(100);
    const float seconds = (GetTime() - start) / 1000.f;
    EXPECT_LT(GetTime() - paused, 300u);
    EXPECT_NEAR(400.f - ObjectPositionY(camera), 0.5f * gravity * seconds * seconds, 1.f);
}
