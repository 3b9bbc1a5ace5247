/*
 * Builds small scenes and sets the device clock by hand, so that animation depends on the times a
 * test chooses. The helpers work on vx::context, so the engine has to be started first, which
 * SceneTest does in SetUp.
 */
#include "scene_fixtures.h"

namespace scenetest {

irr::scene::ICameraSceneNode* fixedCamera() {
    irr::scene::ICameraSceneNode* camera = vx::context.SceneManager->addCameraSceneNode(
        nullptr, irr::core::vector3df(0, 0, -50), irr::core::vector3df(0, 0, 0), -1, true);
    vx::reveal(camera);  // a handle the library takes
    return camera;
}

NodeHandle whiteCube(float size) {
    NodeHandle cube = CreateCube(size);
    SetObjectLightOff(cube);
    return cube;
}

NodeHandle animatedModel(const std::string& file) {
    return CreateAnimatedObject(LoadMesh(vxtest::media(file).c_str()));
}

size_t rootChildren() { return vx::context.SceneManager->getRootSceneNode()->getChildren().size(); }

irr::video::ITexture* solidTexture(const std::string& name, vxtest::Rgb colour) {
    // Irrlicht caches textures by path: while the first texture stays loaded, a second call with
    // the same name returns it in its old colour. Another colour needs another name.
    const std::string path = vxtest::tempPath(name + ".bmp");
    vxtest::writeBmp(path, 8, 8, [&](int, int) { return colour; });
    irr::video::ITexture* texture = vx::context.VideoDriver->getTexture(path.c_str());
    vx::issue(texture);  // a handle the library takes
    return texture;
}

void frameAt(irr::u32 ms) {
    vx::context.Device->getTimer()->setTime(ms);
    BeginScene(0, 0, 0);
    DrawScene();
    EndScene();
}

HeldClock::HeldClock() : timer_(vx::context.Device->getTimer()) {
    // Stopped before it is read, so that now_ is exactly where the clock stands.
    timer_->stop();
    now_ = timer_->getTime();
}

HeldClock::~HeldClock() { timer_->start(); }

void HeldClock::frameAfter(irr::u32 ms) {
    now_ += ms;
    timer_->setTime(now_);
    vxtest::frame({0, 0, 0}, nullptr, nullptr);
}

void HeldClock::run(irr::u32 ms, irr::u32 step) {
    // Whole steps only: run(100, 30) draws four frames and moves the clock 120 ms. step must be
    // above 0.
    for (irr::u32 t = 0; t < ms; t += step) frameAfter(step);
}

void SceneTest::SetUp() {
    vxtest::startEngine();
    DeleteAllObjects();
}

void SceneTest::TearDown() {
    // A test may have stopped the engine itself.
    if (vx::engineStarted()) DeleteAllObjects();
}

}  // namespace scenetest
