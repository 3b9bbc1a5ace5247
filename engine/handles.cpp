// The registry of live handles, what ends with a scene node, and the
// messages of the guard.
#include "handles.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace vx {

// Each slot holds an object's address with its Kind packed into the low bits (kKindBits), and 0
// marks an empty slot. Lookups compare addresses and never read the object, so a stale pointer can
// be asked about.
Handles handles;

// ---- The table -------------------------------------------------------------------

Kind Handles::kindOf(const void* object) const {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    // Linear probing from the home slot, wrapping through mask_. It ends only because add() leaves
    // at least one slot empty.
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
        const std::uintptr_t slot = slots_[i];
        if ((slot & ~kKindBits) == key) return static_cast<Kind>(slot & kKindBits);
        if (slot == 0) return Kind::None;
    }
}

bool Handles::add(const void* object, Kind kind) {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    // The low bits must be free to carry the kind, so an address not aligned far enough is
    // refused, as is null.
    if (!key || (key & kKindBits)) return false;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
        if ((slots_[i] & ~kKindBits) == key) {
            // An address already present takes the new kind and count_ stays: handing out the same
            // object twice makes one entry.
            slots_[i] = key | static_cast<std::uintptr_t>(kind);
            return true;
        }
        if (slots_[i] == 0) break;
    }
    const std::size_t capacity = mask_ + 1;
    // Grow at half full; should there be no memory, go on up to 7/8.
    if ((count_ + 1) * 2 > capacity && !grow() && (count_ + 1) * 8 > capacity * 7) return false;
    // place() probes afresh because grow() may have changed every home slot.
    place(key | static_cast<std::uintptr_t>(kind));
    ++count_;
    return true;
}

// Expects an address not yet in the table and a free slot; it neither checks for duplicates nor
// touches count_.
void Handles::place(std::uintptr_t slot) {
    std::size_t i = home(slot & ~kKindBits);
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = slot;
}

bool Handles::grow() {
    const std::size_t capacity = (mask_ + 1) * 2;
    // The trailing parentheses zero the array, which makes every slot empty. On failure the old
    // table is still whole and in use.
    auto* bigger = new (std::nothrow) std::uintptr_t[capacity]();
    if (!bigger) return false;
    std::uintptr_t* old = slots_;
    const std::size_t oldCapacity = mask_ + 1;
    slots_ = bigger;
    // The new size must be set before the loop below, since place() probes with it.
    mask_ = capacity - 1;
    --shift_;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i]) place(old[i]);
    // The first table, initial_, is not from the heap and must not be deleted.
    if (old != initial_) delete[] old;
    return true;
}

void Handles::remove(const void* object) {
    const auto key = reinterpret_cast<std::uintptr_t>(object);
    if (!key) return;
    std::size_t hole = home(key);
    for (;; hole = (hole + 1) & mask_) {
        if (slots_[hole] == 0) return;
        if ((slots_[hole] & ~kKindBits) == key) break;
    }
    slots_[hole] = 0;
    --count_;
    // Linear probing without tombstones: pull back every later entry of the
    // run that may not stay behind the hole.
    for (std::size_t j = (hole + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
        const std::size_t want = home(slots_[j] & ~kKindBits);
        // An entry may fill the hole unless its home lies after the hole and no later than j,
        // where a probe from home would no longer meet it. With the hole at 5 and j at 7, home 5
        // moves and home 6 stays. The second form covers a run that wraps: in 16 slots, hole 15
        // and j 1, home 15 moves and home 0 stays.
        const bool mayMove = hole <= j ? (want <= hole || want > j) : (want <= hole && want > j);
        if (mayMove) {
            slots_[hole] = slots_[j];
            slots_[j] = 0;
            hole = j;
        }
    }
}

// Survivors are copied out and the table rebuilt, because removing during the walk would shift
// entries under it. The capacity stays as it is.
void Handles::keepOnly(Kind kind) {
    std::vector<std::uintptr_t> kept;
    forEach([&](void* object, Kind k) {
        if (k == kind) kept.push_back(reinterpret_cast<std::uintptr_t>(object) | static_cast<std::uintptr_t>(k));
    });
    std::memset(slots_, 0, (mask_ + 1) * sizeof *slots_);
    count_ = 0;
    for (std::uintptr_t slot : kept) {
        place(slot);
        ++count_;
    }
}

// ---- What ends with a node ---------------------------------------------------------

namespace {

using irr::scene::IParticleEmitter;
using irr::scene::IParticleSystemSceneNode;
using irr::scene::ISceneNode;
using irr::scene::ITriangleSelector;

// The selectors handed out, by the node each was made for (null for none).
// The library holds the client's reference of each and drops it as it ends.
std::unordered_multimap<const ISceneNode*, ITriangleSelector*> selectorsFor;

// The emitter handed out for each particle system, and the node it emits from.
struct Emitted {
    IParticleSystemSceneNode* system;
    IParticleEmitter* emitter;
    const ISceneNode* source;
};
// Keyed by the particle system, so each has at most one emitter on record. The map holds no
// reference to any of the three objects.
std::unordered_map<const ISceneNode*, Emitted> emitterOf;

void endOne(ISceneNode* n) {
    // A node that was never handed out, or has already ended, has nothing to undo here.
    if (handles.kindOf(n) != Kind::Node) return;
    handles.remove(n);
    const auto made = selectorsFor.equal_range(n);
    for (auto it = made.first; it != made.second; ++it) {
        // The handle goes before the reference, as the drop may free the selector.
        handles.remove(it->second);
        it->second->drop();
    }
    selectorsFor.erase(made.first, made.second);
    // The whole map is searched because the ending node may be the source for another node's
    // particle system, not just a key.
    for (auto it = emitterOf.begin(); it != emitterOf.end();) {
        if (it->first != n && it->second.source != n) {
            ++it;
            continue;
        }
        // An emitter whose source goes would read it after it is freed.
        if (it->first != n) it->second.system->setEmitter(nullptr);
        handles.remove(it->second.emitter);
        it = emitterOf.erase(it);
    }
}

const char* article(const char* noun) {
    switch (noun[0]) {
        case 'a': case 'e': case 'i': case 'o': case 'u': return "an";
        default: return "a";
    }
}

const char* nodeTypeName(irr::scene::ESCENE_NODE_TYPE type) {
    using namespace irr::scene;
    switch (type) {
        case ESNT_CUBE: return "cube";
        case ESNT_SPHERE: return "sphere";
        case ESNT_OCTREE: return "octree object";
        case ESNT_SKY_BOX: return "sky box";
        case ESNT_SKY_DOME: return "sky dome";
        case ESNT_CAMERA:
        case ESNT_CAMERA_MAYA:
        case ESNT_CAMERA_FPS: return "camera";
        case ESNT_LIGHT: return "light";
        case ESNT_PARTICLE_SYSTEM: return "particle system";
        case ESNT_ANIMATED_MESH: return "animated-mesh node";
        case ESNT_MESH: return "mesh node";
        case ESNT_TERRAIN: return "terrain";
        case ESNT_SHADOW_VOLUME: return "shadow volume";
        case ESNT_BILLBOARD: return "billboard";
        case ESNT_EMPTY: return "empty node";
        default: return "scene node";
    }
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Node: return Node::name;
        case Kind::Mesh: return Mesh::name;
        case Kind::Texture: return Texture::name;
        case Kind::Font: return Font::name;
        case Kind::Selector: return Selector::name;
        case Kind::Emitter: return Emitter::name;
        case Kind::Sound: return Sound::name;
        case Kind::None: break;
    }
    return "handle";
}

}  // namespace

// Must run while the nodes still exist, since it reads their children. It goes on below a node
// that has no handle, as a descendant may have one.
void endSubtree(ISceneNode* top) {
    if (!top) return;
    endOne(top);
    for (ISceneNode* child : top->getChildren()) endSubtree(child);
}

void endEngineHandles() {
    // Includes selectors made for no node, which no endOne() call reaches. stopEngine() calls this
    // before it drops the device.
    for (const auto& [node, selector] : selectorsFor) selector->drop();
    selectorsFor.clear();
    emitterOf.clear();
    // Sound handles outlive the device; all other kinds end with it.
    handles.keepOnly(Kind::Sound);
}

// ---- Handing out -------------------------------------------------------------------

NodeHandle issue(ISceneNode* n) {
    if (!n) return nullptr;
    if (!handles.add(n, Kind::Node)) {
        // Without a handle the client could never remove the new node, so it is taken out of the
        // scene before the throw.
        n->remove();
        throw std::bad_alloc();
    }
    return handle(n);
}

NodeHandle reveal(ISceneNode* n) {
    // Unlike issue(), a failure leaves the node in the scene: it was there before the client asked
    // for it.
    if (n && handles.kindOf(n) != Kind::Node && !handles.add(n, Kind::Node)) throw std::bad_alloc();
    return handle(n);
}

MeshHandle issue(irr::scene::IAnimatedMesh* m) {
    // Only the table entry is made; no reference is taken here, and none is dropped on failure.
    if (m && !handles.add(m, Kind::Mesh)) throw std::bad_alloc();
    return handle(m);
}

TextureHandle issue(irr::video::ITexture* t) {
    if (t && !handles.add(t, Kind::Texture)) throw std::bad_alloc();
    return handle(t);
}

FontHandle issue(irr::gui::IGUIFont* f) {
    if (f && !handles.add(f, Kind::Font)) throw std::bad_alloc();
    return handle(f);
}

// Takes over the caller's reference to s, also when it throws: each failure path drops it once.
SelectorHandle issue(ITriangleSelector* s, const ISceneNode* madeFor) {
    if (!s) return nullptr;
    try {
        selectorsFor.emplace(madeFor, s);
    } catch (...) {
        s->drop();
        throw;
    }
    if (!handles.add(s, Kind::Selector)) {
        const auto made = selectorsFor.equal_range(madeFor);
        for (auto it = made.first; it != made.second; ++it)
            if (it->second == s) {
                // Erased by iterator, since erasing by key would forget the node's other selectors
                // too.
                selectorsFor.erase(it);
                break;
            }
        s->drop();
        throw std::bad_alloc();
    }
    return handle(s);
}

EmitterHandle issue(IParticleEmitter* e, IParticleSystemSceneNode* system, const ISceneNode* source) {
    if (!e) return nullptr;
    const ISceneNode* key = system;
    // The emitter it replaces is gone with the replacing.
    auto before = emitterOf.find(key);
    if (before != emitterOf.end()) {
        // The old handle must go before the new one is added: were both at one address, a later
        // removal would end the new handle.
        handles.remove(before->second.emitter);
        emitterOf.erase(before);
    }
    try {
        emitterOf.emplace(key, Emitted{system, e, source});
    } catch (...) {
        // Detaches the emitter from its system, so none stays at work that the client has no
        // handle for.
        system->setEmitter(nullptr);
        throw;
    }
    if (!handles.add(e, Kind::Emitter)) {
        emitterOf.erase(key);
        system->setEmitter(nullptr);
        throw std::bad_alloc();
    }
    return handle(e);
}

// ---- Messages of the guard -----------------------------------------------------------

void refuse(const char* function, const void* h, Kind wanted, const char* wantedName) {
    if (!h) {
        refused(function, "no %s given (the handle is 0)", wantedName);
        return;
    }
    // After a stop the table holds no engine handles, so without this test each would be called
    // not live, hiding the real cause. Sounds do not depend on the device.
    if (wanted != Kind::Sound && !context.Started) {
        notStarted(function);
        return;
    }
    const Kind found = handles.kindOf(h);
    if (found == Kind::None) {
        refused(function, "%p is not a live %s", h, wantedName);
        return;
    }
    const char* foundName = kindName(found);
    // The table has just confirmed a live node, so its type can be read. A sphere given where
    // wantedName is "terrain" yields "is a sphere, not a terrain".
    if (found == Kind::Node) foundName = nodeTypeName(static_cast<const ISceneNode*>(h)->getType());
    refused(function, "%p is %s %s, not %s %s", h, article(foundName), foundName, article(wantedName), wantedName);
}

void notStarted(const char* function) { refused(function, "the engine is not started"); }

void soundNotStarted(const char* function) { refused(function, "the sound engine is not started"); }

void nullAddress(const char* function, const char* what) { refused(function, "%s is a null address", what); }

}  // namespace vx
