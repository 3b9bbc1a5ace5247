// Textures and 2D images: one video driver call each (DeleteTexture first
// takes the texture off the materials that name it). The driver owns every
// texture and keeps it in its cache under its file name.
#include "context.h"

using namespace vx;

namespace {

using irr::video::ITexture;

// Materials hold plain texture pointers, so a texture removed from the driver
// while a node still shows it would be drawn after it is freed. Before the
// driver lets it go, every material of the scene and of the cached meshes
// (from which later nodes copy theirs) drops it: those layers go untextured.
void forget(irr::video::SMaterial& material, const ITexture* t) {
    for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES; ++layer)
        if (material.TextureLayer[layer].Texture == t) material.TextureLayer[layer].Texture = nullptr;
}

void forget(irr::scene::IMesh* mesh, const ITexture* t) {
    if (!mesh) return;
    for (irr::u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i)) forget(buffer->getMaterial(), t);
}

void forget(irr::scene::ISceneNode* node, const ITexture* t) {
    for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) forget(node->getMaterial(i), t);
    for (irr::scene::ISceneNode* child : node->getChildren()) forget(child, t);
}

void forgetEverywhere(const ITexture* t) {
    forget(context.SceneManager->getRootSceneNode(), t);
    irr::scene::IMeshCache* cache = context.SceneManager->getMeshCache();
    for (irr::u32 i = 0; i < cache->getMeshCount(); ++i) {
        irr::scene::IAnimatedMesh* mesh = cache->getMeshByIndex(i);
        if (!mesh) continue;
        // A level mesh keeps its buffers in its frame meshes only.
        forget(mesh->getMeshBufferCount() ? mesh : mesh->getMesh(0), t);
    }
}

}  // namespace

using irr::core::position2di;
using irr::core::recti;

TextureHandle LoadTexture(const char* fileName) {
    if (!ready()) return nullptr;
    return handle(context.VideoDriver->getTexture(narrow(fileName)));
}

void DeleteTexture(TextureHandle t) {
    if (!ready(t)) return;
    forgetEverywhere(texture(t));
    context.VideoDriver->removeTexture(texture(t));
}

void CreateNormalMapTexture(TextureHandle t, float amplitude) {
    if (!ready(t)) return;
    context.VideoDriver->makeNormalMapTexture(texture(t), amplitude);
}

void SetTextureColorkey(TextureHandle t) {
    if (!ready(t)) return;
    // White texels get alpha 0 but keep their colour.
    context.VideoDriver->makeColorKeyTexture(texture(t), opaqueWhite(), false);
}

void DrawImage(TextureHandle t, int x, int y) {
    if (!ready(t)) return;
    context.VideoDriver->draw2DImage(texture(t), position2di(x, y));
}

void DrawImagePart(TextureHandle t, int x, int y, int left, int top, int right, int bottom, int useAlpha) {
    if (!ready(t)) return;
    context.VideoDriver->draw2DImage(texture(t), position2di(x, y), recti(left, top, right, bottom), nullptr,
                                     opaqueWhite(), flag8(useAlpha));
}
