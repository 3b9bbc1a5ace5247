// Textures and 2D images: one video driver call each (DeleteTexture first
// takes the texture off the materials that name it). The driver owns every
// texture and keeps it in its cache under its file name.
#include "loading.h"

#include <cmath>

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

int TextureWidth(TextureHandle h) try {
    ITexture* t = live<Texture>(__func__, h);
    return t ? static_cast<int>(t->getOriginalSize().Width) : 0;
}
VX_CATCH(0)

int TextureHeight(TextureHandle h) try {
    ITexture* t = live<Texture>(__func__, h);
    return t ? static_cast<int>(t->getOriginalSize().Height) : 0;
}
VX_CATCH(0)

namespace {

// The driver's 2D path with a material of our own: the texture's colours
// times the vertex colour, its alpha channel times the vertex alpha.
irr::video::SMaterial tintedImageMaterial(ITexture* t) {
    using namespace irr::video;
    SMaterial m;
    m.MaterialType = EMT_ONETEXTURE_BLEND;
    m.MaterialTypeParam =
        pack_textureBlendFunc(EBF_SRC_ALPHA, EBF_ONE_MINUS_SRC_ALPHA, EMFN_MODULATE_1X, EAS_VERTEX_COLOR | EAS_TEXTURE);
    m.setTexture(0, t);
    m.Lighting = false;
    return m;
}

}  // namespace

void DrawImageEx(TextureHandle h, int x, int y, float scale, float angle, int red, int green, int blue,
                 int alpha) try {
    ITexture* t = live<Texture>(__func__, h);
    if (!t) return;
    if (!std::isfinite(scale) || scale < 0.0f) {
        misuse(__func__, "the scale %g is not a finite factor of 0 or more", scale);
        return;
    }
    if (!std::isfinite(angle)) {
        misuse(__func__, "the angle %g is not a finite number of degrees", angle);
        return;
    }
    const irr::core::dimension2du size = t->getOriginalSize();
    // Corners about the centre, turned clockwise on the screen (y grows
    // downwards), then moved to where the unturned image's centre lies.
    const double w = size.Width * static_cast<double>(scale), hgt = size.Height * static_cast<double>(scale);
    const double cx = pixel2d(x) + w / 2, cy = pixel2d(y) + hgt / 2;
    const double turn = std::fmod(static_cast<double>(angle), 360.0) * irr::core::DEGTORAD64;
    const double c = std::cos(turn), s = std::sin(turn);
    const irr::video::SColor colour(alpha & 0xFF, red & 0xFF, green & 0xFF, blue & 0xFF);
    const double corner[4][2] = {{-w / 2, -hgt / 2}, {w / 2, -hgt / 2}, {w / 2, hgt / 2}, {-w / 2, hgt / 2}};
    const float texel[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    irr::video::S3DVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const double px = cx + corner[i][0] * c - corner[i][1] * s;
        const double py = cy + corner[i][0] * s + corner[i][1] * c;
        v[i] = irr::video::S3DVertex(static_cast<float>(px), static_cast<float>(py), 0.0f, 0.0f, 0.0f, -1.0f, colour,
                                     texel[i][0], texel[i][1]);
    }
    const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};
    context.VideoDriver->setMaterial(tintedImageMaterial(t));
    context.VideoDriver->draw2DVertexPrimitiveList(v, 4, indices, 2, irr::video::EVT_STANDARD,
                                                   irr::scene::EPT_TRIANGLES, irr::video::EIT_16BIT);
    // The driver keeps no pointer to the texture after the call.
    context.VideoDriver->setMaterial(irr::video::SMaterial());
}
VX_CATCH()
