// Dynamic lights, the scene's ambient light, and one setter per light field.
#include "handles.h"

namespace vx {
namespace {

using irr::video::SColorf;
using irr::video::SLight;

// Colours given after creation carry alpha 0.
SColorf colourAlpha0(float red, float green, float blue) { return SColorf(red, green, blue, 0.0f); }

// The one body of every light setter: fetch the light's data record and let
// write() change one field of it. No node setter is involved, so no other
// field changes with it (a radius leaves the attenuation as it is).
template <typename Write>
void writeLight(const char* function, NodeHandle lamp, Write write) {
    if (irr::scene::ILightSceneNode* found = live<Light>(function, lamp)) write(found->getLightData());
}

}  // namespace
}  // namespace vx

using namespace vx;

NodeHandle CreateLight(NodeHandle parentHandle, float x, float y, float z, float red, float green, float blue,
                       float radius) try {
    irr::scene::ISceneNode* parent = nullptr;
    if (!started(__func__) || !optional<Node>(__func__, parentHandle, parent)) return nullptr;
    return issue(context.SceneManager->addLightSceneNode(parent, irr::core::vector3df(x, y, z),
                                                         SColorf(red, green, blue, 1.0f), radius, -1));
}
VX_CATCH(nullptr)

void SetAmbientLight(float red, float green, float blue) try {
    if (!started(__func__)) return;
    context.SceneManager->setAmbientLight(colourAlpha0(red, green, blue));
}
VX_CATCH()

// Stamps out one exported setter: its parameter list (the light handle is
// always named lamp) and the assignment it makes to the light's data.
#define VX_LIGHT_SETTER(Name, Parameters, Assignment)                         \
    void Name Parameters try {                                                \
        writeLight(__func__, lamp, [&](SLight& data) { data.Assignment; }); \
    }                                                                         \
    VX_CATCH()

VX_LIGHT_SETTER(SetLightAmbientColor, (NodeHandle lamp, float red, float green, float blue),
                AmbientColor = colourAlpha0(red, green, blue))
VX_LIGHT_SETTER(SetLightDiffuseColor, (NodeHandle lamp, float red, float green, float blue),
                DiffuseColor = colourAlpha0(red, green, blue))
VX_LIGHT_SETTER(SetLightSpecularColor, (NodeHandle lamp, float red, float green, float blue),
                SpecularColor = colourAlpha0(red, green, blue))
VX_LIGHT_SETTER(SetLightAttenuation, (NodeHandle lamp, float constant, float linear, float quadratic),
                Attenuation = irr::core::vector3df(constant, linear, quadratic))
VX_LIGHT_SETTER(SetLightOuterCone, (NodeHandle lamp, float value), OuterCone = value)
VX_LIGHT_SETTER(SetLightInnerCone, (NodeHandle lamp, float value), InnerCone = value)
VX_LIGHT_SETTER(SetLightFalloff, (NodeHandle lamp, float value), Falloff = value)
VX_LIGHT_SETTER(SetLightRadius, (NodeHandle lamp, float value), Radius = value)
VX_LIGHT_SETTER(SetPointLight, (NodeHandle lamp), Type = irr::video::ELT_POINT)
VX_LIGHT_SETTER(SetSpotLight, (NodeHandle lamp), Type = irr::video::ELT_SPOT)
VX_LIGHT_SETTER(SetDirectionalLight, (NodeHandle lamp), Type = irr::video::ELT_DIRECTIONAL)
VX_LIGHT_SETTER(SetLightShadowsOn, (NodeHandle lamp), CastShadows = true)
VX_LIGHT_SETTER(SetLightShadowsOff, (NodeHandle lamp), CastShadows = false)

#undef VX_LIGHT_SETTER

// A hidden light no longer shines; any node can be hidden and shown this way.
void HideLight(NodeHandle lamp) try {
    if (irr::scene::ISceneNode* n = live<Node>(__func__, lamp)) n->setVisible(false);
}
VX_CATCH()

void ShowLight(NodeHandle lamp) try {
    if (irr::scene::ISceneNode* n = live<Node>(__func__, lamp)) n->setVisible(true);
}
VX_CATCH()
