// Meshes: loading into the scene manager's mesh cache and taking them out.
#include "handles.h"

using namespace vx;

namespace {

// Both load functions: one mesh cache, so a file loaded under one name is
// found by the other.
MeshHandle loadMesh(const char* function, const char* fileName) {
    if (!started(function) || !given(function, fileName, "fileName")) return nullptr;
    irr::scene::IAnimatedMesh* mesh = context.SceneManager->getMesh(narrow(fileName));
    if (!mesh) fail(function, "cannot load \"%s\"", fileName);
    return issue(mesh);
}

}  // namespace

MeshHandle LoadMesh(const char* fileName) try { return loadMesh(__func__, fileName); }
VX_CATCH(nullptr)

MeshHandle LoadStaticMesh(const char* fileName) try { return loadMesh(__func__, fileName); }
VX_CATCH(nullptr)

void DeleteMesh(MeshHandle m) try {
    // Like free(), a 0 mesh is nothing to delete.
    if (!m) return;
    irr::scene::IAnimatedMesh* mesh = live<Mesh>(__func__, m);
    if (!mesh) return;
    // Only the cache entry goes: nodes and selectors built from the mesh hold
    // their own references.
    handles.remove(mesh);
    context.SceneManager->getMeshCache()->removeMesh(mesh);
}
VX_CATCH()
