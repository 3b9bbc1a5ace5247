// Animation of animated-mesh nodes, driven by the device clock.
#include "scene_fixtures.h"

using namespace scenetest;

namespace {

// Unless a test changes the speed, the model runs at 10 frames a second, so 100 ms of device time
// is one animation frame. Time only moves forward, through advance().
class Animation : public SceneTest {
protected:
    NodeHandle model = nullptr;
    irr::u32 now = 10000;
    void SetUp() override {
        SceneTest::SetUp();
        fixedCamera();
        model = animatedModel("sydney.md2");
        ASSERT_NE(model, nullptr);
        // The highest frame read below is 25, so a mesh of more than 40 frames has room for it.
        ASSERT_GT(vx::object<vx::AnimatedMesh>(model)->getMesh()->getFrameCount(), 40u);
        SetObjectSpeed(model, 10.0f);
        frameAt(now);  // the node takes its first time from this frame
    }
    // Draws one frame ms after the last one.
    void advance(irr::u32 ms) { frameAt(now += ms); }
    irr::scene::IAnimatedMeshSceneNode* animated() const { return vx::object<vx::AnimatedMesh>(model); }
};

}  // namespace

TEST_F(Animation, PlayObjectRunsTheRangeOnceAndStopsAtItsEnd) {
    PlayObject(model, 10, 20);
    EXPECT_EQ(animated()->getStartFrame(), 10);
    EXPECT_EQ(animated()->getEndFrame(), 20);
    EXPECT_EQ(GetObjectFrame(model), 10.0f);
    advance(500);
    EXPECT_NEAR(GetObjectFrame(model), 15.0f, 1e-3);
    // 20 more frames would lead from 15 to 35, but a range played once holds its last frame, 20.
    advance(2000);
    EXPECT_EQ(GetObjectFrame(model), 20.0f);
    advance(3000);
    EXPECT_EQ(GetObjectFrame(model), 20.0f);
}

TEST_F(Animation, LoopObjectRepeatsTheRange) {
    LoopObject(model, 10, 20);
    EXPECT_EQ(GetObjectFrame(model), 10.0f);
    advance(1500);  // 15 frames on: once round and 5 more
    EXPECT_NEAR(GetObjectFrame(model), 15.0f, 1e-3);
    // 10 frames is exactly one round of 10 to 20, as a loop's length is end minus start, so the
    // frame comes out the same.
    advance(1000);
    EXPECT_NEAR(GetObjectFrame(model), 15.0f, 1e-3);
    EXPECT_TRUE(animated()->getLoopMode());
}

TEST_F(Animation, LoopModeSwitchesIgnoreTheirArgumentAndKeepTheRange) {
    PlayObject(model, 10, 20);
    SetObjectLooped(model, 0);  // loops all the same
    EXPECT_TRUE(animated()->getLoopMode());
    // From 10, 15 frames lead to 25, which wraps to 15; without looping it would read 20.
    advance(1500);
    EXPECT_NEAR(GetObjectFrame(model), 15.0f, 1e-3);
    EXPECT_EQ(animated()->getStartFrame(), 10);
    EXPECT_EQ(animated()->getEndFrame(), 20);

    SetObjectPlayed(model, 1);  // ends after this pass all the same
    EXPECT_FALSE(animated()->getLoopMode());
    EXPECT_NEAR(GetObjectFrame(model), 15.0f, 1e-3);  // the frame stays where it was
    // 15 frames on from 15 would be 30, past the end, so with looping off it stops at 20.
    advance(1500);
    EXPECT_EQ(GetObjectFrame(model), 20.0f);
    EXPECT_EQ(animated()->getStartFrame(), 10);
}

TEST_F(Animation, SetFrameIsReadBackUntilAFrameIsDrawn) {
    LoopObject(model, 0, 10);
    SetObjectFrame(model, 2.5f);
    EXPECT_EQ(GetObjectFrame(model), 2.5f);  // a float, not rounded
    EXPECT_EQ(GetObjectFrame(model), 2.5f);
    advance(100);
    EXPECT_NEAR(GetObjectFrame(model), 3.5f, 1e-3);
}

TEST_F(Animation, SpeedSetsTheFramesAdvancedPerDrawnSecond) {
    LoopObject(model, 0, 100);
    for (float fps : {4.0f, 25.0f}) {
        SetObjectSpeed(model, fps);
        // Back to 0 for each speed, so that the frame read after one second equals the speed.
        SetObjectFrame(model, 0);
        advance(1000);
        EXPECT_NEAR(GetObjectFrame(model), fps, 1e-3) << fps;
        EXPECT_EQ(animated()->getAnimationSpeed(), fps);
    }
    SetObjectSpeed(model, 0);
    SetObjectFrame(model, 7);
    advance(1000);
    EXPECT_EQ(GetObjectFrame(model), 7.0f);
}

TEST_F(Animation, NodesOfOtherKindsAndZeroHandlesAreLeftAlone) {
    NodeHandle cube = CreateCube(1);
    // The cube is a live node without animation, the null handle no node at all; both must read
    // frame 0.
    for (NodeHandle n : {cube, static_cast<NodeHandle>(nullptr)}) {
        PlayObject(n, 1, 2);
        LoopObject(n, 1, 2);
        SetObjectLooped(n, 1);
        SetObjectPlayed(n, 0);
        SetObjectSpeed(n, 5);
        SetObjectFrame(n, 1);
        EXPECT_EQ(GetObjectFrame(n), 0.0f);
    }
}

TEST_F(Animation, ShadowWithoutAStencilBufferAddsNothing) {
    // The expectation below is for a driver without a stencil buffer, so the test stops here if
    // there is one.
    ASSERT_FALSE(vx::context.VideoDriver->queryFeature(irr::video::EVDF_STENCIL_BUFFER));
    AddShadowToObject(model);
    EXPECT_TRUE(vx::node(model)->getChildren().empty());
    advance(100);
}
