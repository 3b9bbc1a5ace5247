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
#include "log.h"

#include <cstddef>
#include <cstdint>

namespace vxsound {
class Sound;
}

namespace vx {

enum class Kind : std::uint8_t { None, Node, Mesh, Texture, Font, Selector, Emitter, Sound };

// An open-addressed hash set of live objects, keyed on the address, with the
// kind in the address's low bits (every engine object is 8-aligned). Lookups
// never allocate; the table grows on insertion only, at half full.
class Handles {
public:
    constexpr Handles() : initial_{}, slots_(initial_), mask_(kInitialSlots - 1), shift_(64 - kInitialBits) {}
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    // The kind the object was handed out as; None when it is not live (0 included).
    Kind kindOf(const void* object) const;
    // The guard's fast path: true when the object's first slot, or the one
    // after it, holds it as that kind, as they do for nearly every live
    // handle. False says nothing: the object may lie further along, or be of
    // another kind, or not be live.
    bool atHome(const void* object, Kind kind) const {
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(object);
        // A value with low bits set (never handed out) would match its
        // aligned neighbour's entry.
        if (key & kKindBits) return false;
        const std::uintptr_t wanted = key | static_cast<std::uintptr_t>(kind);
        const std::size_t i = home(key);
        return slots_[i] == wanted || slots_[(i + 1) & mask_] == wanted;
    }
    // False when the table could not grow (no memory); an object already
    // there keeps its entry.
    bool add(const void* object, Kind kind);
    void remove(const void* object);
    // Ends every entry but those of one kind.
    void keepOnly(Kind kind);
    // Calls visit(object, kind) for every entry; visit may not change the table.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (std::size_t i = 0; i <= mask_; ++i)
            if (slots_[i]) visit(reinterpret_cast<void*>(slots_[i] & ~kKindBits), static_cast<Kind>(slots_[i] & kKindBits));
    }
    std::size_t size() const { return count_; }

private:
    static constexpr std::uintptr_t kKindBits = 7;
    static constexpr unsigned kInitialBits = 6;
    static constexpr std::size_t kInitialSlots = std::size_t(1) << kInitialBits;

    std::size_t home(std::uintptr_t key) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    bool grow();
    void place(std::uintptr_t slot);

    std::uintptr_t initial_[kInitialSlots];
    std::uintptr_t* slots_;
    std::size_t mask_;
    unsigned shift_;
    std::size_t count_ = 0;
};

// Hidden, so the guard reaches it directly rather than through the GOT.
extern Handles handles __attribute__((visibility("hidden")));

// ---- What a function wants of a handle -----------------------------------------
//
// Each kind names the Irrlicht (or sound) object it gives, the handle type
// that carries it, the registry kind, and how it is called in messages. Kinds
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
};
struct Camera : NodeOf<irr::scene::ICameraSceneNode, irr::scene::ESNT_CAMERA, irr::scene::ESNT_CAMERA_MAYA,
                       irr::scene::ESNT_CAMERA_FPS> {
    static constexpr const char* name = "camera";
};
struct Light : NodeOf<irr::scene::ILightSceneNode, irr::scene::ESNT_LIGHT> {
    static constexpr const char* name = "light";
};
struct ParticleSystem : NodeOf<irr::scene::IParticleSystemSceneNode, irr::scene::ESNT_PARTICLE_SYSTEM> {
    static constexpr const char* name = "particle system";
};
struct AnimatedMesh : NodeOf<irr::scene::IAnimatedMeshSceneNode, irr::scene::ESNT_ANIMATED_MESH> {
    static constexpr const char* name = "animated-mesh node";
};
struct Terrain : NodeOf<irr::scene::ITerrainSceneNode, irr::scene::ESNT_TERRAIN> {
    static constexpr const char* name = "terrain";
};
struct Mesh : Plain<irr::scene::IAnimatedMesh, MeshHandle, Kind::Mesh> {
    static constexpr const char* name = "mesh";
};
struct Texture : Plain<irr::video::ITexture, TextureHandle, Kind::Texture> {
    static constexpr const char* name = "texture";
};
struct Font : Plain<irr::gui::IGUIFont, FontHandle, Kind::Font> {
    static constexpr const char* name = "font";
};
struct Selector : Plain<irr::scene::ITriangleSelector, SelectorHandle, Kind::Selector> {
    static constexpr const char* name = "selector";
};
struct Emitter : Plain<irr::scene::IParticleEmitter, EmitterHandle, Kind::Emitter> {
    static constexpr const char* name = "emitter";
};
struct Sound : Plain<vxsound::Sound, SoundHandle, Kind::Sound> {
    static constexpr const char* name = "sound";
};

// ---- The guard -------------------------------------------------------------------

// Says why a handle was refused: 0, the engine not started, not live, or of
// another kind.
[[gnu::cold, gnu::noinline]] void refuse(const char* function, const void* handle, Kind wanted, const char* wantedName);
[[gnu::cold, gnu::noinline]] void notStarted(const char* function);
[[gnu::cold, gnu::noinline]] void soundNotStarted(const char* function);
[[gnu::cold, gnu::noinline]] void nullAddress(const char* function, const char* what);

// The guard's slow path: a handle not found at home in the registry, which
// may still be live further along; else it is refused.
template <typename Want>
[[gnu::cold, gnu::noinline]] typename Want::Object* liveAfterAll(const char* function, typename Want::Handle h) {
    if (handles.kindOf(h) == Want::kind) {
        auto* stored = reinterpret_cast<typename Want::Stored*>(h);
        if (Want::fits(*stored)) return static_cast<typename Want::Object*>(stored);
    }
    refuse(function, h, Want::kind, Want::name);
    return nullptr;
}

// The live object behind a handle of the wanted kind, or null (and a message).
template <typename Want>
inline typename Want::Object* live(const char* function, typename Want::Handle h) {
    if (__builtin_expect(handles.atHome(h, Want::kind), 1)) {
        if (!h) __builtin_unreachable();  // 0 is never at home
        auto* stored = reinterpret_cast<typename Want::Stored*>(h);
        if (Want::fits(*stored)) return static_cast<typename Want::Object*>(stored);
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

// The engine is started (and not stopped since).
inline bool started(const char* function) {
    if (context.Started) return true;
    notStarted(function);
    return false;
}

// The sound engine is started.
inline bool soundStarted(const char* function) {
    if (context.SoundEngine) return true;
    soundNotStarted(function);
    return false;
}

// An address (or text) the call needs is not null; what names it in the message.
inline bool given(const char* function, const void* address, const char* what) {
    if (address) return true;
    nullAddress(function, what);
    return false;
}

// ---- Handing out and ending ------------------------------------------------------
//
// issue() registers an object as it is handed to the client and returns its
// handle (0 for none). Should the registry have no memory, what was made is
// given back and std::bad_alloc thrown: the call then fails as any other that
// runs out of memory.

NodeHandle issue(irr::scene::ISceneNode* node);
// A node the library did not make but a query found (a ray cast's hit, such
// as a shadow volume): handed out as any other.
NodeHandle reveal(irr::scene::ISceneNode* node);
MeshHandle issue(irr::scene::IAnimatedMesh* mesh);
TextureHandle issue(irr::video::ITexture* texture);
FontHandle issue(irr::gui::IGUIFont* font);
// A selector made for a node (or none) ends, and is dropped, with that node.
SelectorHandle issue(irr::scene::ITriangleSelector* selector, const irr::scene::ISceneNode* madeFor);
// The emitter a particle system was just given; source is the node it emits
// from (or none). It ends when replaced, with its system, or with its source,
// which first takes it off the system: the emitter keeps a plain pointer to it.
EmitterHandle issue(irr::scene::IParticleEmitter* emitter, irr::scene::IParticleSystemSceneNode* system,
                    const irr::scene::ISceneNode* source);

// Ends a node and every node under it, with what ends with them; call it
// before the nodes leave the scene.
void endSubtree(irr::scene::ISceneNode* top);
// Ends every engine-side handle (all but sounds); StopEngine calls it before
// the device goes.
void endEngineHandles();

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
inline irr::scene::IParticleEmitter* emitter(EmitterHandle h) {
    return reinterpret_cast<irr::scene::IParticleEmitter*>(h);
}
// The object of a handle as its kind wants it, unchecked.
template <typename Want>
inline typename Want::Object* object(typename Want::Handle h) {
    return static_cast<typename Want::Object*>(reinterpret_cast<typename Want::Stored*>(h));
}

}  // namespace vx
