// The handles the library has handed out, and the one guard every exported
// function puts the handles and addresses it is given through.
//
// A handle is the address of its engine object, as it always was. The
// library knows every handle it handed out while the object lives, with its
// kind; a call given anything else (a deleted or freed object, one made
// before StopEngine, a value never handed out, a handle of another kind)
// does nothing, says why once, and returns 0 or the empty value. The object
// behind a handle is never read before the registry has said it lives: the
// kind of a scene node (camera, light, ...) is asked of the node only then.
#pragma once

#include "context.h"
#include "lifetimes.h"
#include "log.h"
#include "refusals.h"
#include "registry.h"
#include "thread.h"

namespace vxsound {
class Sound;
}

namespace vx {

// ---- What a function wants of a handle -----------------------------------------
//
// Each kind names the Irrlicht (or sound) object it gives, the handle type
// that carries it, the registry kind, and how it is called in messages (its
// name, and with its article as a refusal says it: "a camera"). Kinds
// of scene node also say which node types they take.

template <typename T, typename H, Kind K>
struct Plain {
    using Stored = T;
    using Object = T;
    using Handle = H;
    static constexpr Kind kind = K;
    static bool fits(const T&) { return true; }
};

template <typename T, irr::scene::ESCENE_NODE_TYPE... Types>
struct NodeOf {
    using Stored = irr::scene::ISceneNode;
    using Object = T;
    using Handle = NodeHandle;
    static constexpr Kind kind = Kind::Node;
    static bool fits(const irr::scene::ISceneNode& n) {
        const irr::scene::ESCENE_NODE_TYPE type = n.getType();
        return ((type == Types) || ...);
    }
};

struct Node : Plain<irr::scene::ISceneNode, NodeHandle, Kind::Node> {
    static constexpr const char* name = "scene node";
    static constexpr const char* called = "a scene node";
};
struct Camera : NodeOf<irr::scene::ICameraSceneNode, irr::scene::ESNT_CAMERA, irr::scene::ESNT_CAMERA_MAYA,
                       irr::scene::ESNT_CAMERA_FPS> {
    static constexpr const char* name = "camera";
    static constexpr const char* called = "a camera";
};
struct Light : NodeOf<irr::scene::ILightSceneNode, irr::scene::ESNT_LIGHT> {
    static constexpr const char* name = "light";
    static constexpr const char* called = "a light";
};
struct ParticleSystem : NodeOf<irr::scene::IParticleSystemSceneNode, irr::scene::ESNT_PARTICLE_SYSTEM> {
    static constexpr const char* name = "particle system";
    static constexpr const char* called = "a particle system";
};
struct AnimatedMesh : NodeOf<irr::scene::IAnimatedMeshSceneNode, irr::scene::ESNT_ANIMATED_MESH> {
    static constexpr const char* name = "animated-mesh node";
    static constexpr const char* called = "an animated-mesh node";
};
struct Terrain : NodeOf<irr::scene::ITerrainSceneNode, irr::scene::ESNT_TERRAIN> {
    static constexpr const char* name = "terrain";
    static constexpr const char* called = "a terrain";
};
struct Mesh : Plain<irr::scene::IAnimatedMesh, MeshHandle, Kind::Mesh> {
    static constexpr const char* name = "mesh";
    static constexpr const char* called = "a mesh";
};
struct Texture : Plain<irr::video::ITexture, TextureHandle, Kind::Texture> {
    static constexpr const char* name = "texture";
    static constexpr const char* called = "a texture";
};
struct Font : Plain<irr::gui::IGUIFont, FontHandle, Kind::Font> {
    static constexpr const char* name = "font";
    static constexpr const char* called = "a font";
};
struct Selector : Plain<irr::scene::ITriangleSelector, SelectorHandle, Kind::Selector> {
    static constexpr const char* name = "selector";
    static constexpr const char* called = "a selector";
};
struct Emitter : Plain<irr::scene::IParticleEmitter, EmitterHandle, Kind::Emitter> {
    static constexpr const char* name = "emitter";
    static constexpr const char* called = "an emitter";
};
struct Sound : Plain<vxsound::Sound, SoundHandle, Kind::Sound> {
    static constexpr const char* name = "sound";
    static constexpr const char* called = "a sound";
};

// ---- The guard -------------------------------------------------------------------

// The guard's slow path: a handle not found at home in the registry, which
// may still be live further along; else it is refused.
template <typename Want>
typename Want::Object* liveAfterAll(const char* function, typename Want::Handle h) {
    if (!onOwnerThread(function)) return nullptr;
    // The one lookup of a handle not at home: its kind says both whether it
    // is taken and, if not, why.
    const Kind found = handles.kindOf(h);
    if (found == Want::kind) {
        auto* stored = reinterpret_cast<typename Want::Stored*>(h);
        if (Want::fits(*stored)) return static_cast<typename Want::Object*>(stored);
    }
    refuse(function, h, found, Want::kind, Want::name, Want::called);
    return nullptr;
}

// A handle found at home as the wanted kind that the function does not take
// (a scene node of another type): refused with no further lookup.
template <typename Want>
[[gnu::noinline]] typename Want::Object* unfit(const char* function, typename Want::Handle h) {
    refuse(function, h, Want::kind, Want::kind, Want::name, Want::called);
    return nullptr;
}

// The live object behind a handle of the wanted kind, or null (and a
// message). Another thread than the owner's never reads the registry.
template <typename Want>
inline typename Want::Object* live(const char* function, typename Want::Handle h) {
    if (onOwnerThreadFast() && handles.atHome(h, Want::kind)) {
        auto* stored = reinterpret_cast<typename Want::Stored*>(h);
        if (Want::fits(*stored)) return static_cast<typename Want::Object*>(stored);
        return unfit<Want>(function, h);
    }
    return liveAfterAll<Want>(function, h);
}

// A handle that may be 0 ("none"): true with null for 0, true with the
// object for a live handle of the wanted kind, false (and a message) otherwise.
template <typename Want>
inline bool optional(const char* function, typename Want::Handle h, typename Want::Object*& out) {
    out = nullptr;
    if (!h) return true;
    out = live<Want>(function, h);
    return out != nullptr;
}

// The engine is started (and not stopped since), and this is its thread.
inline bool started(const char* function) {
    return (onOwnerThreadFast() && context.Started) || startedAfterAll(function);
}

// The sound engine is started, and this is its thread.
inline bool soundStarted(const char* function) {
    return (onOwnerThreadFast() && context.SoundEngine) || soundStartedAfterAll(function);
}

// An address (or text) the call needs is not null; what names it in the message.
inline bool given(const char* function, const void* address, const char* what) {
    if (address) return true;
    nullAddress(function, what);
    return false;
}

// ---- Plain conversions, for code that has checked the handle --------------------

inline NodeHandle handle(irr::scene::ISceneNode* n) { return reinterpret_cast<NodeHandle>(n); }
inline irr::scene::ISceneNode* node(NodeHandle h) { return reinterpret_cast<irr::scene::ISceneNode*>(h); }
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
inline SoundHandle handle(vxsound::Sound* s) { return reinterpret_cast<SoundHandle>(s); }
inline irr::scene::IParticleEmitter* emitter(EmitterHandle h) {
    return reinterpret_cast<irr::scene::IParticleEmitter*>(h);
}
// The object of a handle as its kind wants it, unchecked.
template <typename Want>
inline typename Want::Object* object(typename Want::Handle h) {
    return static_cast<typename Want::Object*>(reinterpret_cast<typename Want::Stored*>(h));
}

}  // namespace vx
