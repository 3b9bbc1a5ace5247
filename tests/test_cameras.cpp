// Fixed and first-person cameras: which one draws the frame, field of view,
// placement, and a first-person camera steered by keys and mouse, both by
// events handed to the receiver and by real X input through EngineRunning.
#include "events.h"
#include "gfx2d.h"
#include "scene_fixtures.h"

#include "input.h"
#include "xwindow.h"

#include <limits>

namespace {

using vxtest::drainQueues;
using vxtest::keyEvent;
using scenetest::cx;
using scenetest::cy;
const vxtest::Rgb black{0, 0, 0};
const vxtest::Rgb white{255, 255, 255};

vxtest::Rgb centreOfFrame() {
    vxtest::Rgb seen;
    vxtest::frame(black, nullptr, [&] { seen = vxtest::pixel(cx, cy); });
    return seen;
}

irr::core::vector3df position(NodeHandle n) { return vx::node(n)->getPosition(); }

// The direction a camera looks in, as a unit vector.
irr::core::vector3df looking(NodeHandle n) {
    auto* camera = vx::object<vx::Camera>(n);
    return (camera->getTarget() - camera->getAbsolutePosition()).normalize();
}

using scenetest::HeldClock;

// Pumps the window until the Up key's press (1) or release (0) is queued.
bool pumpUntilKey(int pressed) {
    for (int i = 0; i < 50; ++i) {
        EngineRunning();
        while (KeyEventAvailable()) {
            const KeyEventRecord* k = ReadKeyEvent();
            if (k->KeyCode == irr::KEY_UP && k->Pressed == pressed) return true;
        }
    }
    return false;
}

class Cameras : public scenetest::SceneTest {};

}  // namespace

TEST_F(Cameras, TheFrameIsDrawnFromTheCameraMadeLast) {
    scenetest::whiteCube(10.f);
    NodeHandle looksAtCube = CreateCamera(0, 0, -50, 0, 0, 0);
    NodeHandle looksAway = CreateCamera(0, 0, -50, 0, 0, -100);
    ASSERT_NE(looksAtCube, nullptr);
    ASSERT_NE(looksAway, nullptr);
    EXPECT_EQ(vx::context.SceneManager->getActiveCamera(), vx::object<vx::Camera>(looksAway));
    EXPECT_EQ(centreOfFrame(), black);
    EXPECT_EQ(scenetest::rootChildren(), 3u);  // both cameras stay in the scene

    NodeHandle again = CreateCamera(0, 0, -50, 0, 0, 0);
    EXPECT_EQ(centreOfFrame(), white);
    for (NodeHandle c : {looksAtCube, looksAway, again}) {
        EXPECT_EQ(vx::node(c)->getID(), -1);
        EXPECT_EQ(vx::node(c)->getParent(), vx::context.SceneManager->getRootSceneNode());
    }
    EXPECT_TRUE(vx::object<vx::Camera>(again)->getTarget().equals(irr::core::vector3df(0, 0, 0)));
}

TEST_F(Cameras, FieldOfViewAndPosition) {
    NodeHandle camera = CreateCamera(0, 0, -50, 0, 0, 0);
    SetCameraFOV(camera, 0.5f);
    EXPECT_FLOAT_EQ(vx::object<vx::Camera>(camera)->getFOV(), 0.5f);
    SetCameraPosition(camera, 12.5f, -3.f, 7.f);
    EXPECT_FLOAT_EQ(ObjectPositionX(camera), 12.5f);
    EXPECT_TRUE(position(camera).equals(irr::core::vector3df(12.5f, -3.f, 7.f)));

    // Any node can be placed; only a camera has a field of view.
    NodeHandle cube = CreateCube(1.f);
    SetCameraPosition(cube, 1.f, 2.f, 3.f);
    EXPECT_TRUE(position(cube).equals(irr::core::vector3df(1.f, 2.f, 3.f)));
    SetCameraFOV(cube, 0.1f);
    SetCameraFOV(nullptr, 0.1f);
    SetCameraPosition(nullptr, 1.f, 1.f, 1.f);
    EXPECT_FLOAT_EQ(vx::object<vx::Camera>(camera)->getFOV(), 0.5f);
}

TEST_F(Cameras, FirstPersonCameraTakesItsArgumentsInOrder) {
    NodeHandle parent = CreateCube(1.f);
    SetObjectPosition(parent, 5, 0, 0);
    NodeHandle camera = CreateFPSCamera(parent, 80.f, 0.25f, 42, nullptr, 0, 0, 0.f);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(vx::node(camera)->getParent(), vx::node(parent));
    EXPECT_EQ(vx::node(camera)->getID(), 42);
    EXPECT_EQ(vx::context.SceneManager->getActiveCamera(), vx::object<vx::Camera>(camera));
    ASSERT_EQ(vx::node(camera)->getAnimators().size(), 1u);
    auto* fps = static_cast<irr::scene::ISceneNodeAnimatorCameraFPS*>(*vx::node(camera)->getAnimators().begin());
    ASSERT_EQ(fps->getType(), irr::scene::ESNAT_CAMERA_FPS);
    EXPECT_FLOAT_EQ(fps->getRotateSpeed(), 80.f);
    EXPECT_FLOAT_EQ(fps->getMoveSpeed(), 0.25f);
    EXPECT_EQ(fps->getKeyMap().size(), 5u);  // the default bindings
}

TEST_F(Cameras, KeyMapIsTakenOverAndUnknownActionsAreLeftOut) {
    const KeyMapEntry keys[] = {
        {irr::EKA_MOVE_FORWARD, irr::KEY_KEY_W},
        {99, irr::KEY_KEY_Q},  // no such action
        {-1, irr::KEY_KEY_E},
        {irr::EKA_STRAFE_LEFT, irr::KEY_KEY_A},
    };
    NodeHandle camera = CreateFPSCamera(nullptr, 100.f, 1.f, -1, keys, 4, 0, 0.f);
    auto* fps = static_cast<irr::scene::ISceneNodeAnimatorCameraFPS*>(*vx::node(camera)->getAnimators().begin());
    const auto& map = fps->getKeyMap();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].Action, irr::EKA_MOVE_FORWARD);
    EXPECT_EQ(map[0].KeyCode, irr::KEY_KEY_W);
    EXPECT_EQ(map[1].Action, irr::EKA_STRAFE_LEFT);
    EXPECT_EQ(map[1].KeyCode, irr::KEY_KEY_A);
    vx::receiver().OnEvent(keyEvent(irr::KEY_KEY_Q, true));  // reaches the camera, changes nothing
    vx::receiver().OnEvent(keyEvent(irr::KEY_KEY_Q, false));

    // A size below one (with or without an array) gives the default keys.
    for (int size : {0, -3}) {
        NodeHandle other = CreateFPSCamera(nullptr, 100.f, 1.f, -1, keys, size, 0, 0.f);
        auto* a = static_cast<irr::scene::ISceneNodeAnimatorCameraFPS*>(*vx::node(other)->getAnimators().begin());
        EXPECT_EQ(a->getKeyMap().size(), 5u) << size;
    }
    drainQueues();
}

TEST_F(Cameras, FirstPersonCameraWalksWithTheDefaultKeys) {
    // noVerticalMovement: 1 keeps the walk level, 256 (low byte 0) does not.
    struct Case {
        int noVerticalMovement;
        bool level;
    };
    for (const Case c : {Case{1, true}, Case{256, false}, Case{0, false}}) {
        NodeHandle camera = CreateFPSCamera(nullptr, 100.f, 0.5f, -1, nullptr, 0, c.noVerticalMovement, 0.f);
        vx::object<vx::Camera>(camera)->setTarget(irr::core::vector3df(0, -100, 100));  // looking down at 45 degrees
        HeldClock clock;
        clock.frameAfter(10);
        clock.frameAfter(10);
        const irr::core::vector3df before = position(camera);
        vx::receiver().OnEvent(keyEvent(irr::KEY_UP, true));
        clock.frameAfter(100);
        vx::receiver().OnEvent(keyEvent(irr::KEY_UP, false));
        clock.frameAfter(100);
        const irr::core::vector3df moved = position(camera) - before;
        EXPECT_NEAR(moved.getLength(), 50.f, 0.5f) << c.noVerticalMovement;  // 0.5 units/ms for 100 ms
        EXPECT_GT(moved.Z, 30.f);
        if (c.level)
            EXPECT_NEAR(moved.Y, 0.f, 0.01f);
        else
            EXPECT_LT(moved.Y, -30.f) << c.noVerticalMovement;
        ObjectDelete(camera);
    }
    drainQueues();
}

// Real input: the X server delivers key presses and pointer motion to the
// window, EngineRunning hands them to the receiver, and it to the camera.
TEST_F(Cameras, FirstPersonCameraFollowsRealKeysAndMouse) {
    vxtest::EngineWindow x;
    ASSERT_TRUE(vxtest::focusEngineWindow(x));
    Display* d = x.display;
    const Window w = x.window;

    NodeHandle camera = CreateFPSCamera(nullptr, 100.f, 0.5f, -1, nullptr, 0, 0, 0.f);
    HeldClock clock;
    clock.frameAfter(10);  // the camera centres the cursor on its first frame
    clock.frameAfter(10);
    drainQueues();

    // Walk: the Up key held for 100 ms of device time.
    const irr::core::vector3df start = position(camera);
    const irr::core::vector3df ahead = looking(camera);
    const KeyCode up = XKeysymToKeycode(d, XK_Up);
    XTestFakeKeyEvent(d, up, True, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(pumpUntilKey(1));
    clock.frameAfter(100);
    XTestFakeKeyEvent(d, up, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(pumpUntilKey(0));
    clock.frameAfter(100);
    irr::core::vector3df walked = position(camera) - start;
    EXPECT_NEAR(walked.getLength(), 50.f, 1.f);
    EXPECT_GT(walked.normalize().dotProduct(ahead), 0.99f);
    drainQueues();

    // Turn: the pointer moved right of the centre turns the camera right.
    const irr::core::vector3df facing = looking(camera);
    XWarpPointer(d, None, w, 0, 0, 0, 0, cx + 200, cy);
    XSync(d, False);
    for (int i = 0; i < 20 && !MouseEventAvailable(); ++i) EngineRunning();
    ASSERT_EQ(MouseEventAvailable(), 1);
    clock.frameAfter(10);
    const irr::core::vector3df turned = looking(camera);
    const float degrees = irr::core::radToDeg(std::acos(irr::core::clamp(facing.dotProduct(turned), -1.f, 1.f)));
    EXPECT_GT(degrees, 10.f);
    EXPECT_GT(facing.crossProduct(turned).Y, 0.f);  // to the right: clockwise seen from above
    drainQueues();
}

TEST_F(Cameras, AimedCameraShowsItsTargetAtTheCentre) {
    NodeHandle cube = scenetest::whiteCube(10.f);
    SetObjectPosition(cube, 40, 20, 0);
    NodeHandle camera = CreateCamera(0, 0, -50, 0, 0, 0);
    EXPECT_EQ(centreOfFrame(), black);
    SetCameraTarget(camera, 40, 20, 0);
    EXPECT_EQ(centreOfFrame(), white);
    EXPECT_TRUE(position(camera).equals(irr::core::vector3df(0, 0, -50)));  // aimed where it stands

    // Placed and aimed before the next frame: aimed from where it now stands.
    SetCameraPosition(camera, 40, 20, -50);
    SetCameraTarget(camera, 40, 20, 100);
    EXPECT_EQ(centreOfFrame(), white);

    // A target on the camera itself would look nowhere: the aim is kept.
    SetCameraTarget(camera, 40, 20, -50);
    EXPECT_STREQ(GetErrorText(),
                 "SetCameraTarget: the target (40, 20, -50) is where the camera stands: it would look nowhere");
    EXPECT_EQ(centreOfFrame(), white);
    EXPECT_TRUE(looking(camera).equals(irr::core::vector3df(0, 0, 1)));
}

// The first-person camera works out where it looks from its target each
// frame: aimed, it looks there, and the mouse turns it on from there.
TEST_F(Cameras, AimedFirstPersonCameraLooksThereAndTurnsOnFromThere) {
    NodeHandle cube = scenetest::whiteCube(10.f);
    SetObjectPosition(cube, 50, 0, 0);  // to the right of a camera looking along +Z
    NodeHandle camera = CreateFPSCamera(nullptr, 100.f, 0.5f, -1, nullptr, 0, 0, 0.f);
    HeldClock clock;
    clock.frameAfter(10);  // the camera centres the cursor on its first frame
    clock.frameAfter(10);
    EXPECT_TRUE(looking(camera).equals(irr::core::vector3df(0, 0, 1), 0.01f));
    EXPECT_EQ(centreOfFrame(), black);

    SetCameraTarget(camera, 50, 0, 0);
    EXPECT_EQ(centreOfFrame(), white);
    EXPECT_TRUE(looking(camera).equals(irr::core::vector3df(1, 0, 0), 0.01f));

    // The cursor a quarter of the window right of the centre: 25 degrees
    // further right at 100 degrees per window width.
    float x = 0.75f, y = 0.5f;
    SetMousePosition(&x, &y);
    vx::receiver().OnEvent(vxtest::mouseEvent(irr::EMIE_MOUSE_MOVED, 600, 300));
    clock.frameAfter(10);
    const irr::core::vector3df turned = looking(camera);
    const float fromForward = irr::core::radToDeg(std::acos(irr::core::clamp(turned.Z, -1.f, 1.f)));
    EXPECT_NEAR(fromForward, 115.f, 3.f);
    EXPECT_GT(turned.X, 0.8f);
    drainQueues();
}

TEST_F(Cameras, SetActiveCameraDrawsThroughAnEarlierCamera) {
    scenetest::whiteCube(10.f);
    NodeHandle looksAtCube = CreateCamera(0, 0, -50, 0, 0, 0);
    NodeHandle looksAway = CreateCamera(0, 0, -50, 0, 0, -100);
    EXPECT_EQ(centreOfFrame(), black);
    SetActiveCamera(looksAtCube);
    EXPECT_EQ(centreOfFrame(), white);
    EXPECT_EQ(vx::context.SceneManager->getActiveCamera(), vx::object<vx::Camera>(looksAtCube));
    SetActiveCamera(looksAway);
    EXPECT_EQ(centreOfFrame(), black);

    // Only cameras: another node leaves the active camera as it is.
    NodeHandle cube = CreateCube(1.f);
    SetActiveCamera(cube);
    SetActiveCamera(nullptr);
    EXPECT_EQ(vx::context.SceneManager->getActiveCamera(), vx::object<vx::Camera>(looksAway));
}

// Input goes to the active camera only. A key let go while another camera
// was active does not leave the first one walking when it is active again.
TEST_F(Cameras, InputFollowsTheActiveCamera) {
    NodeHandle walker = CreateFPSCamera(nullptr, 100.f, 0.5f, -1, nullptr, 0, 0, 0.f);
    NodeHandle other = CreateCamera(0, 0, -50, 0, 0, 0);
    HeldClock clock;
    SetActiveCamera(walker);
    clock.frameAfter(10);
    clock.frameAfter(10);
    const irr::core::vector3df start = position(walker);
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, true));
    clock.frameAfter(100);
    EXPECT_NEAR((position(walker) - start).getLength(), 50.f, 0.5f);

    SetActiveCamera(other);
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, false));  // reaches the other camera
    clock.frameAfter(100);
    const irr::core::vector3df stopped = position(walker);
    SetActiveCamera(walker);
    clock.frameAfter(100);
    clock.frameAfter(100);
    EXPECT_TRUE(position(walker).equals(stopped)) << "walks on with no key held";
    EXPECT_TRUE(position(other).equals(irr::core::vector3df(0, 0, -50)));
    drainQueues();
}

// ProjectToScreen gives the pixel where the next frame shows a point: a
// small cube at the point is drawn there, through a camera placed and aimed
// since the last frame.
TEST_F(Cameras, ProjectToScreenGivesThePixelWhereThePointIsDrawn) {
    NodeHandle camera = CreateCamera(0, 0, -50, 0, 0, 0);
    centreOfFrame();
    SetCameraPosition(camera, 10, 5, -60);
    SetCameraTarget(camera, 3, -2, 0);
    NodeHandle cube = scenetest::whiteCube(1.f);
    const irr::core::vector3df points[] = {{3, -2, 0}, {15, 8, 5}, {-20, -10, 20}, {30, -15, -30}};
    for (const auto& p : points) {
        int x = -7, y = -7;
        ASSERT_EQ(ProjectToScreen(p.X, p.Y, p.Z, &x, &y), 1) << p.X << ", " << p.Y << ", " << p.Z;
        SetObjectPosition(cube, p.X, p.Y, p.Z);
        vxtest::Block b;
        vxtest::frame(black, nullptr, [&] { b = vxtest::readBlock(0, 0, 800, 600); });
        double sumX = 0, sumY = 0;
        int n = 0;
        for (int wy = 0; wy < 600; ++wy)
            for (int wx = 0; wx < 800; ++wx)
                if (b.at(wx, wy) != black) sumX += wx, sumY += wy, ++n;
        ASSERT_GT(n, 0) << p.X << ", " << p.Y << ", " << p.Z;
        EXPECT_NEAR(sumX / n, x, 1.0) << p.X << ", " << p.Y << ", " << p.Z;
        EXPECT_NEAR(sumY / n, y, 1.0) << p.X << ", " << p.Y << ", " << p.Z;
    }
    // The aim itself is the window's centre.
    int x = 0, y = 0;
    ASSERT_EQ(ProjectToScreen(3, -2, 0, &x, &y), 1);
    EXPECT_NEAR(x, cx, 1);
    EXPECT_NEAR(y, cy, 1);
    // Beside the camera's view, the pixel lies outside the window, still in front.
    ASSERT_EQ(ProjectToScreen(500, -2, 0, &x, &y), 1);
    EXPECT_GT(x, 800);
    // Behind the camera (and in its plane) is no pixel: untouched.
    for (const auto& p : {irr::core::vector3df(17, 12, -120), irr::core::vector3df(10, 5, -60)}) {
        x = y = -7;
        EXPECT_EQ(ProjectToScreen(p.X, p.Y, p.Z, &x, &y), 0);
        EXPECT_EQ(x, -7);
        EXPECT_EQ(y, -7);
    }
}

TEST_F(Cameras, ProjectToScreenRefusesWithoutACameraAPointOrAnAddress) {
    CreateCamera(0, 0, -50, 0, 0, 0);
    int x = -7, y = -7;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ProjectToScreen(nan, 0, 0, &x, &y), 0);
    EXPECT_STREQ(GetErrorText(), "ProjectToScreen: (nan, 0, 0) is no point in the world");
    EXPECT_EQ(ProjectToScreen(0, 0, 0, nullptr, &y), 0);
    EXPECT_STREQ(GetErrorText(), "ProjectToScreen: outX is a null address");
    EXPECT_EQ(ProjectToScreen(0, 0, 0, &x, nullptr), 0);
    EXPECT_STREQ(GetErrorText(), "ProjectToScreen: outY is a null address");
    vx::context.SceneManager->setActiveCamera(nullptr);
    EXPECT_EQ(ProjectToScreen(0, 0, 0, &x, &y), 0);
    EXPECT_STREQ(GetErrorText(), "ProjectToScreen: there is no active camera to look through");
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
}

// Input off, a first-person camera stands whatever keys come; it forgets the
// key it held then, so that, on again, it does not walk on a key let go
// while it took no input.
TEST_F(Cameras, CameraInputOffStopsAFirstPersonCameraAndItsHeldKeys) {
    NodeHandle walker = CreateFPSCamera(nullptr, 100.f, 0.5f, -1, nullptr, 0, 0, 0.f);
    HeldClock clock;
    clock.frameAfter(10);
    clock.frameAfter(10);
    const irr::core::vector3df start = position(walker);
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, true));
    clock.frameAfter(100);
    EXPECT_NEAR((position(walker) - start).getLength(), 50.f, 0.5f);

    SetCameraInput(walker, 0);
    EXPECT_FALSE(vx::object<vx::Camera>(walker)->isInputReceiverEnabled());
    const irr::core::vector3df held = position(walker);
    clock.frameAfter(100);  // the key still down
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, false));
    vx::receiver().OnEvent(keyEvent(irr::KEY_DOWN, true));
    clock.frameAfter(100);
    vx::receiver().OnEvent(keyEvent(irr::KEY_DOWN, false));
    EXPECT_TRUE(position(walker).equals(held));

    SetCameraInput(walker, 256);  // an int flag: on
    EXPECT_TRUE(vx::object<vx::Camera>(walker)->isInputReceiverEnabled());
    clock.frameAfter(100);
    clock.frameAfter(100);
    EXPECT_TRUE(position(walker).equals(held)) << "walks on with no key held";
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, true));
    clock.frameAfter(100);
    EXPECT_NEAR((position(walker) - held).getLength(), 50.f, 0.5f);
    vx::receiver().OnEvent(keyEvent(irr::KEY_UP, false));
    drainQueues();
}
