// Meshes: loading into the scene manager's mesh cache and taking them out.
#include "context.h"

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

}  // namespace

MeshHandle LoadMesh(const char* fileName) {
    if (!ready(fileName)) return nullptr;
    return handle(context.SceneManager->getMesh(narrow(fileName)));
}

MeshHandle LoadStaticMesh(const char* fileName) { return LoadMesh(fileName); }

void DeleteMesh(MeshHandle mesh) {
    if (!ready(mesh)) return;
    irr::scene::IMeshCache* cache = context.SceneManager->getMeshCache();
    irr::scene::IAnimatedMesh* m = vx::mesh(mesh);
    if (cache->getMeshIndex(m) < 0) return;
    // Only the cache entry goes: nodes and selectors built from the mesh hold
    // their own references. A level's lightmaps, which its loading added to
    // the driver, go with it unless a node or another mesh still draws with
    // them (those stay until the engine stops).
    std::vector<ITexture*> lightmaps = levelLightmaps(m);
    cache->removeMesh(m);
    if (lightmaps.empty()) return;
    std::vector<bool> used(lightmaps.size(), false);
    markUsedByNodes(context.SceneManager->getRootSceneNode(), lightmaps, used);
    markUsedByMeshes(cache, lightmaps, used);
    for (size_t i = 0; i < lightmaps.size(); ++i)
        if (!used[i]) context.VideoDriver->removeTexture(lightmaps[i]);
}
