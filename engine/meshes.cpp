// Meshes: loading into the scene manager's mesh cache and taking them out.
#include "loading.h"

#include <algorithm>
#include <vector>

using namespace vx;

namespace {

using irr::video::ITexture;

// Every mesh a mesh handle stands for: its first frame, and for a Quake 3
// level the item, fog and unresolved meshes and the brush entities too.
std::vector<irr::scene::IMesh*> meshesOf(irr::scene::IAnimatedMesh* m) {
    std::vector<irr::scene::IMesh*> meshes;
    if (m->getMeshType() == irr::scene::EAMT_BSP) {
        auto* level = static_cast<irr::scene::IQ3LevelMesh*>(m);
        for (irr::s32 i = 0; i < irr::scene::quake3::E_Q3_MESH_SIZE; ++i)
            if (irr::scene::IMesh* part = level->getMesh(i)) meshes.push_back(part);
        for (irr::s32 i = 1; irr::scene::IMesh* entity = level->getBrushEntityMesh(i); ++i) meshes.push_back(entity);
    } else if (m->getFrameCount() > 0) {
        if (irr::scene::IMesh* first = m->getMesh(0)) meshes.push_back(first);
    }
    return meshes;
}

// Marks the textures of the list that the material draws with.
void materialUses(const irr::video::SMaterial& material, const std::vector<ITexture*>& textures, std::vector<bool>& used) {
    for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES; ++layer) {
        const auto it = std::find(textures.begin(), textures.end(), material.getTexture(layer));
        if (it != textures.end()) used[it - textures.begin()] = true;
    }
}

// The lightmaps a Quake 3 level's loading added to the driver: its
// materials' textures named "<level>.lightmap.<n>".
std::vector<ITexture*> levelLightmaps(irr::scene::IAnimatedMesh* m) {
    std::vector<ITexture*> lightmaps;
    if (m->getMeshType() != irr::scene::EAMT_BSP) return lightmaps;
    for (irr::scene::IMesh* part : meshesOf(m))
        for (irr::u32 b = 0; b < part->getMeshBufferCount(); ++b) {
            const irr::video::SMaterial& material = part->getMeshBuffer(b)->getMaterial();
            for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES; ++layer) {
                ITexture* t = material.getTexture(layer);
                if (t && t->getName().getPath().find(".lightmap.") >= 0 &&
                    std::find(lightmaps.begin(), lightmaps.end(), t) == lightmaps.end())
                    lightmaps.push_back(t);
            }
        }
    return lightmaps;
}

// Marks the textures that a scene node (or any node below it) draws with.
void markUsedByNodes(irr::scene::ISceneNode* n, const std::vector<ITexture*>& textures, std::vector<bool>& used) {
    for (irr::u32 i = 0; i < n->getMaterialCount(); ++i) materialUses(n->getMaterial(i), textures, used);
    for (irr::scene::ISceneNode* child : n->getChildren()) markUsedByNodes(child, textures, used);
}

// Marks the textures that a mesh still in the cache draws with.
void markUsedByMeshes(irr::scene::IMeshCache* cache, const std::vector<ITexture*>& textures, std::vector<bool>& used) {
    for (irr::u32 i = 0; i < cache->getMeshCount(); ++i)
        for (irr::scene::IMesh* part : meshesOf(cache->getMeshByIndex(i)))
            for (irr::u32 b = 0; b < part->getMeshBufferCount(); ++b)
                materialUses(part->getMeshBuffer(b)->getMaterial(), textures, used);
}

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
    if (!started(function) || !given(function, fileName, "fileName") || !loadable(function, fileName)) return nullptr;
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
    irr::scene::IMeshCache* cache = context.SceneManager->getMeshCache();
    // Only the cache entry goes: nodes and selectors built from the mesh hold
    // their own references. A level's lightmaps, which its loading added to
    // the driver, go with it unless a node or another mesh still draws with
    // them (those stay until the engine stops).
    std::vector<ITexture*> lightmaps = levelLightmaps(mesh);
    handles.remove(mesh);
    cache->removeMesh(mesh);
    if (lightmaps.empty()) return;
    std::vector<bool> used(lightmaps.size(), false);
    markUsedByNodes(context.SceneManager->getRootSceneNode(), lightmaps, used);
    markUsedByMeshes(cache, lightmaps, used);
    for (size_t i = 0; i < lightmaps.size(); ++i) {
        if (used[i]) continue;
        // A client that loaded a lightmap by its name holds a handle that ends here.
        handles.remove(lightmaps[i]);
        context.VideoDriver->removeTexture(lightmaps[i]);
    }
}
VX_CATCH()
