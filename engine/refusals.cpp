// What the guard says when it refuses a call.
#include "refusals.h"

#include "handles.h"

#include <cstring>

namespace vx {
namespace {

using irr::scene::ISceneNode;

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

void refuse(const char* function, const void* h, Kind found, Kind wanted, const char* wantedName) {
    if (!h) {
        refused(function, "no %s given (the handle is 0)", wantedName);
        return;
    }
    if (wanted != Kind::Sound && !context.Started) {
        notStarted(function);
        return;
    }
    if (found == Kind::None) {
        refused(function, "%p is not a live %s", h, wantedName);
        return;
    }
    const char* foundName = kindName(found);
    if (found == Kind::Node) foundName = nodeTypeName(static_cast<const ISceneNode*>(h)->getType());
    refused(function, "%p is %s %s, not %s %s", h, article(foundName), foundName, article(wantedName), wantedName);
}

void notStarted(const char* function) { refused(function, "the engine is not started"); }

void soundNotStarted(const char* function) { refused(function, "the sound engine is not started"); }

bool startedAfterAll(const char* function) {
    if (!onOwnerThreadAfterAll(function)) return false;
    if (context.Started) return true;
    notStarted(function);
    return false;
}

bool soundStartedAfterAll(const char* function) {
    if (!onOwnerThreadAfterAll(function)) return false;
    if (context.SoundEngine) return true;
    soundNotStarted(function);
    return false;
}

void nullAddress(const char* function, const char* what) { refused(function, "%s is a null address", what); }

void otherThread(const char* function, const char* claimedBy) {
    refused(function, "called from another thread than %s's", claimedBy ? claimedBy : "StartEngine");
}

void endedOwner(const char* function, const char* claimedBy) {
    refused(function, "called from another thread than %s's, which has ended without stopping the engines",
            claimedBy ? claimedBy : "StartEngine");
}

}  // namespace vx
