// Particle systems: what their emitters put into the frame, and the emitter
// settings read back from the particle system.
#include "scene_fixtures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

using irr::video::SColor;
using scenetest::cx;
using scenetest::cy;

const vxtest::Rgb clear{0, 0, 64};

struct Seen {
    int red = 0, green = 0, other = 0;  // sampled pixels of each kind that are not the clear colour
    int any() const { return red + green + other; }
};

// Samples the middle of the frame drawn at device time ms.
Seen frameAt(irr::u32 ms) {
    vx::context.Device->getTimer()->setTime(ms);
    Seen seen;
    vxtest::frame(clear, nullptr, [&] {
        for (int y = cy - 150; y <= cy + 150; y += 5)
            for (int x = cx - 250; x <= cx + 250; x += 5) {
                const vxtest::Rgb p = vxtest::pixel(x, y);
                if (p == clear) continue;
                if (p.r > 200 && p.g < 50 && p.b < 50)
                    ++seen.red;
                else if (p.g > 200 && p.r < 50 && p.b < 50)
                    ++seen.green;
                else
                    ++seen.other;
            }
    });
    return seen;
}

irr::scene::IParticleSystemSceneNode* system(NodeHandle particles) { return vx::object<vx::ParticleSystem>(particles); }

// A particle system at the origin in front of the camera, drawn unlit (in its particles' colours).
NodeHandle particlesInView(int defaultEmitter = 0) {
    scenetest::fixedCamera();
    NodeHandle particles = CreateParticle(defaultEmitter, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    SetObjectLightOff(particles);
    return particles;
}

// A still box emitter of 200 particles a second, in one colour, x from left to right.
EmitterHandle boxEmitter(NodeHandle particles, float left, float right, int r, int g, int b, int life) {
    return SetParticleEmitter(particles, left, -10, -10, right, 10, 10, 0, 0, 0, 200, 200, r, g, b, r, g, b, life,
                              life, 0);
}

class Particles : public scenetest::SceneTest {};

// The settings every emitter made here carries, read back from Irrlicht:
// direction, rates, start colours, life times, angle, 5 x 5 start sizes, and
// the particle system as the emitter's only holder.
struct EmitterSettings {
    irr::core::vector3df direction;
    irr::u32 minPerSecond, maxPerSecond;
    SColor minColour, maxColour;
    irr::u32 minLife, maxLife;
    irr::s32 maxAngle;
};

void expectSettings(irr::scene::IParticleEmitter* emitter, const EmitterSettings& want) {
    EXPECT_TRUE(emitter->getDirection().equals(want.direction));
    EXPECT_EQ(emitter->getMinParticlesPerSecond(), want.minPerSecond);
    EXPECT_EQ(emitter->getMaxParticlesPerSecond(), want.maxPerSecond);
    EXPECT_EQ(emitter->getMinStartColor(), want.minColour);
    EXPECT_EQ(emitter->getMaxStartColor(), want.maxColour);
    EXPECT_EQ(emitter->getMinLifeTime(), want.minLife);
    EXPECT_EQ(emitter->getMaxLifeTime(), want.maxLife);
    EXPECT_EQ(emitter->getMaxAngleDegrees(), want.maxAngle);
    EXPECT_EQ(emitter->getMinStartSize(), irr::core::dimension2df(5, 5));
    EXPECT_EQ(emitter->getMaxStartSize(), irr::core::dimension2df(5, 5));
    EXPECT_EQ(emitter->getReferenceCount(), 1);
}

}  // namespace

TEST_F(Particles, CreateParticlePassesItsArgumentsOn) {
    NodeHandle parent = CreateCube(1.f);
    NodeHandle particles = CreateParticle(0, parent, 17, 1, 2, 3, 10, 20, 30, 2, 2, 2);
    ASSERT_NE(system(particles), nullptr);
    irr::scene::ISceneNode* n = vx::node(particles);
    EXPECT_EQ(n->getParent(), vx::node(parent));
    EXPECT_EQ(n->getID(), 17);
    EXPECT_TRUE(n->getPosition().equals(irr::core::vector3df(1, 2, 3)));
    EXPECT_TRUE(n->getRotation().equals(irr::core::vector3df(10, 20, 30)));
    EXPECT_TRUE(n->getScale().equals(irr::core::vector3df(2, 2, 2)));

    // The default-emitter switch is a byte flag.
    for (const auto& [flag, hasEmitter] : {std::pair{0, false}, {1, true}, {256, false}, {0x102, true}}) {
        NodeHandle p = CreateParticle(flag, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1);
        EXPECT_EQ(system(p)->getEmitter() != nullptr, hasEmitter) << flag;
    }
}

TEST_F(Particles, NothingIsDrawnUntilAnEmitterIsGiven) {
    NodeHandle particles = particlesInView();
    ASSERT_EQ(system(particles)->getEmitter(), nullptr);
    for (irr::u32 t : {1000u, 1500u, 2000u}) EXPECT_EQ(frameAt(t).any(), 0) << t;

    EmitterHandle emitter = boxEmitter(particles, -10, 10, 255, 255, 255, 10000);
    ASSERT_NE(emitter, nullptr);
    const Seen seen = frameAt(2500);
    EXPECT_GT(seen.any(), 20);
    EXPECT_EQ(seen.red + seen.green, 0);
}

TEST_F(Particles, ASecondEmitterReplacesTheFirst) {
    NodeHandle particles = particlesInView();
    EmitterHandle first = boxEmitter(particles, -25, -15, 255, 0, 0, 300);  // red, on the left, short-lived
    frameAt(5000);
    Seen seen = frameAt(5200);
    EXPECT_GT(seen.red, 0);
    EXPECT_EQ(seen.green, 0);

    EmitterHandle second = boxEmitter(particles, 15, 25, 0, 255, 0, 10000);  // green, on the right
    EXPECT_NE(second, first);
    EXPECT_EQ(system(particles)->getEmitter(), vx::emitter(second));
    EXPECT_EQ(vx::emitter(second)->getReferenceCount(), 1);  // held by the particle system alone
    frameAt(5400);
    seen = frameAt(5700);  // the red ones have had their 300 ms
    EXPECT_EQ(seen.red, 0);
    EXPECT_GT(seen.green, 0);
}

TEST_F(Particles, BoxEmitterSettings) {
    NodeHandle particles = particlesInView();
    EmitterHandle e = SetParticleEmitter(particles, -1, -2, -3, 4, 5, 6, 0.f, 0.1f, 0.f, 20, 40, 300, 256, 511, -1,
                                         1000, 7, 1500, 2500, 45);
    irr::scene::IParticleEmitter* emitter = vx::emitter(e);
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->getType(), irr::scene::EPET_BOX);
    const irr::core::aabbox3df& box = static_cast<irr::scene::IParticleBoxEmitter*>(emitter)->getBox();
    EXPECT_TRUE(box.MinEdge.equals(irr::core::vector3df(-1, -2, -3)));
    EXPECT_TRUE(box.MaxEdge.equals(irr::core::vector3df(4, 5, 6)));
    // Colours: the low 8 bits of each component, alpha 0.
    expectSettings(emitter, {irr::core::vector3df(0, 0.1f, 0), 20, 40, SColor(0, 44, 0, 255),
                             SColor(0, 255, 232, 7), 1500, 2500, 45});

    SetParticleSize(particles, 2.f, 3.f);
    EXPECT_EQ(emitter->getMinStartSize(), irr::core::dimension2df(2, 3));
    EXPECT_EQ(emitter->getMaxStartSize(), irr::core::dimension2df(2, 3));
}

// A rate beyond what a system keeps alive (16250 particles) is taken as the
// nearer end, said once: -1 was 2^32 - 1 particles a second to the emitter
// (seconds a frame, gigabytes), INT_MAX alike. The frame then draws.
TEST_F(Particles, RatesAreCappedAtWhatASystemKeepsAlive) {
    NodeHandle particles = particlesInView();
    const struct {
        int min, max;
        irr::u32 wantMin, wantMax;
    } cases[] = {{-1, std::numeric_limits<int>::max(), 0, 16250},
                 {std::numeric_limits<int>::min(), -5, 0, 0},
                 {16250, 16251, 16250, 16250},
                 {0, 16250, 0, 16250}};
    for (const auto& c : cases) {
        const std::string said = vxtest::stderrOf([&] {
            EmitterHandle e = SetParticleEmitter(particles, -50, -50, -10, 50, 50, 10, 0, 0, 0, c.min, c.max, 255, 0,
                                                 0, 255, 0, 0, 60000, 60000, 0);
            irr::scene::IParticleEmitter* emitter = vx::emitter(e);
            ASSERT_NE(emitter, nullptr);
            EXPECT_EQ(emitter->getMinParticlesPerSecond(), c.wantMin) << c.min;
            EXPECT_EQ(emitter->getMaxParticlesPerSecond(), c.wantMax) << c.max;
        });
        const bool capped = c.min != static_cast<int>(c.wantMin) || c.max != static_cast<int>(c.wantMax);
        EXPECT_EQ(said.find("is taken as") != std::string::npos, capped) << said;
    }
    SetParticleEmitter(particles, -50, -50, -10, 50, 50, 10, 0, 0, 0, -1, -1, 255, 0, 0, 255, 0, 0, 60000, 60000, 0);
    SetParticleEmitter(particles, -50, -50, -10, 50, 50, 10, 0, 0, 0, 16250, 16250, 255, 0, 0, 255, 0, 0, 60000,
                       60000, 0);
    frameAt(1000);
    EXPECT_GT(frameAt(2000).red, 10);
}

// Irrlicht says nothing while the size is set: its line named calls of its
// own that no user of the library can make. (Caught at the device, before
// the library's once-only filter.)
TEST_F(Particles, SizeIsSetWithoutIrrlichtsLines) {
    NodeHandle particles = particlesInView();
    EmitterHandle e = boxEmitter(particles, -10, 10, 255, 0, 0, 1000);
    struct Catcher : irr::IEventReceiver {
        std::string heard;
        bool OnEvent(const irr::SEvent& event) override {
            if (event.EventType == irr::EET_LOG_TEXT_EVENT) heard += std::string(event.LogEvent.Text) + "\n";
            return true;
        }
    } catcher;
    irr::IEventReceiver* before = vx::context.Device->getEventReceiver();
    vx::context.Device->setEventReceiver(&catcher);
    SetParticleSize(particles, 4.f, 4.f);
    vx::context.Device->setEventReceiver(before);
    EXPECT_EQ(catcher.heard, "");
    EXPECT_EQ(vx::emitter(e)->getMinStartSize(), irr::core::dimension2df(4, 4));
}

TEST_F(Particles, SizesThatMakeNoQuadAreRefused) {
    NodeHandle particles = particlesInView();
    EmitterHandle e = boxEmitter(particles, -10, 10, 255, 0, 0, 1000);
    SetParticleSize(particles, 2.f, 3.f);
    for (const auto& size : {std::pair<float, float>{NAN, 1}, {1, INFINITY}, {-1, 1}, {1, -INFINITY}}) {
        const std::string said = vxtest::stderrOf([&] { SetParticleSize(particles, size.first, size.second); });
        EXPECT_NE(said.find("SetParticleSize: a particle size of"), std::string::npos) << said;
        EXPECT_EQ(vx::emitter(e)->getMinStartSize(), irr::core::dimension2df(2, 3));
    }
}

TEST_F(Particles, AnimatedMeshEmitterIgnoresItsSixSpareParameters) {
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    NodeHandle particles = particlesInView();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float spares[][6] = {{0, 0, 0, 0, 0, 0}, {nan, inf, -inf, 1e30f, -1, 7}};
    for (const auto& s : spares) {
        EmitterHandle e = SetParticleEmitterAnimated(particles, model, 0x100, 50.f, 1, s[0], s[1], s[2], s[3], s[4],
                                                     s[5], 0.f, 0.02f, 0.f, 30, 60, 300, 0, 0, 255, 255, 255, 800,
                                                     900, 10);
        auto* emitter = static_cast<irr::scene::IParticleAnimatedMeshSceneNodeEmitter*>(vx::emitter(e));
        ASSERT_NE(emitter, nullptr);
        ASSERT_EQ(emitter->getType(), irr::scene::EPET_ANIMATED_MESH);
        EXPECT_EQ(system(particles)->getEmitter(), emitter);
        EXPECT_EQ(emitter->getAnimatedMeshSceneNode(), vx::object<vx::AnimatedMesh>(model));
        EXPECT_FALSE(emitter->isUsingNormalDirection());  // 0x100: low byte 0
        EXPECT_FLOAT_EQ(emitter->getNormalDirectionModifier(), 50.f);
        EXPECT_TRUE(emitter->getEveryMeshVertex());
        expectSettings(emitter, {irr::core::vector3df(0, 0.02f, 0), 30, 60, SColor(0, 44, 0, 0),
                                 SColor(0, 255, 255, 255), 800, 900, 10});
    }
}

TEST_F(Particles, AnimatedMeshEmitterDrawsFromTheModel) {
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    HideObject(model);  // only its particles are seen
    NodeHandle particles = particlesInView();
    SetParticleEmitterAnimated(particles, model, 0, 100.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200, 0, 255, 0, 0,
                               255, 0, 10000, 10000, 0);
    frameAt(8000);
    const Seen seen = frameAt(8500);
    EXPECT_GT(seen.green, 5);
    EXPECT_EQ(seen.red, 0);
}

// The emitter reads its model without holding it. Deleting the model takes
// the emitter off its particle system (its handle ends), so the frames after
// it draw on without reading freed memory, and the particles die out.
TEST_F(Particles, DeletingTheModelThatFeedsAnEmitterStopsIt) {
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    ASSERT_NE(model, nullptr);
    HideObject(model);
    NodeHandle particles = particlesInView();
    EmitterHandle e = SetParticleEmitterAnimated(particles, model, 0, 100.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 200,
                                                 0, 255, 0, 0, 255, 0, 300, 300, 0);
    ASSERT_NE(e, nullptr);
    frameAt(8000);
    EXPECT_GT(frameAt(8200).green, 5);

    ObjectDelete(model);
    EXPECT_EQ(system(particles)->getEmitter(), nullptr);
    EXPECT_EQ(vx::handles.kindOf(e), vx::Kind::None);
    frameAt(8300);
    EXPECT_EQ(frameAt(8700).any(), 0) << "the particles outlive their 300 ms";
}

TEST_F(Particles, WrongOrMissingHandlesDoNothing) {
    NodeHandle particles = particlesInView();
    NodeHandle cube = CreateCube(1.f);
    NodeHandle model = scenetest::animatedModel("sydney.md2");
    EXPECT_EQ(boxEmitter(cube, -1, 1, 255, 255, 255, 100), nullptr);  // not a particle system
    EXPECT_EQ(boxEmitter(nullptr, -1, 1, 255, 255, 255, 100), nullptr);
    EXPECT_EQ(SetParticleEmitterAnimated(particles, cube, 1, 100.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0,
                                         0, 0, 100, 100, 0),
              nullptr);  // not an animated mesh node
    EXPECT_EQ(SetParticleEmitterAnimated(particles, nullptr, 1, 100.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0,
                                         0, 0, 0, 100, 100, 0),
              nullptr);
    EXPECT_EQ(SetParticleEmitterAnimated(cube, model, 1, 100.f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0,
                                         0, 100, 100, 0),
              nullptr);
    EXPECT_EQ(system(particles)->getEmitter(), nullptr);
    SetParticleSize(cube, 1.f, 1.f);
    SetParticleSize(nullptr, 1.f, 1.f);
}

// Drawn solid, a particle is a square: its texture's black border hides what
// lies behind. Added to the frame, black adds nothing and what lies behind
// shows through, brightened where the particle is bright.
TEST_F(Particles, AdditiveParticlesShowWhatLiesBehindThem) {
    NodeHandle wall = scenetest::whiteCube(200);
    SetObjectPosition(wall, 0, 0, 150);
    TextureObject(wall, vx::handle(scenetest::solidTexture("grey", vxtest::Rgb{100, 100, 100})), 0);
    NodeHandle particles = particlesInView();
    SetParticleSize(particles, 8, 8);
    TextureObject(particles, LoadTexture(vxtest::media("particle.bmp").c_str()), 0);
    boxEmitter(particles, -20, 20, 255, 255, 255, 10000);

    struct Count {
        int darker = 0, brighter = 0;
    };
    auto sample = [](irr::u32 ms) {
        vx::context.Device->getTimer()->setTime(ms);
        Count c;
        vxtest::frame(clear, nullptr, [&] {
            for (int y = cy - 100; y <= cy + 100; y += 2)
                for (int x = cx - 200; x <= cx + 200; x += 2) {
                    const vxtest::Rgb p = vxtest::pixel(x, y);
                    if (p.r < 90) ++c.darker;
                    if (p.r > 110) ++c.brighter;
                }
        });
        return c;
    };
    sample(8000);
    const Count solid = sample(8500);
    EXPECT_GT(solid.darker, 100);
    EXPECT_GT(solid.brighter, 100);

    SetObjectMaterialType(particles, VX_MATERIAL_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(system(particles)->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ADD_COLOR);
    const Count added = sample(8600);
    EXPECT_EQ(added.darker, 0);
    EXPECT_GT(added.brighter, 100);
}

namespace {

// The sampled middle of the frame drawn now.
std::vector<vxtest::Rgb> picture() {
    std::vector<vxtest::Rgb> seen;
    vxtest::frame(clear, nullptr, [&] {
        for (int y = cy - 150; y <= cy + 150; y += 3)
            for (int x = cx - 250; x <= cx + 250; x += 3) seen.push_back(vxtest::pixel(x, y));
    });
    return seen;
}

size_t lit(const std::vector<vxtest::Rgb>& seen) {
    return static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [](const vxtest::Rgb& p) { return p != clear; }));
}

// A fire of randomly placed, coloured and timed particles, rising.
NodeHandle fire() {
    NodeHandle particles = particlesInView();
    SetParticleEmitter(particles, -60, -40, -10, 60, 40, 10, 0, 0.02f, 0, 100, 300, 255, 0, 0, 255, 255, 0, 300, 900,
                       30);
    return particles;
}

}  // namespace

// Paused, particles are neither born nor age nor move: every frame drawn
// then is the same picture, until the world goes on.
TEST_F(Particles, APausedWorldHoldsItsParticles) {
    fire();
    auto after = [](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        EngineRunning();
        return picture();
    };
    after(0);
    after(300);
    SetWorldPaused(1);
    const std::vector<vxtest::Rgb> held = after(0);
    EXPECT_GT(lit(held), 20u);
    EXPECT_EQ(after(200), held);
    EXPECT_EQ(after(100), held);
    SetWorldPaused(0);
    after(0);
    EXPECT_NE(after(100), held);
}

// Frames drawn at the same times of the engine's clock show the same
// particles after the same seed, and others after another; StartEngine
// seeds them the same way each time, whatever was seeded before.
TEST_F(Particles, TheSeedDecidesWhichParticlesAreDrawn) {
    auto run = [](const int* seed) {
        DeleteAllObjects();
        fire();
        if (seed) SetRandomSeed(*seed);
        std::vector<vxtest::Rgb> seen;
        scenetest::HeldClock held;  // the frame's EngineRunning moves it not
        for (const irr::u32 ms : {20000u, 20040u, 20080u, 20500u, 21000u}) {
            vx::context.Device->getTimer()->setTime(ms);
            seen = picture();
        }
        return seen;
    };
    const int seven = 7, eight = 8, zero = 0;
    const std::vector<vxtest::Rgb> a = run(&seven);
    EXPECT_GT(lit(a), 50u);
    EXPECT_EQ(run(&seven), a);
    EXPECT_NE(run(&eight), a);
    // Seed 0 too gives numbers, not a generator stuck at 0.
    SetRandomSeed(zero);
    irr::IRandomizer* numbers = vx::context.Device->getRandomizer();
    const irr::s32 first = numbers->rand(), second = numbers->rand();
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);

    StopEngine();
    vxtest::startEngine();
    const std::vector<vxtest::Rgb> started = run(nullptr);
    SetRandomSeed(eight);
    run(nullptr);
    StopEngine();
    vxtest::startEngine();
    EXPECT_EQ(run(nullptr), started);
}
