// Scene objects: creation, fog and immediate 3D lines; names, ids,
// visibility, texturing, deletion, shadows and the material switches.
#include "context.h"

using namespace vx;

namespace {

const irr::core::vector3df origin(0.0f, 0.0f, 0.0f);
const irr::core::vector3df unitScale(1.0f, 1.0f, 1.0f);

// The largest polygon count whose square fits in 32 unsigned bits.
constexpr int maxSpherePolys = 65535;

}  // namespace

// ---- Creation, fog and 3D lines ----------------------------------------

NodeHandle CreateOctreeObject(MeshHandle mesh) {
    if (!ready(mesh)) return nullptr;
    // A mesh without frames gives no node (alsoAddIfMeshPointerZero false).
    return handle(context.SceneManager->addOctreeSceneNode(vx::mesh(mesh), nullptr, -1, 512, false));
}

NodeHandle CreateSkyBox(TextureHandle top, TextureHandle bottom, TextureHandle left, TextureHandle right,
                        TextureHandle front, TextureHandle back) {
    // A missing face texture leaves that face untextured.
    if (!ready()) return nullptr;
    return handle(context.SceneManager->addSkyBoxSceneNode(texture(top), texture(bottom), texture(left),
                                                               texture(right), texture(front), texture(back),
                                                               nullptr, -1));
}

NodeHandle CreateCube(float size) {
    if (!ready()) return nullptr;
    return handle(context.SceneManager->addCubeSceneNode(size, nullptr, -1, origin, origin, unitScale));
}

NodeHandle CreateSphere(float radius, int polyCount) {
    if (!ready()) return nullptr;
    // The mesh builder raises counts below 2 and halves counts too fine for
    // 16-bit indices, but works in unsigned 32-bit arithmetic: a negative
    // count, or one whose square does not fit, would ask for an impossible
    // mesh. Those are brought into the range it computes correctly.
    const int polys = polyCount < 0 ? 0 : (polyCount > maxSpherePolys ? maxSpherePolys : polyCount);
    return handle(
        context.SceneManager->addSphereSceneNode(radius, polys, nullptr, -1, origin, origin, unitScale));
}

void SetFog(int red, int green, int blue, int fogType, float fogStart, float fogEnd, float density, int pixelFog,
            int rangeFog) {
    if (!ready()) return;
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

void Create3DLine(float startX, float startY, float startZ, float endX, float endY, float endZ, int red, int green,
                  int blue) {
    if (!ready()) return;
    irr::video::SMaterial material;
    material.Lighting = false;
    context.VideoDriver->setMaterial(material);
    context.VideoDriver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    context.VideoDriver->draw3DLine(irr::core::vector3df(startX, startY, startZ),
                                    irr::core::vector3df(endX, endY, endZ), colour0(red, green, blue));
}

// ---- Names, ids, visibility ---------------------------------------------

void SetObjectName(NodeHandle n, const char* name) {
    if (!ready(n)) return;
    node(n)->setName(narrow(name));
}

const char* GetObjectName(NodeHandle n) {
    if (!ready(n)) return nullptr;
    return node(n)->getName();
}

void SetObjectId(NodeHandle n, int id) {
    if (!ready(n)) return;
    node(n)->setID(id);
}

int GetObjectId(NodeHandle n) {
    if (!ready(n)) return 0;
    return node(n)->getID();
}

void HideObject(NodeHandle n) { ObjectOnOff(n, 0); }

void ShowObject(NodeHandle n) { ObjectOnOff(n, 1); }

void ObjectOnOff(NodeHandle n, int visible) {
    if (!ready(n)) return;
    node(n)->setVisible(flag8(visible));
}

// ---- Texturing, deletion, shadows ---------------------------------------

void TextureObject(NodeHandle n, TextureHandle tex, unsigned int layer) {
    // A 0 texture empties the layer.
    if (!ready(n)) return;
    if (layer >= irr::video::MATERIAL_MAX_TEXTURES) return;
    node(n)->setMaterialTexture(layer, texture(tex));
}

void ObjectDelete(NodeHandle n) {
    if (!ready(n)) return;
    node(n)->remove();
}

void DeleteAllObjects(void) {
    if (!ready()) return;
    context.SceneManager->clear();
}

void AddShadowToObject(NodeHandle n) {
    if (!ready(n)) return;
    irr::scene::IAnimatedMeshSceneNode* animated = animatedMeshNode(n);
    if (!animated) return;
    // The node's own mesh, z-fail, and a far end 10000 units out.
    animated->addShadowVolumeSceneNode(nullptr, -1, true, 10000.0f);
}

// ---- Material switches ---------------------------------------------------

namespace {

// One switch: the flag written with one value in every material the node has.
template <irr::video::E_MATERIAL_FLAG Flag, bool Value>
void materialSwitch(NodeHandle n) {
    if (!ready(n)) return;
    node(n)->setMaterialFlag(Flag, Value);
}

}  // namespace

#define VX_MATERIAL_SWITCH(name, flag, value) \
    void name(NodeHandle n) { materialSwitch<irr::video::flag, value>(n); }

VX_MATERIAL_SWITCH(SetObjectWireframeOn, EMF_WIREFRAME, true)
VX_MATERIAL_SWITCH(SetObjectWireframeOff, EMF_WIREFRAME, false)
VX_MATERIAL_SWITCH(SetObjectPointCloudOn, EMF_POINTCLOUD, true)
VX_MATERIAL_SWITCH(SetObjectPointCloudOff, EMF_POINTCLOUD, false)
VX_MATERIAL_SWITCH(SetObjectLightOn, EMF_LIGHTING, true)
VX_MATERIAL_SWITCH(SetObjectLightOff, EMF_LIGHTING, false)
VX_MATERIAL_SWITCH(EnableObjectZwrite, EMF_ZWRITE_ENABLE, true)
VX_MATERIAL_SWITCH(DisableObjectZwrite, EMF_ZWRITE_ENABLE, false)
VX_MATERIAL_SWITCH(EnableObjectZbuffer, EMF_ZBUFFER, true)
VX_MATERIAL_SWITCH(DisableObjectZbuffer, EMF_ZBUFFER, false)
VX_MATERIAL_SWITCH(SetObjectBilinearFilterOn, EMF_BILINEAR_FILTER, true)
VX_MATERIAL_SWITCH(SetObjectBilinearFilterOff, EMF_BILINEAR_FILTER, false)
VX_MATERIAL_SWITCH(SetObjectTrilinearFilterOn, EMF_TRILINEAR_FILTER, true)
VX_MATERIAL_SWITCH(SetObjectTrilinearFilterOff, EMF_TRILINEAR_FILTER, false)
VX_MATERIAL_SWITCH(SetObjectAnisotropicFilterOn, EMF_ANISOTROPIC_FILTER, true)
VX_MATERIAL_SWITCH(SetObjectAnisotropicFilterOff, EMF_ANISOTROPIC_FILTER, false)
VX_MATERIAL_SWITCH(SetObjectAntialiasingOn, EMF_ANTI_ALIASING, true)
VX_MATERIAL_SWITCH(SetObjectAntialiasingOff, EMF_ANTI_ALIASING, false)
VX_MATERIAL_SWITCH(SetObjectFogOn, EMF_FOG_ENABLE, true)
VX_MATERIAL_SWITCH(SetObjectFogOff, EMF_FOG_ENABLE, false)

#undef VX_MATERIAL_SWITCH
