// Scene objects: creation, fog and immediate 3D lines; names, ids,
// visibility, texturing, deletion, shadows and the material switches.
#include "handles.h"

using namespace vx;

namespace {

const irr::core::vector3df origin(0.0f, 0.0f, 0.0f);
const irr::core::vector3df unitScale(1.0f, 1.0f, 1.0f);

// The largest polygon count whose square fits in 32 unsigned bits.
constexpr int maxSpherePolys = 65535;

}  // namespace

// ---- Creation, fog and 3D lines ----------------------------------------

NodeHandle CreateOctreeObject(MeshHandle m) try {
    irr::scene::IAnimatedMesh* mesh = live<Mesh>(__func__, m);
    if (!mesh) return nullptr;
    // A mesh without frames gives no node (alsoAddIfMeshPointerZero false).
    return issue(context.SceneManager->addOctreeSceneNode(mesh, nullptr, -1, 512, false));
}
VX_CATCH(nullptr)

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

// ---- Names, ids, visibility ---------------------------------------------

void SetObjectName(NodeHandle h, const char* name) try {
    // A null name is the empty name.
    if (irr::scene::ISceneNode* n = live<Node>(__func__, h)) n->setName(narrow(name));
}
VX_CATCH()

const char* GetObjectName(NodeHandle h) try {
    irr::scene::ISceneNode* n = live<Node>(__func__, h);
    return n ? n->getName() : "";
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
    // The node's own mesh, z-fail, and a far end 10000 units out.
    animated->addShadowVolumeSceneNode(nullptr, -1, true, 10000.0f);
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

// The twenty switches, one for each row of the header's table.
#define VX_DEFINE_MATERIAL_SWITCH(function, flag, value) \
    void function(NodeHandle n) try { materialSwitch<irr::video::EMF_##flag, value != 0>(__func__, n); } VX_CATCH()
VX_MATERIAL_SWITCHES(VX_DEFINE_MATERIAL_SWITCH)
#undef VX_DEFINE_MATERIAL_SWITCH
