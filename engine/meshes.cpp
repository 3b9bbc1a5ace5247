// Meshes: loading into the scene manager's mesh cache and taking them out.
#include "loading.h"

using namespace vx;

namespace {

// getMesh chooses the loader by the file's name extension alone.
bool someMeshLoaderTakes(irr::io::IReadFile* file) {
    irr::scene::ISceneManager* scene = context.SceneManager;
    for (irr::u32 i = 0; i < scene->getMeshLoaderCount(); ++i)
        if (scene->getMeshLoader(i)->isALoadableFileExtension(file->getFileName())) return true;
    return false;
}

// Both load functions: one mesh cache, so a file loaded under one name is
// found by the other.
MeshHandle loadMesh(const char* function, const char* fileName) {
    if (!started(function) || !given(function, fileName, "fileName")) return nullptr;
    Attempt attempt(function, fileName);
    irr::scene::IAnimatedMesh* mesh = context.SceneManager->getMesh(narrow(fileName));
    if (!mesh) notLoaded(function, fileName, attempt, someMeshLoaderTakes, "mesh");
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
