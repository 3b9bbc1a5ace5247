// Conversions between the flat interface's values and Irrlicht's types.
// Shared by every family of functions (and by the tests, which reach the
// Irrlicht objects behind handles the same way).
#pragma once

#include "vornix.h"

#include <irrlicht.h>

namespace vx {

// Byte flag: only the low 8 bits count (256 is false).
inline bool flag8(int value) { return (value & 0xFF) != 0; }
// Int flag: the whole value counts (256 is true).
inline bool flag32(int value) { return value != 0; }
// Truth results are handed out as 1 or 0.
inline int truth(bool value) { return value ? 1 : 0; }

// Integer colour from the low bytes of red, green, blue, alpha 0.
inline irr::video::SColor colour0(int red, int green, int blue) {
    return irr::video::SColor(0, red & 0xFF, green & 0xFF, blue & 0xFF);
}
// Opaque white (0xFFFFFFFF): 2D images and text are drawn untinted with it.
inline irr::video::SColor opaqueWhite() { return irr::video::SColor(255, 255, 255, 255); }

inline irr::core::vector3df vec(const Vec3& v) { return irr::core::vector3df(v.X, v.Y, v.Z); }
inline Vec3 vec3(const irr::core::vector3df& v) { return Vec3{v.X, v.Y, v.Z}; }

// Narrow text (file and node names); null is the empty text.
inline irr::core::stringc narrow(const char* text) { return irr::core::stringc(text ? text : ""); }
// Wide text, copied one character for one, each value unchanged; null is empty.
inline irr::core::stringw wide(const wchar_t* text) { return irr::core::stringw(text ? text : L""); }

// Handles are the engine objects themselves. Scene nodes always travel as
// their ISceneNode base so that every family reads the same address back.
inline NodeHandle handle(irr::scene::ISceneNode* n) { return reinterpret_cast<NodeHandle>(n); }
inline irr::scene::ISceneNode* node(NodeHandle h) { return reinterpret_cast<irr::scene::ISceneNode*>(h); }

// A node handle as one kind of node, or null when the node is of another
// kind: a wrong handle then does nothing instead of calling into a foreign
// object.
template <typename Node, irr::scene::ESCENE_NODE_TYPE... Types>
inline Node* nodeAs(NodeHandle h) {
    irr::scene::ISceneNode* n = node(h);
    if (!n || !((n->getType() == Types) || ...)) return nullptr;
    return static_cast<Node*>(n);
}
inline irr::scene::IAnimatedMeshSceneNode* animatedMeshNode(NodeHandle h) {
    return nodeAs<irr::scene::IAnimatedMeshSceneNode, irr::scene::ESNT_ANIMATED_MESH>(h);
}
inline irr::scene::ICameraSceneNode* camera(NodeHandle h) {
    return nodeAs<irr::scene::ICameraSceneNode, irr::scene::ESNT_CAMERA, irr::scene::ESNT_CAMERA_MAYA,
                  irr::scene::ESNT_CAMERA_FPS>(h);
}
inline irr::scene::ILightSceneNode* light(NodeHandle h) {
    return nodeAs<irr::scene::ILightSceneNode, irr::scene::ESNT_LIGHT>(h);
}
inline irr::scene::IParticleSystemSceneNode* particleSystem(NodeHandle h) {
    return nodeAs<irr::scene::IParticleSystemSceneNode, irr::scene::ESNT_PARTICLE_SYSTEM>(h);
}
inline irr::scene::ITerrainSceneNode* terrain(NodeHandle h) {
    return nodeAs<irr::scene::ITerrainSceneNode, irr::scene::ESNT_TERRAIN>(h);
}

inline MeshHandle handle(irr::scene::IAnimatedMesh* m) { return reinterpret_cast<MeshHandle>(m); }
inline irr::scene::IAnimatedMesh* mesh(MeshHandle h) { return reinterpret_cast<irr::scene::IAnimatedMesh*>(h); }

inline TextureHandle handle(irr::video::ITexture* t) { return reinterpret_cast<TextureHandle>(t); }
inline irr::video::ITexture* texture(TextureHandle h) { return reinterpret_cast<irr::video::ITexture*>(h); }

inline FontHandle handle(irr::gui::IGUIFont* f) { return reinterpret_cast<FontHandle>(f); }
inline irr::gui::IGUIFont* font(FontHandle h) { return reinterpret_cast<irr::gui::IGUIFont*>(h); }

inline SelectorHandle handle(irr::scene::ITriangleSelector* s) { return reinterpret_cast<SelectorHandle>(s); }
inline irr::scene::ITriangleSelector* selector(SelectorHandle h) {
    return reinterpret_cast<irr::scene::ITriangleSelector*>(h);
}

inline EmitterHandle handle(irr::scene::IParticleEmitter* e) { return reinterpret_cast<EmitterHandle>(e); }
inline irr::scene::IParticleEmitter* emitter(EmitterHandle h) {
    return reinterpret_cast<irr::scene::IParticleEmitter*>(h);
}

}  // namespace vx
