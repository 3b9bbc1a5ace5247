// Textures and 2D images: one video driver call each (DeleteTexture first
// takes the texture off the materials that name it). The driver owns every
// texture and keeps it in its cache under its file name.
#include "loading.h"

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

TextureHandle LoadTexture(const char* fileName) try {
    if (!started(__func__) || !given(__func__, fileName, "fileName") || !loadable(__func__, fileName))
        return nullptr;
    Attempt attempt(__func__, fileName);
    ITexture* t = context.VideoDriver->getTexture(narrow(fileName));
    if (!t) notLoaded(__func__, fileName, attempt, imageLoaderTakes, "image");
    return issue(t);
}
VX_CATCH(nullptr)

void DeleteTexture(TextureHandle h) try {
    // Like free(), a 0 texture is nothing to delete.
    if (!h) return;
    ITexture* t = live<Texture>(__func__, h);
    if (!t) return;
    forgetEverywhere(t);
    handles.remove(t);
    context.VideoDriver->removeTexture(t);
}
VX_CATCH()

void CreateNormalMapTexture(TextureHandle h, float amplitude) try {
    if (ITexture* t = live<Texture>(__func__, h)) context.VideoDriver->makeNormalMapTexture(t, amplitude);
}
VX_CATCH()

void SetTextureColorkey(TextureHandle h) try {
    // White texels get alpha 0 but keep their colour.
    if (ITexture* t = live<Texture>(__func__, h)) context.VideoDriver->makeColorKeyTexture(t, opaqueWhite(), false);
}
VX_CATCH()

void DrawImage(TextureHandle h, int x, int y) try {
    if (ITexture* t = live<Texture>(__func__, h))
        context.VideoDriver->draw2DImage(t, position2di(pixel2d(x), pixel2d(y)));
}
VX_CATCH()

void DrawImagePart(TextureHandle h, int x, int y, int left, int top, int right, int bottom, int useAlpha) try {
    if (ITexture* t = live<Texture>(__func__, h))
        context.VideoDriver->draw2DImage(t, position2di(pixel2d(x), pixel2d(y)),
                                         recti(pixel2d(left), pixel2d(top), pixel2d(right), pixel2d(bottom)), nullptr,
                                         opaqueWhite(), flag8(useAlpha));
}
VX_CATCH()
