// Textures and 2D images: one video driver call each. The driver owns every
// texture and keeps it in its cache under its file name.
#include "context.h"

using namespace vx;
using irr::core::position2di;
using irr::core::recti;

TextureHandle LoadTexture(const char* fileName) {
    if (!ready()) return nullptr;
    return handle(context.VideoDriver->getTexture(narrow(fileName)));
}

void DeleteTexture(TextureHandle t) {
    if (!ready(t)) return;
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
