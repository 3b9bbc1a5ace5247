// What ends with a scene node, and handing out: the selectors made for a
// node and the emitters of a particle system end with it.
#include "lifetimes.h"

#include "handles.h"
#include "quarantine.h"
#include "sound/vxsound.h"

#include <new>
#include <unordered_map>
#include <vector>

namespace vx {

namespace {

using irr::scene::IParticleEmitter;
using irr::scene::IParticleSystemSceneNode;
using irr::scene::ISceneNode;
using irr::scene::ITriangleSelector;

// The selectors handed out, by the node each was made for (null for none).
// The library holds the client's reference of each and drops it as it ends.
std::unordered_multimap<const ISceneNode*, ITriangleSelector*> selectorsFor;
// The meta selectors handed out (each also in selectorsFor, made for none).
std::vector<irr::scene::IMetaTriangleSelector*> metas;

// The emitter handed out for each particle system, and the node it emits from.
struct Emitted {
    IParticleSystemSceneNode* system;
    IParticleEmitter* emitter;
    const ISceneNode* source;
};
std::unordered_map<const ISceneNode*, Emitted> emitterOf;

void endOne(ISceneNode* n) {
    if (handles.kindOf(n) != Kind::Node) return;
    handles.remove(n);
    const auto made = selectorsFor.equal_range(n);
    for (auto it = made.first; it != made.second; ++it) {
        for (irr::scene::IMetaTriangleSelector* meta : metas) meta->removeTriangleSelector(it->second);
        handles.remove(it->second);
        it->second->drop();
    }
    selectorsFor.erase(made.first, made.second);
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

}  // namespace

void endSubtree(ISceneNode* top) {
    if (!top) return;
    endOne(top);
    for (ISceneNode* child : top->getChildren()) endSubtree(child);
}

void endEngineHandles() {
    for (const auto& [node, selector] : selectorsFor) selector->drop();
    selectorsFor.clear();
    metas.clear();
    emitterOf.clear();
    handles.keepOnly(Kind::Sound);
}

// ---- Handing out -------------------------------------------------------------------

namespace {

// An object handed out: its block is held for a while once it is deleted.
template <typename T>
T* heldWhenDeleted(T* object, Kind kind) {
    holdWhenDeleted(dynamic_cast<const void*>(object), kind);
    return object;
}

// Registers an object that nothing needs undoing for when the registry has
// no memory (it throws then).
template <typename T>
T* registered(T* object, Kind kind) {
    if (!handles.add(object, kind)) throw std::bad_alloc();
    return heldWhenDeleted(object, kind);
}

}  // namespace

NodeHandle issue(ISceneNode* n) {
    if (!n) return nullptr;
    if (!handles.add(n, Kind::Node)) {
        n->remove();
        throw std::bad_alloc();
    }
    return handle(heldWhenDeleted(n, Kind::Node));
}

NodeHandle reveal(ISceneNode* n) {
    return !n || handles.kindOf(n) == Kind::Node ? handle(n) : handle(registered(n, Kind::Node));
}

MeshHandle issue(irr::scene::IAnimatedMesh* m) { return m ? handle(registered(m, Kind::Mesh)) : nullptr; }

TextureHandle issue(irr::video::ITexture* t) { return t ? handle(registered(t, Kind::Texture)) : nullptr; }

FontHandle issue(irr::gui::IGUIFont* f) { return f ? handle(registered(f, Kind::Font)) : nullptr; }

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
                selectorsFor.erase(it);
                break;
            }
        s->drop();
        throw std::bad_alloc();
    }
    return handle(heldWhenDeleted(s, Kind::Selector));
}

SelectorHandle issueMeta(irr::scene::IMetaTriangleSelector* meta) {
    try {
        metas.push_back(meta);
    } catch (...) {
        meta->drop();
        throw;
    }
    try {
        return issue(meta, nullptr);
    } catch (...) {
        metas.pop_back();
        throw;
    }
}

EmitterHandle issue(IParticleEmitter* e, IParticleSystemSceneNode* system, const ISceneNode* source) {
    if (!e) return nullptr;
    const ISceneNode* key = system;
    // The emitter it replaces is gone with the replacing.
    auto before = emitterOf.find(key);
    if (before != emitterOf.end()) {
        handles.remove(before->second.emitter);
        emitterOf.erase(before);
    }
    try {
        emitterOf.emplace(key, Emitted{system, e, source});
    } catch (...) {
        system->setEmitter(nullptr);
        throw;
    }
    if (!handles.add(e, Kind::Emitter)) {
        emitterOf.erase(key);
        system->setEmitter(nullptr);
        throw std::bad_alloc();
    }
    return handle(heldWhenDeleted(e, Kind::Emitter));
}

SoundHandle issue(vxsound::Sound* s) {
    if (!s) return nullptr;
    if (!handles.add(s, Kind::Sound)) {
        s->release();
        throw std::bad_alloc();
    }
    return handle(heldWhenDeleted(s, Kind::Sound));
}

}  // namespace vx
