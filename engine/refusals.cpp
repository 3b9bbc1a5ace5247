// What the guard says when it refuses a call.
#include "refusals.h"

#include "handles.h"

#include <cstring>

namespace vx {
namespace {

using irr::scene::ISceneNode;

// Each kind and type of handle as a refusal says it, with its article.
const char* nodeTypeCalled(irr::scene::ESCENE_NODE_TYPE type) {
    using namespace irr::scene;
    switch (type) {
        case ESNT_CUBE: return "a cube";
        case ESNT_SPHERE: return "a sphere";
        case ESNT_OCTREE: return "an octree object";
        case ESNT_SKY_BOX: return "a sky box";
        case ESNT_SKY_DOME: return "a sky dome";
        // All three camera types share one wording, so a Maya or FPS camera is also reported
        // simply as a camera.
        case ESNT_CAMERA:
        case ESNT_CAMERA_MAYA:
        case ESNT_CAMERA_FPS: return Camera::called;
        case ESNT_LIGHT: return Light::called;
        case ESNT_PARTICLE_SYSTEM: return ParticleSystem::called;
        case ESNT_ANIMATED_MESH: return AnimatedMesh::called;
        case ESNT_MESH: return "a mesh node";
        case ESNT_TERRAIN: return Terrain::called;
        case ESNT_SHADOW_VOLUME: return "a shadow volume";
        case ESNT_BILLBOARD: return "a billboard";
        case ESNT_EMPTY: return "an empty node";
        // A type without a case of its own is still a node, so the general wording stays true for
        // it.
        default: return Node::called;
    }
}

const char* kindCalled(Kind kind) {
    switch (kind) {
        case Kind::Node: return Node::called;
        case Kind::Mesh: return Mesh::called;
        case Kind::Texture: return Texture::called;
        case Kind::Font: return Font::called;
        case Kind::Selector: return Selector::called;
        case Kind::Emitter: return Emitter::called;
        case Kind::Sound: return Sound::called;
        case Kind::None: break;
    }
    return "a handle";
}

}  // namespace

// The checks run from the most basic cause to the most specific and each returns, so a call gets
// one reason only. For a live light passed where a camera is wanted, the first three let it
// through and the last line says it is a light, not a camera.
void refuse(const char* function, const void* h, Kind found, Kind wanted, const char* wantedName,
            const char* wantedCalled) {
    if (!h) {
        refused(function, "no %s given (the handle is 0)", wantedName);
        return;
    }
    // Sounds are exempt because their handles do not depend on this engine running. For other
    // kinds this comes before the liveness check, so a stopped engine is named as the cause rather
    // than a dead handle.
    if (wanted != Kind::Sound && !context.Started) {
        notStarted(function);
        return;
    }
    // The address is only printed here, not read through, since nothing live may lie behind it.
    if (found == Kind::None) {
        refused(function, "%p is not a live %s", h, wantedName);
        return;
    }
    // Found and wanted can both be Node when only the node's type differs, so the kind alone would
    // not explain the refusal. Reading the type is allowed because the registry holds the node as
    // live.
    const char* foundCalled =
        found == Kind::Node ? nodeTypeCalled(static_cast<const ISceneNode*>(h)->getType()) : kindCalled(found);
    refused(function, "%p is %s, not %s", h, foundCalled, wantedCalled);
}

void notStarted(const char* function) { refused(function, "the engine is not started"); }

void soundNotStarted(const char* function) { refused(function, "the sound engine is not started"); }

// The thread check comes first, and when it fails no second reason is added here.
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

// A null claimedBy falls back to StartEngine, so the format never receives a null string.
void otherThread(const char* function, const char* claimedBy) {
    refused(function, "called from another thread than %s's", claimedBy ? claimedBy : "StartEngine");
}

void endedOwner(const char* function, const char* claimedBy) {
    refused(function, "called from another thread than %s's, which has ended without stopping the engines",
            claimedBy ? claimedBy : "StartEngine");
}

}  // namespace vx
