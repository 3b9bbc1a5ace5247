// Particle systems and their box and animated-mesh emitters.
#include "context.h"

namespace vx {
namespace {

// Every emitter made here starts its particles at 5 x 5.
const irr::core::dimension2df startSize(5.0f, 5.0f);

// The particle system takes the emitter over (and drops the one it had);
// our own reference goes, so the handle lives as long as the system keeps it.
EmitterHandle install(irr::scene::IParticleSystemSceneNode* system, irr::scene::IParticleEmitter* made) {
    if (!made) return nullptr;
    system->setEmitter(made);
    made->drop();
    return handle(made);
}

}  // namespace
}  // namespace vx

using namespace vx;

NodeHandle CreateParticle(int defaultEmitter, NodeHandle parent, int id, float posX, float posY, float posZ, float rotX,
                          float rotY, float rotZ, float scaleX, float scaleY, float scaleZ) {
    if (!ready()) return nullptr;
    irr::scene::IParticleSystemSceneNode* system = context.SceneManager->addParticleSystemSceneNode(
        flag8(defaultEmitter), node(parent), id, irr::core::vector3df(posX, posY, posZ),
        irr::core::vector3df(rotX, rotY, rotZ), irr::core::vector3df(scaleX, scaleY, scaleZ));
    return handle(static_cast<irr::scene::ISceneNode*>(system));
}

void SetParticleSize(NodeHandle particles, float width, float height) {
    if (!ready(particles)) return;
    if (irr::scene::IParticleSystemSceneNode* system = particleSystem(particles))
        system->setParticleSize(irr::core::dimension2df(width, height));
}

EmitterHandle SetParticleEmitter(NodeHandle particles, float minX, float minY, float minZ, float maxX, float maxY,
                                 float maxZ, float dirX, float dirY, float dirZ, int minPerSecond, int maxPerSecond,
                                 int minRed, int minGreen, int minBlue, int maxRed, int maxGreen, int maxBlue,
                                 int lifeTimeMin, int lifeTimeMax, int maxAngle) {
    if (!ready(particles)) return nullptr;
    irr::scene::IParticleSystemSceneNode* system = particleSystem(particles);
    if (!system) return nullptr;
    return install(system, system->createBoxEmitter(
                               irr::core::aabbox3df(minX, minY, minZ, maxX, maxY, maxZ),
                               irr::core::vector3df(dirX, dirY, dirZ), static_cast<irr::u32>(minPerSecond),
                               static_cast<irr::u32>(maxPerSecond), colour0(minRed, minGreen, minBlue),
                               colour0(maxRed, maxGreen, maxBlue), static_cast<irr::u32>(lifeTimeMin),
                               static_cast<irr::u32>(lifeTimeMax), maxAngle, startSize, startSize));
}

EmitterHandle SetParticleEmitterAnimated(NodeHandle particles, NodeHandle meshNode, int useNormalDirection,
                                         float normalModifier, int everyMeshVertex, float /*ignored1*/,
                                         float /*ignored2*/, float /*ignored3*/, float /*ignored4*/,
                                         float /*ignored5*/, float /*ignored6*/, float dirX, float dirY, float dirZ,
                                         int minPerSecond, int maxPerSecond, int minRed, int minGreen, int minBlue,
                                         int maxRed, int maxGreen, int maxBlue, int lifeTimeMin, int lifeTimeMax,
                                         int maxAngle) {
    if (!ready(particles, meshNode)) return nullptr;
    irr::scene::IParticleSystemSceneNode* system = particleSystem(particles);
    irr::scene::IAnimatedMeshSceneNode* source = animatedMeshNode(meshNode);
    if (!system || !source) return nullptr;
    return install(system, system->createAnimatedMeshSceneNodeEmitter(
                               source, flag8(useNormalDirection), irr::core::vector3df(dirX, dirY, dirZ),
                               normalModifier, -1, flag8(everyMeshVertex), static_cast<irr::u32>(minPerSecond),
                               static_cast<irr::u32>(maxPerSecond), colour0(minRed, minGreen, minBlue),
                               colour0(maxRed, maxGreen, maxBlue), static_cast<irr::u32>(lifeTimeMin),
                               static_cast<irr::u32>(lifeTimeMax), maxAngle, startSize, startSize));
}
