// Fixtures for the scene-object tests: a fixed camera, plain objects, an
// animated model, frames drawn at chosen device times, scene counts.
#pragma once

#include "harness.h"

#include <string>

namespace scenetest {

// Window centre.
constexpr int cx = 400;
constexpr int cy = 300;

// A camera at (0, 0, -50) looking at the origin, made the active one; its
// handle is live.
irr::scene::ICameraSceneNode* fixedCamera();

// A cube of the given edge length at the origin, lighting off: drawn white.
NodeHandle whiteCube(float size);

// An animated-mesh node of one of the unpacked models ("sydney.md2"), made
// by CreateAnimatedObject.
NodeHandle animatedModel(const std::string& file);

// Number of nodes directly under the scene root.
size_t rootChildren();

// A solid-colour texture of 8x8 pixels, loaded through the video driver; its
// handle is live.
irr::video::ITexture* solidTexture(const std::string& name, vxtest::Rgb colour);

// Sets the device clock to ms and draws one frame without pumping the
// window, so that the animation advances by exactly the time given.
void frameAt(irr::u32 ms);

// The device clock held still and moved by hand: frameAfter(ms) moves it
// on and draws one frame (black clear), so that cameras, animators and
// responses move by exactly that time; run(ms, step) draws frames step ms
// apart until ms have passed. The clock runs again when it goes.
class HeldClock {
public:
    HeldClock();
    ~HeldClock();
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
    void frameAfter(irr::u32 ms);
    void run(irr::u32 ms, irr::u32 step);

private:
    irr::ITimer* timer_;
    irr::u32 now_;
};

// Clears the scene before and after each test.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace scenetest
