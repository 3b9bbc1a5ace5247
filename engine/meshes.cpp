// Meshes: loading into the scene manager's mesh cache and taking them out.
#include "context.h"

using namespace vx;

MeshHandle LoadMesh(const char* fileName) {
    if (!ready(fileName)) return nullptr;
    return handle(context.SceneManager->getMesh(narrow(fileName)));
}

MeshHandle LoadStaticMesh(const char* fileName) { return LoadMesh(fileName); }

void DeleteMesh(MeshHandle mesh) {
    if (!ready(mesh)) return;
    // Only the cache entry goes: nodes and selectors built from the mesh hold
    // their own references.
    context.SceneManager->getMeshCache()->removeMesh(vx::mesh(mesh));
}
