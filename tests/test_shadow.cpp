// Shadow volumes, which only animated-mesh nodes get. The engine of this
// process is started with a stencil buffer from the first test on.
#include "scene_fixtures.h"

using namespace scenetest;

namespace {

class Shadow : public SceneTest {
protected:
    void SetUp() override {
        vxtest::startEngine(true);
        SceneTest::SetUp();
    }
};

}  // namespace

TEST_F(Shadow, NodesOfOtherKindsGetNone) {
    NodeHandle cube = CreateCube(10);
    AddShadowToObject(cube);
    AddShadowToObject(nullptr);
    EXPECT_TRUE(vx::node(cube)->getChildren().empty());
}

TEST_F(Shadow, AnimatedNodeGetsAShadowVolumeChildThatIsDrawn) {
    ASSERT_TRUE(vx::context.VideoDriver->queryFeature(irr::video::EVDF_STENCIL_BUFFER));
    // Drawn through a camera as the interface makes it (far plane 3000).
    fixedCamera();
    // A light to the right of the camera casts the model's shadow onto a wall behind it.
    vx::context.SceneManager->addLightSceneNode(nullptr, irr::core::vector3df(80, 0, -60));
    NodeHandle wall = whiteCube(200);
    SetObjectPosition(wall, 0, 0, 150);
    NodeHandle model = animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    AddShadowToObject(model);
    const auto& children = vx::node(model)->getChildren();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ((*children.begin())->getType(), irr::scene::ESNT_SHADOW_VOLUME);

    // The volume darkens the frame where it falls: compare with it hidden.
    auto darkPixels = [&](bool shadowVisible) {
        (*children.begin())->setVisible(shadowVisible);
        int dark = 0;
        vxtest::frame(vxtest::Rgb{0, 0, 0}, nullptr, [&] {
            for (int y = 0; y < 600; y += 10)
                for (int x = 0; x < 800; x += 10)
                    if (vxtest::pixel(x, y).r < 200) ++dark;
        });
        return dark;
    };
    const int without = darkPixels(false);
    const int with = darkPixels(true);
    EXPECT_GT(with, without + 100) << without << " dark samples without the volume";

    ObjectDelete(model);  // the volume goes with its node
    EXPECT_EQ(rootChildren(), 3u);
}
