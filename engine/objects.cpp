// Scene objects: creation, fog and immediate 3D lines; names, ids,
// visibility, texturing, deletion, shadows and the material switches.
#include "loading.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace vx;

namespace {

const irr::core::vector3df origin(0.0f, 0.0f, 0.0f);
const irr::core::vector3df unitScale(1.0f, 1.0f, 1.0f);

// The largest polygon count whose square fits in 32 unsigned bits.
constexpr int maxSpherePolys = 65535;

// A terrain is cut into patches of 17 x 17 height-map pixels: a narrower map
// has no patch and would show nothing. The widest is the one whose finest
// collision selector is built in seconds: 2049 pixels took 2.3 s for the
// terrain and 1.8 s for its selector, 720 MB in all (4097 took 50 s and
// 3.4 GB), on llvmpipe in a release build.
constexpr irr::u32 smallestTerrainSide = 17;
constexpr irr::u32 largestTerrainSide = 2049;
// Irrlicht's own choices for a terrain: five levels of detail, no smoothing,
// vertices white (the texture shows as it is).
constexpr irr::s32 terrainLevels = 5;
constexpr irr::s32 terrainSmoothing = 0;

VX_SAME_VALUE(VX_FOG_EXP, irr::video::EFT_FOG_EXP);
VX_SAME_VALUE(VX_FOG_LINEAR, irr::video::EFT_FOG_LINEAR);
VX_SAME_VALUE(VX_FOG_EXP2, irr::video::EFT_FOG_EXP2);

}  // namespace

// ---- Creation, fog and 3D lines ----------------------------------------

NodeHandle CreateOctreeObject(MeshHandle m) try {
    irr::scene::IAnimatedMesh* mesh = live<Mesh>(__func__, m);
    if (!mesh) return nullptr;
    // A mesh without frames gives no node (alsoAddIfMeshPointerZero false).
    return issue(context.SceneManager->addOctreeSceneNode(mesh, nullptr, -1, 512, false));
}
VX_CATCH(nullptr)

NodeHandle CreateAnimatedObject(MeshHandle m) try {
    irr::scene::IAnimatedMesh* mesh = live<Mesh>(__func__, m);
    if (!mesh) return nullptr;
    // The node would index the mesh's frames from its first on.
    if (mesh->getFrameCount() == 0) {
        fail(__func__, "the mesh has no frames to show");
        return nullptr;
    }
    return issue(context.SceneManager->addAnimatedMeshSceneNode(mesh, nullptr, -1, origin, origin, unitScale, false));
}
VX_CATCH(nullptr)

NodeHandle CreateTerrainObject(const char* heightMapFile, float scaleX, float scaleY, float scaleZ) try {
    if (!started(__func__) || !given(__func__, heightMapFile, "heightMapFile") || !loadable(__func__, heightMapFile))
        return nullptr;
    Attempt attempt(__func__, heightMapFile);
    // Read once here to see its size, and again by the terrain.
    Held<irr::io::IReadFile> file(context.Device->getFileSystem()->createAndOpenFile(narrow(heightMapFile)));
    Held<irr::video::IImage> map(file ? context.VideoDriver->createImageFromFile(file.get()) : nullptr);
    if (!map) {
        notLoaded(__func__, heightMapFile, attempt, imageLoaderTakes, "image");
        return nullptr;
    }
    // The terrain is as deep as the map is wide.
    const irr::u32 side = map->getDimension().Width;
    if (side < smallestTerrainSide || side > largestTerrainSide) {
        fail(__func__, "the height map \"%s\" is %u pixels wide: a terrain needs %u to %u", heightMapFile, side,
             smallestTerrainSide, largestTerrainSide);
        return nullptr;
    }
    file->seek(0);
    irr::scene::ITerrainSceneNode* terrain =
        context.SceneManager->addTerrainSceneNode(file.get(), nullptr, -1, origin, origin, unitScale, opaqueWhite(),
                                                  terrainLevels, irr::scene::ETPS_17, terrainSmoothing, false);
    if (!terrain) {
        notLoaded(__func__, heightMapFile, attempt, imageLoaderTakes, "image");
        return nullptr;
    }
    // A terrain places its vertices in the world itself. Given at creation,
    // the scale would also go into the node's own transformation, and its
    // bounding box (ray casts against nodes) would be scaled twice; set
    // afterwards, it goes into the vertices only, as SetObjectScale does.
    terrain->setScale(irr::core::vector3df(scaleX, scaleY, scaleZ));
    return issue(terrain);
}
VX_CATCH(nullptr)

namespace {

// Where a world point (x, z) lies on the terrain's grid of height-map points,
// in grid steps: the terrain places its vertices in the world itself (the
// row of point (i, j) is i * side + j), so its corners give the grid's axes
// in the world. False when the terrain stands on edge, seen from above.
bool onGrid(irr::scene::IMeshBuffer* drawn, irr::u32 side, float x, float z, float& i, float& j) {
    const irr::core::vector3df o = drawn->getPosition(0);
    const float steps = static_cast<float>(side - 1);
    const irr::core::vector3df u = (drawn->getPosition((side - 1) * side) - o) / steps;
    const irr::core::vector3df v = (drawn->getPosition(side - 1) - o) / steps;
    const float det = u.X * v.Z - u.Z * v.X;
    if (!(std::fabs(det) > 1e-12f)) return false;
    const float dx = x - o.X, dz = z - o.Z;
    i = (dx * v.Z - dz * v.X) / det;
    j = (u.X * dz - u.Z * dx) / det;
    return true;
}

}  // namespace

float TerrainHeight(NodeHandle h, float x, float z) try {
    irr::scene::ITerrainSceneNode* terrain = live<Terrain>(__func__, h);
    if (!terrain) return 0.0f;
    irr::scene::IMeshBuffer* drawn = terrain->getRenderBuffer();
    const irr::u32 side = static_cast<irr::u32>(std::lround(std::sqrt(static_cast<double>(drawn->getVertexCount()))));
    float i = 0, j = 0;
    if (side < 2 || side * side != drawn->getVertexCount() || !std::isfinite(x) || !std::isfinite(z) ||
        !onGrid(drawn, side, x, z, i, j) || !(i >= 0.0f && j >= 0.0f) || i > side - 1 || j > side - 1) {
        misuse(__func__, "the point lies outside the terrain");
        return 0.0f;
    }
    // The cell's two triangles as the terrain draws them, split along the
    // diagonal from point (i, j) to (i + 1, j + 1).
    const irr::u32 ci = std::min(static_cast<irr::u32>(i), side - 2), cj = std::min(static_cast<irr::u32>(j), side - 2);
    const float di = i - static_cast<float>(ci), dj = j - static_cast<float>(cj);
    auto y = [&](irr::u32 a, irr::u32 b) { return drawn->getPosition((ci + a) * side + cj + b).Y; };
    if (di > dj) return y(0, 0) + (y(1, 0) - y(0, 0)) * di + (y(1, 1) - y(1, 0)) * dj;
    return y(0, 0) + (y(0, 1) - y(0, 0)) * dj + (y(1, 1) - y(0, 1)) * di;
}
VX_CATCH(0.0f)

NodeHandle CreateSkyBox(TextureHandle top, TextureHandle bottom, TextureHandle left, TextureHandle right,
                        TextureHandle front, TextureHandle back) try {
    // A 0 face texture leaves that face untextured.
    if (!started(__func__)) return nullptr;
    irr::video::ITexture* faces[6];
    const TextureHandle asked[6] = {top, bottom, left, right, front, back};
    for (int i = 0; i < 6; ++i)
        if (!optional<Texture>(__func__, asked[i], faces[i])) return nullptr;
    return issue(context.SceneManager->addSkyBoxSceneNode(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5],
                                                          nullptr, -1));
}
VX_CATCH(nullptr)

NodeHandle CreateCube(float size) try {
    if (!started(__func__)) return nullptr;
    return issue(context.SceneManager->addCubeSceneNode(size, nullptr, -1, origin, origin, unitScale));
}
VX_CATCH(nullptr)

NodeHandle CreateSphere(float radius, int polyCount) try {
    if (!started(__func__)) return nullptr;
    // The mesh builder raises counts below 2 and halves counts too fine for
    // 16-bit indices, but works in unsigned 32-bit arithmetic: a negative
    // count, or one whose square does not fit, would ask for an impossible
    // mesh. Those are brought into the range it computes correctly.
    const int polys = polyCount < 0 ? 0 : (polyCount > maxSpherePolys ? maxSpherePolys : polyCount);
    return issue(context.SceneManager->addSphereSceneNode(radius, polys, nullptr, -1, origin, origin, unitScale));
}
VX_CATCH(nullptr)

void SetFog(int red, int green, int blue, int fogType, float fogStart, float fogEnd, float density, int pixelFog,
            int rangeFog) try {
    if (!started(__func__)) return;
    irr::video::SColor colour;
    irr::video::E_FOG_TYPE type;
    irr::f32 start, end, oldDensity;
    bool pixel, range;
    context.VideoDriver->getFog(colour, type, start, end, oldDensity, pixel, range);
    // Only the three kinds of fog exist; another number keeps the current kind.
    if (fogType >= irr::video::EFT_FOG_EXP && fogType <= irr::video::EFT_FOG_EXP2)
        type = static_cast<irr::video::E_FOG_TYPE>(fogType);
    context.VideoDriver->setFog(colour0(red, green, blue), type, fogStart, fogEnd, density, flag8(pixelFog),
                                flag8(rangeFog));
}
VX_CATCH()

void Create3DLine(float startX, float startY, float startZ, float endX, float endY, float endZ, int red, int green,
                  int blue) try {
    if (!started(__func__)) return;
    irr::video::SMaterial material;
    material.Lighting = false;
    context.VideoDriver->setMaterial(material);
    context.VideoDriver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    context.VideoDriver->draw3DLine(irr::core::vector3df(startX, startY, startZ),
                                    irr::core::vector3df(endX, endY, endZ), colour0(red, green, blue));
}
VX_CATCH()

NodeHandle CreateBillboard(float width, float height) try {
    if (!started(__func__)) return nullptr;
    if (!(width > 0.0f && height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) {
        misuse(__func__, "the size %g x %g is not above 0 both ways", width, height);
        return nullptr;
    }
    return issue(context.SceneManager->addBillboardSceneNode(nullptr, irr::core::dimension2df(width, height), origin,
                                                             -1));
}
VX_CATCH(nullptr)

namespace {

// Keeps a label at the font's size on the screen and just above the point it
// stands over: a label is a flat text in the scene, facing the camera, so
// that what stands in front of it hides it (DisableObjectZbuffer on it shows
// it through). Each frame, before the label lays out its letters, it is made
// as large in the world as the font's pixels are at its depth, and lifted by
// half its height (and a little) along the screen's up.
class LabelSize : public irr::scene::ISceneNodeAnimator {
public:
    LabelSize(const irr::core::vector3df& over, irr::core::dimension2du pixels) : over_(over), pixels_(pixels) {}

    void animateNode(irr::scene::ISceneNode* node, irr::u32) override {
        irr::scene::ICameraSceneNode* cam = context.SceneManager->getActiveCamera();
        irr::scene::ISceneNode* parent = node->getParent();
        const irr::u32 screenHeight = context.VideoDriver->getScreenSize().Height;
        if (!cam || !parent || screenHeight == 0) return;
        irr::core::vector3df anchor = over_;
        parent->getAbsoluteTransformation().transformVect(anchor);
        const irr::core::vector3df eye = cam->getAbsolutePosition();
        irr::core::vector3df view = cam->getTarget() - eye;
        if (view.equals(irr::core::vector3df(0, 0, 0))) return;
        view.normalize();
        const float depth = (anchor - eye).dotProduct(view);
        if (!(depth > cam->getNearValue())) return;
        const float perPixel = 2.0f * depth * std::tan(cam->getFOV() * 0.5f) / static_cast<float>(screenHeight);
        irr::core::vector3df across = cam->getUpVector().crossProduct(view);
        if (across.equals(irr::core::vector3df(0, 0, 0))) return;
        across.normalize();
        const irr::core::vector3df up = view.crossProduct(across).normalize();
        irr::core::vector3df world = anchor + up * ((0.5f * pixels_.Height + 2.0f) * perPixel);
        irr::core::matrix4 toParent;
        if (!parent->getAbsoluteTransformation().getInverse(toParent)) return;
        toParent.transformVect(world);
        node->setPosition(world);
        static_cast<irr::scene::IBillboardTextSceneNode*>(node)->setSize(
            irr::core::dimension2df(pixels_.Width * perPixel, pixels_.Height * perPixel));
    }
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode*, irr::scene::ISceneManager*) override {
        return new LabelSize(over_, pixels_);
    }

private:
    irr::core::vector3df over_;
    irr::core::dimension2du pixels_;
};

}  // namespace
NodeHandle CreatePivot(NodeHandle parentHandle) try {
    irr::scene::ISceneNode* parent = nullptr;
    if (!started(__func__) || !optional<Node>(__func__, parentHandle, parent)) return nullptr;
    return issue(context.SceneManager->addEmptySceneNode(parent, -1));
}
VX_CATCH(nullptr)

NodeHandle CreateTextLabel(NodeHandle h, FontHandle f, const wchar_t* text, int red, int green, int blue) try {
    // A null text is the empty text; a 0 font the built-in one.
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    irr::gui::IGUIFont* font = nullptr;
    if (!n || !optional<Font>(__func__, f, font)) return nullptr;
    if (!font) font = context.GuiEnvironment->getBuiltInFont();
    if (font->getType() != irr::gui::EGFT_BITMAP) {
        fail(__func__, "the font is not a bitmap font: a label is drawn from a bitmap font's letters");
        return nullptr;
    }
    // Over the middle of the top of the node's box, where it moves and turns.
    // A camera's box is all it sees and a light's all it reaches: over
    // either, the label stands where it stands.
    irr::core::vector3df over(0, 0, 0);
    if (!Camera::fits(*n) && !Light::fits(*n)) {
        const irr::core::aabbox3df& box = n->getBoundingBox();
        over.set(box.getCenter().X, box.MaxEdge.Y, box.getCenter().Z);
    }
    const irr::core::stringw words = wide(text);
    const irr::video::SColor colour = opaque(red, green, blue);
    irr::scene::IBillboardTextSceneNode* label = context.SceneManager->addBillboardTextSceneNode(
        font, words.c_str(), n, irr::core::dimension2df(1.0f, 1.0f), over, -1, colour, colour);
    if (!label) return nullptr;
    // Letters drawn at their own size, texel for pixel.
    label->setMaterialFlag(irr::video::EMF_BILINEAR_FILTER, false);
    irr::scene::ISceneNodeAnimator* sizer = new LabelSize(over, font->getDimension(words.c_str()));
    label->addAnimator(sizer);
    sizer->drop();
    return issue(label);
}
VX_CATCH(nullptr)

// ---- Names, ids, visibility ---------------------------------------------

void SetObjectName(NodeHandle h, const char* name) try {
    // A null name is the empty name.
    if (irr::scene::ISceneNode* n = live<Node>(__func__, h)) n->setName(narrow(name));
}
VX_CATCH()

const char* GetObjectName(NodeHandle h) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    if (!n) return "";
    // The node's own text goes with the next SetObjectName or the node: the
    // client gets a copy, one of two taken in turn, so that it outlives both
    // and the next GetObjectName too (two names can be compared).
    static std::string copies[2];
    static int next = 0;
    std::string& copy = copies[next];
    copy = n->getName();
    next = 1 - next;
    return copy.c_str();
}
VX_CATCH("")

void SetObjectId(NodeHandle h, int id) try {
    if (irr::scene::ISceneNode* n = live<Node>(__func__, h)) n->setID(id);
}
VX_CATCH()

int GetObjectId(NodeHandle h) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    return n ? n->getID() : 0;
}
VX_CATCH(0)

namespace {

void setVisible(const char* function, NodeHandle h, bool visible) {
    if (irr::scene::ISceneNode* n = live<Node>(function, h)) n->setVisible(visible);
}

}  // namespace

void HideObject(NodeHandle n) try { setVisible(__func__, n, false); }
VX_CATCH()

void ShowObject(NodeHandle n) try { setVisible(__func__, n, true); }
VX_CATCH()

void ObjectOnOff(NodeHandle n, int visible) try { setVisible(__func__, n, flag8(visible)); }
VX_CATCH()

// ---- Texturing, deletion, shadows ---------------------------------------

void TextureObject(NodeHandle h, TextureHandle t, unsigned int layer) try {
    // A 0 texture empties the layer.
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    irr::video::ITexture* tex = nullptr;
    if (!n || !optional<Texture>(__func__, t, tex)) return;
    if (layer >= irr::video::MATERIAL_MAX_TEXTURES) return;
    n->setMaterialTexture(layer, tex);
}
VX_CATCH()

VX_SAME_VALUE(VX_MATERIAL_SOLID, irr::video::EMT_SOLID);
VX_SAME_VALUE(VX_MATERIAL_SOLID_2_LAYER, irr::video::EMT_SOLID_2_LAYER);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP, irr::video::EMT_LIGHTMAP);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_ADD, irr::video::EMT_LIGHTMAP_ADD);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_M2, irr::video::EMT_LIGHTMAP_M2);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_M4, irr::video::EMT_LIGHTMAP_M4);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_LIGHTING, irr::video::EMT_LIGHTMAP_LIGHTING);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_LIGHTING_M2, irr::video::EMT_LIGHTMAP_LIGHTING_M2);
VX_SAME_VALUE(VX_MATERIAL_LIGHTMAP_LIGHTING_M4, irr::video::EMT_LIGHTMAP_LIGHTING_M4);
VX_SAME_VALUE(VX_MATERIAL_DETAIL_MAP, irr::video::EMT_DETAIL_MAP);
VX_SAME_VALUE(VX_MATERIAL_SPHERE_MAP, irr::video::EMT_SPHERE_MAP);
VX_SAME_VALUE(VX_MATERIAL_REFLECTION_2_LAYER, irr::video::EMT_REFLECTION_2_LAYER);
VX_SAME_VALUE(VX_MATERIAL_TRANSPARENT_ADD_COLOR, irr::video::EMT_TRANSPARENT_ADD_COLOR);
VX_SAME_VALUE(VX_MATERIAL_TRANSPARENT_ALPHA_CHANNEL, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
VX_SAME_VALUE(VX_MATERIAL_TRANSPARENT_ALPHA_CHANNEL_REF, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
VX_SAME_VALUE(VX_MATERIAL_TRANSPARENT_VERTEX_ALPHA, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
VX_SAME_VALUE(VX_MATERIAL_TRANSPARENT_REFLECTION_2_LAYER, irr::video::EMT_TRANSPARENT_REFLECTION_2_LAYER);
VX_SAME_VALUE(VX_MATERIAL_NORMAL_MAP_SOLID, irr::video::EMT_NORMAL_MAP_SOLID);
VX_SAME_VALUE(VX_MATERIAL_NORMAL_MAP_TRANSPARENT_ADD_COLOR, irr::video::EMT_NORMAL_MAP_TRANSPARENT_ADD_COLOR);
VX_SAME_VALUE(VX_MATERIAL_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA, irr::video::EMT_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA);
VX_SAME_VALUE(VX_MATERIAL_PARALLAX_MAP_SOLID, irr::video::EMT_PARALLAX_MAP_SOLID);
VX_SAME_VALUE(VX_MATERIAL_PARALLAX_MAP_TRANSPARENT_ADD_COLOR, irr::video::EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR);
VX_SAME_VALUE(VX_MATERIAL_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
              irr::video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA);
VX_SAME_VALUE(VX_MATERIAL_ONETEXTURE_BLEND, irr::video::EMT_ONETEXTURE_BLEND);

// The engine's built-in types: the library adds no others, so any other
// number names no material.
void SetObjectMaterialType(NodeHandle h, int type) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    if (!n) return;
    if (type < VX_MATERIAL_SOLID || type > VX_MATERIAL_ONETEXTURE_BLEND) {
        misuse(__func__, "%d is no material type (they are %d to %d)", type, VX_MATERIAL_SOLID,
               VX_MATERIAL_ONETEXTURE_BLEND);
        return;
    }
    n->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(type));
}
VX_CATCH()

// Lit, the materials' ambient and diffuse colours are the colour, not the
// vertices'; unlit, the driver draws a material that takes no colour from
// its vertices in its diffuse colour (patch 0140). Either way the texture
// is multiplied by it.
void SetObjectColor(NodeHandle h, int red, int green, int blue) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    if (!n) return;
    const irr::video::SColor colour = opaque(red, green, blue);
    for (irr::u32 i = 0; i < n->getMaterialCount(); ++i) {
        irr::video::SMaterial& m = n->getMaterial(i);
        m.ColorMaterial = irr::video::ECM_NONE;
        m.AmbientColor = colour;
        m.DiffuseColor = colour;
    }
}
VX_CATCH()

void ObjectDelete(NodeHandle h) try {
    // Like free(), a 0 node is nothing to delete.
    if (!h) return;
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    if (!n) return;
    // The handles of the node and all under it end first, while the nodes
    // (and what ends with them) still exist.
    endSubtree(n);
    n->remove();
}
VX_CATCH()

void DeleteAllObjects(void) try {
    if (!started(__func__)) return;
    endSubtree(context.SceneManager->getRootSceneNode());
    context.SceneManager->clear();
}
VX_CATCH()

void AddShadowToObject(NodeHandle h) try {
    irr::scene::IAnimatedMeshSceneNode* animated = live<AnimatedMesh>(__func__, h);
    if (!animated) return;
    // The node's own mesh and z-fail. Irrlicht skips a z-fail volume whose
    // far end lies beyond the active camera's far plane, and every camera we
    // make sees 3000 units: a far end 10000 units out was never drawn. 1000
    // units, Irrlicht's own default, is drawn by a camera up to some 2000
    // units from the model.
    animated->addShadowVolumeSceneNode(nullptr, -1, true, 1000.0f);
}
VX_CATCH()

// ---- Material switches ---------------------------------------------------

namespace {

// One switch: the flag written with one value in every material the node has.
template <irr::video::E_MATERIAL_FLAG Flag, bool Value>
void materialSwitch(const char* function, NodeHandle h) {
    if (irr::scene::ISceneNode* n = live<Node>(function, h)) n->setMaterialFlag(Flag, Value);
}

}  // namespace

// The twenty switches, one a row: the function, the flag (EMF_...), on or off.
#define VX_MATERIAL_SWITCH(function, flag, value) \
    void function(NodeHandle n) try { materialSwitch<irr::video::EMF_##flag, value != 0>(__func__, n); } VX_CATCH()
VX_MATERIAL_SWITCH(SetObjectWireframeOn, WIREFRAME, 1)
VX_MATERIAL_SWITCH(SetObjectWireframeOff, WIREFRAME, 0)
VX_MATERIAL_SWITCH(SetObjectPointCloudOn, POINTCLOUD, 1)
VX_MATERIAL_SWITCH(SetObjectPointCloudOff, POINTCLOUD, 0)
VX_MATERIAL_SWITCH(SetObjectLightOn, LIGHTING, 1)
VX_MATERIAL_SWITCH(SetObjectLightOff, LIGHTING, 0)
VX_MATERIAL_SWITCH(EnableObjectZwrite, ZWRITE_ENABLE, 1)
VX_MATERIAL_SWITCH(DisableObjectZwrite, ZWRITE_ENABLE, 0)
VX_MATERIAL_SWITCH(EnableObjectZbuffer, ZBUFFER, 1)
VX_MATERIAL_SWITCH(DisableObjectZbuffer, ZBUFFER, 0)
VX_MATERIAL_SWITCH(SetObjectBilinearFilterOn, BILINEAR_FILTER, 1)
VX_MATERIAL_SWITCH(SetObjectBilinearFilterOff, BILINEAR_FILTER, 0)
VX_MATERIAL_SWITCH(SetObjectTrilinearFilterOn, TRILINEAR_FILTER, 1)
VX_MATERIAL_SWITCH(SetObjectTrilinearFilterOff, TRILINEAR_FILTER, 0)
VX_MATERIAL_SWITCH(SetObjectAnisotropicFilterOn, ANISOTROPIC_FILTER, 1)
VX_MATERIAL_SWITCH(SetObjectAnisotropicFilterOff, ANISOTROPIC_FILTER, 0)
VX_MATERIAL_SWITCH(SetObjectAntialiasingOn, ANTI_ALIASING, 1)
VX_MATERIAL_SWITCH(SetObjectAntialiasingOff, ANTI_ALIASING, 0)
VX_MATERIAL_SWITCH(SetObjectFogOn, FOG_ENABLE, 1)
VX_MATERIAL_SWITCH(SetObjectFogOff, FOG_ENABLE, 0)
#undef VX_MATERIAL_SWITCH
