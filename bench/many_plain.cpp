// bench_many's scene written directly against Irrlicht: the calls a game
// makes without the library. Built twice, against Debian's Irrlicht
// (bench_many_debian) and against our own build of the same source without
// our patches (bench_many_unpatched); the driver in many.cpp runs both.
#include "many_scene.h"

#include <irrlicht.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace irr;

namespace {

// Draws frame n. Poses come from n and animation from the stepped clock, so n must rise by one a
// call for both to stay in step. Pass null for pixels in warm-up and timed frames, which keeps the
// slow read-back out of the figures.
void frame(IrrlichtDevice* device, video::IVideoDriver* driver, scene::ISceneManager* smgr, const vxmany::Run& run,
           const std::vector<scene::ISceneNode*>& nodes, int n, std::vector<unsigned char>* pixels) {
    device->run();
    if (run.scene == vxmany::Scene::Cubes) {
        // Place is computed afresh from n, so no rounding error builds up over frames. With 2000
        // cubes the grid side is 45: cube 0 at frame 0 stands at x = -22.5 * 14 + 3 = -312, y =
        // -315.
        for (int i = 0; i < vxmany::kCubes; ++i) {
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kCubes, n);
            nodes[i]->setPosition(core::vector3df(p.x, p.y, p.z));
        }
        // Only the first 300 nodes turn. Cube 10 at frame 20 gets 30 degrees about X and 50 about
        // Y.
        for (int i = 0; i < vxmany::kRotating; ++i) {
            const vxmany::Place r = vxmany::spin(i, n);
            nodes[i]->setRotation(core::vector3df(r.x, r.y, r.z));
        }
    }
    driver->beginScene(true, true,
                       video::SColor(0, vxmany::kBackground[0], vxmany::kBackground[1], vxmany::kBackground[2]));
    smgr->drawAll();
    // Must come before endScene, which swaps the buffers and leaves the back buffer's contents
    // undefined. A row is 3200 bytes, a multiple of four, so OpenGL's default row alignment adds
    // no padding.
    if (pixels) {
        pixels->resize(4 * vxmany::kWidth * vxmany::kHeight);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, vxmany::kWidth, vxmany::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    driver->endScene();
    // Stepped last, so the time stands still within a frame: frame n sees exactly n steps.
    vxmany_clock_step();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef VX_MANY_DEBIAN
    if (!vxmany::onExpectedIrrlicht(true)) return 1;
#else
    if (!vxmany::onExpectedIrrlicht(false)) return 1;
#endif
    vxmany::Run run;
    if (!vxmany::parse(argc, argv, run)) {
        std::fprintf(stderr, "usage: %s --scene=cubes|animated|particles --frames=N --out=FILE --media=DIR\n", argv[0]);
        return 2;
    }
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(vxmany::kWidth, vxmany::kHeight);
    params.Bits = 32;
    params.Fullscreen = false;
    params.Stencilbuffer = false;
    // Waiting for the display's refresh would cap the measured rate.
    params.Vsync = false;
    IrrlichtDevice* device = createDeviceEx(params);
    if (!device) return 1;
    device->getTimer()->setTime(0);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    // Borrowed pointers, in creation order: the scene manager owns the nodes, and frame() indexes
    // this list by cube number.
    std::vector<scene::ISceneNode*> nodes;
    switch (run.scene) {
    case vxmany::Scene::Cubes: {
        video::ITexture* texture = driver->getTexture(vxmany::media(run, "wall.jpg").c_str());
        for (int i = 0; i < vxmany::kCubes; ++i) {
            scene::ISceneNode* cube = smgr->addCubeSceneNode(vxmany::kCubeSize, nullptr, -1, core::vector3df(),
                                                              core::vector3df(), core::vector3df(1, 1, 1));
            cube->setMaterialFlag(video::EMF_LIGHTING, false);
            cube->setMaterialTexture(0, texture);
            nodes.push_back(cube);
        }
        break;
    }
    case vxmany::Scene::Animated: {
        scene::IAnimatedMesh* mesh = smgr->getMesh(vxmany::media(run, "sydney.md2").c_str());
        video::ITexture* texture = driver->getTexture(vxmany::media(run, "sydney.bmp").c_str());
        if (!mesh || !texture) return 1;
        for (int i = 0; i < vxmany::kAnimated; ++i) {
            // Placed once, as at frame 0; frame() moves only cubes.
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kAnimated, 0);
            scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(
                mesh, nullptr, -1, core::vector3df(), core::vector3df(), core::vector3df(1, 1, 1), false);
            node->setPosition(core::vector3df(p.x, p.y, p.z));
            node->setMaterialFlag(video::EMF_LIGHTING, false);
            node->setMaterialTexture(0, texture);
            // Staggers the starting poses: node 41 begins at frame 1, and 50 nodes share each
            // start.
            node->setCurrentFrame(static_cast<f32>(i % 40));
            nodes.push_back(node);
        }
        break;
    }
    case vxmany::Scene::Particles: {
        video::ITexture* texture = driver->getTexture(vxmany::media(run, "particle.bmp").c_str());
        if (!texture) return 1;
        for (int i = 0; i < vxmany::kParticleSystems; ++i) {
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kParticleSystems, 0);
            // The first argument asks for the default emitter. Doubling x and y spreads the
            // 23-wide grid over 22 * 28 = 616 units, the same width as the 45-wide grid of cubes.
            scene::IParticleSystemSceneNode* ps = smgr->addParticleSystemSceneNode(
                true, nullptr, -1, core::vector3df(p.x * 2.f, p.y * 2.f, p.z), core::vector3df(),
                core::vector3df(1, 1, 1));
            ps->setMaterialFlag(video::EMF_LIGHTING, false);
            ps->setMaterialTexture(0, texture);
            ps->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
            nodes.push_back(ps);
        }
        break;
    }
    }
    smgr->addCameraSceneNode(nullptr, core::vector3df(vxmany::kCameraAt.x, vxmany::kCameraAt.y, vxmany::kCameraAt.z),
                             core::vector3df(vxmany::kCameraTarget.x, vxmany::kCameraTarget.y,
                                             vxmany::kCameraTarget.z),
                             -1);
    // n runs on through all three phases: with 100 timed frames, warm-up draws 0 to 19, timing 20
    // to 119, and the read-back is frame 120.
    int n = 0;
    for (; n < vxmany::kWarmUp; ++n) frame(device, driver, smgr, run, nodes, n, nullptr);
    // The fault counts are read outside the two clock readings, so their system calls are not
    // timed.
    const long f0 = vxmany::pageFaults();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < run.frames; ++i, ++n) frame(device, driver, smgr, run, nodes, n, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    const long f1 = vxmany::pageFaults();
    std::vector<unsigned char> pixels;
    frame(device, driver, smgr, run, nodes, n, &pixels);
    // Frees the scene, leaving the node pointers dangling; pixels is our own copy and outlives it.
    device->drop();
    return vxmany::finish(run.out, pixels, run.frames, std::chrono::duration<double>(t1 - t0).count(), f1 - f0);
}
