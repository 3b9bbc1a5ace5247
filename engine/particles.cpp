// Particle systems and their box and animated-mesh emitters.
#include "handles.h"

#include <cmath>

namespace vx {
namespace {

// A particle system keeps at most this many particles alive (what one draw
// of 16-bit indices takes, four vertices a particle): an emitter asked for
// more a second made them all each frame (a rate of -1 is 2^32 - 1 to the
// emitter: seconds a frame and gigabytes) only for the system to drop them.
constexpr int kMostParticles = 16250;

// A rate as the emitter takes it: 0 to kMostParticles a second, said once
// when it is not.
irr::u32 rate(const char* function, int perSecond) {
    if (perSecond >= 0 && perSecond <= kMostParticles) return static_cast<irr::u32>(perSecond);
    const int capped = perSecond < 0 ? 0 : kMostParticles;
    misuse(function, "a rate of %d particles a second is taken as %d (0 to %d, the most a system keeps alive)",
           perSecond, capped, kMostParticles);
    return static_cast<irr::u32>(capped);
}

// What both emitters are given alike and in the same order (parameters 8-21
// of SetParticleEmitter, 12-25 of SetParticleEmitterAnimated): the direction,
// the rates, the start colours, the life times and the angle, converted once
// into what Irrlicht's emitter factories take.
struct Emission {
    irr::core::vector3df direction;
    irr::u32 minPerSecond, maxPerSecond;
    irr::video::SColor minColour, maxColour;
    irr::u32 lifeTimeMin, lifeTimeMax;
    irr::s32 maxAngle;

    Emission(const char* function, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond,
             int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue, int lifeTimeMin,
             int lifeTimeMax, int maxAngle)
        : direction(dirX, dirY, dirZ),
          minPerSecond(rate(function, minPerSecond)),
          maxPerSecond(rate(function, maxPerSecond)),
          minColour(colour0(minRed, minGreen, minBlue)),
          maxColour(colour0(maxRed, maxGreen, maxBlue)),
          lifeTimeMin(static_cast<irr::u32>(lifeTimeMin)),
          lifeTimeMax(static_cast<irr::u32>(lifeTimeMax)),
          maxAngle(maxAngle) {}
};

// Every emitter made here starts its particles at 5 x 5.
const irr::core::dimension2df startSize(5.0f, 5.0f);

// The particle system takes the emitter over (and drops the one it had);
// our own reference goes, so the handle lives as long as the system keeps it.
// An emitter fed by a node (source) is taken off its system when that node
// goes, since it reads the node without holding it.
EmitterHandle install(irr::scene::IParticleSystemSceneNode* system, irr::scene::IParticleEmitter* made,
                      irr::scene::ISceneNode* source) {
    if (!made) return nullptr;
    system->setEmitter(made);
    made->drop();
    return issue(made, system, source);
}

}  // namespace
}  // namespace vx

using namespace vx;

NodeHandle CreateParticle(int defaultEmitter, NodeHandle parent, int id, float posX, float posY, float posZ, float rotX,
                          float rotY, float rotZ, float scaleX, float scaleY, float scaleZ) try {
    irr::scene::ISceneNode* parentNode = nullptr;
    if (!started(__func__) || !optional<Node>(__func__, parent, parentNode)) return nullptr;
    return issue(context.SceneManager->addParticleSystemSceneNode(
        flag8(defaultEmitter), parentNode, id, irr::core::vector3df(posX, posY, posZ),
        irr::core::vector3df(rotX, rotY, rotZ), irr::core::vector3df(scaleX, scaleY, scaleZ)));
}
VX_CATCH(nullptr)

void SetParticleSize(NodeHandle particles, float width, float height) try {
    irr::scene::IParticleSystemSceneNode* system = live<ParticleSystem>(__func__, particles);
    if (!system) return;
    // NaN and infinities make no quad; a negative side is none either.
    if (!(width >= 0 && height >= 0 && std::isfinite(width) && std::isfinite(height))) {
        misuse(__func__, "a particle size of %g x %g is refused (each side finite and 0 or more)",
               static_cast<double>(width), static_cast<double>(height));
        return;
    }
    system->setParticleSize(irr::core::dimension2df(width, height));
}
VX_CATCH()

EmitterHandle SetParticleEmitter(NodeHandle particles, float minX, float minY, float minZ, float maxX, float maxY,
                                 float maxZ, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond,
                                 int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue,
                                 int lifeTimeMin, int lifeTimeMax, int maxAngle) try {
    irr::scene::IParticleSystemSceneNode* system = live<ParticleSystem>(__func__, particles);
    if (!system) return nullptr;
    const Emission e(__func__, dirX, dirY, dirZ, minPerSecond, maxPerSecond, minRed, minGreen, minBlue, maxRed, maxGreen,
                     maxBlue, lifeTimeMin, lifeTimeMax, maxAngle);
    return install(system,
                   system->createBoxEmitter(irr::core::aabbox3df(minX, minY, minZ, maxX, maxY, maxZ), e.direction,
                                            e.minPerSecond, e.maxPerSecond, e.minColour, e.maxColour, e.lifeTimeMin,
                                            e.lifeTimeMax, e.maxAngle, startSize, startSize),
                   nullptr);
}
VX_CATCH(nullptr)

EmitterHandle SetParticleEmitterAnimated(NodeHandle particles, NodeHandle meshNode, int useNormalDirection,
                                         float normalModifier, int everyMeshVertex, float /*ignored1*/,
                                         float /*ignored2*/, float /*ignored3*/, float /*ignored4*/,
                                         float /*ignored5*/, float /*ignored6*/, float dirX, float dirY, float dirZ,
                                         int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue,
                                         int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax,
                                         int maxAngle) try {
    irr::scene::IParticleSystemSceneNode* system = live<ParticleSystem>(__func__, particles);
    irr::scene::IAnimatedMeshSceneNode* source = system ? live<AnimatedMesh>(__func__, meshNode) : nullptr;
    if (!system || !source) return nullptr;
    const Emission e(__func__, dirX, dirY, dirZ, minPerSecond, maxPerSecond, minRed, minGreen, minBlue, maxRed, maxGreen,
                     maxBlue, lifeTimeMin, lifeTimeMax, maxAngle);
    // Vertices from every mesh buffer (-1).
    return install(system,
                   system->createAnimatedMeshSceneNodeEmitter(
                       source, flag8(useNormalDirection), e.direction, normalModifier, -1, flag8(everyMeshVertex),
                       e.minPerSecond, e.maxPerSecond, e.minColour, e.maxColour, e.lifeTimeMin, e.lifeTimeMax,
                       e.maxAngle, startSize, startSize),
                   source);
}
VX_CATCH(nullptr)
