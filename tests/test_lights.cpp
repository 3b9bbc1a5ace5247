// Lights: a lit sphere seen in the frame, and each setter read back from the
// light's data record.
#include "scene_fixtures.h"

#include <functional>

namespace {

using irr::video::SColorf;
using irr::video::SLight;
using scenetest::cx;
using scenetest::cy;

// Gives a reference into the light node itself, so later setter calls show through it, and a
// caller that needs the earlier state must copy the SLight. The handle must belong to a live
// light, because the result is dereferenced unchecked.
SLight& data(NodeHandle light) { return vx::object<vx::Light>(light)->getLightData(); }

// Compares exactly, without a tolerance, since the values are expected to pass through unchanged.
// Alpha counts too: CreateLight writes 1 there and the colour setters write 0.
bool sameColour(const SColorf& a, const SColorf& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Compares ten fields. Position and Direction are left out, so a change to either goes unnoticed
// here.
bool sameRecord(const SLight& a, const SLight& b) {
    return sameColour(a.AmbientColor, b.AmbientColor) && sameColour(a.DiffuseColor, b.DiffuseColor) &&
           sameColour(a.SpecularColor, b.SpecularColor) && a.Attenuation == b.Attenuation &&
           a.OuterCone == b.OuterCone && a.InnerCone == b.InnerCone && a.Falloff == b.Falloff &&
           a.Radius == b.Radius && a.Type == b.Type && a.CastShadows == b.CastShadows;
}

// With channels from 0 to 255 the sum runs from 0 to 765. The clear colour {0, 0, 64} sums to 64,
// just over the limit of 60 used for dark pixels.
int brightness(const vxtest::Rgb& c) { return c.r + c.g + c.b; }

class Lights : public scenetest::SceneTest {};

}  // namespace

TEST_F(Lights, ALitSphereIsBrighterOnTheLightsSide) {
    // Without ambient light nothing brightens the side turned away from the light, which is what
    // lets the dark limit be so low.
    SetAmbientLight(0.f, 0.f, 0.f);
    NodeHandle sphere = CreateSphere(20.f, 32);
    SetObjectLightOn(sphere);
    scenetest::fixedCamera();  // at (0, 0, -50), looking at the sphere
    // At x = 200 the light is to the right of a camera looking along +z, so the pixel at cx + 100
    // faces it and the one at cx - 100 faces away.
    NodeHandle light = CreateLight(nullptr, 200.f, 0.f, -20.f, 1.f, 1.f, 1.f, 1000.f);
    ASSERT_NE(light, nullptr);

    const int offset = 100;  // pixels left and right of the centre, still on the sphere
    vxtest::Rgb lit, dark;
    // Each call draws a new frame and overwrites both lit and dark, so a change to the light shows
    // in them only after another look().
    auto look = [&] { vxtest::frame({0, 0, 64}, nullptr, [&] { lit = vxtest::pixel(cx + offset, cy), dark = vxtest::pixel(cx - offset, cy); }); };
    look();
    EXPECT_GT(brightness(lit), 300) << lit;
    EXPECT_LT(brightness(dark), 60) << dark;
    EXPECT_NE(dark, (vxtest::Rgb{0, 0, 64}));  // the sphere is there, not the clear colour

    HideLight(light);
    look();
    // The same pixel that passed 300 must now fall under the dark limit, which shows that its
    // brightness came from this light.
    EXPECT_LT(brightness(lit), 60) << lit;
    ShowLight(light);
    look();
    EXPECT_GT(brightness(lit), 300) << lit;

    // A red light colours the lit side red only.
    SetLightDiffuseColor(light, 1.f, 0.f, 0.f);
    look();
    // Only one channel can be bright now, and it ends at 255, so the limit of 300 for the sum of
    // three no longer fits.
    EXPECT_GT(lit.r, 150);
    EXPECT_LT(lit.g + lit.b, 30) << lit;
}

TEST_F(Lights, CreateLightGivesTheColourAsDiffuseWithAlphaOne) {
    NodeHandle parent = CreateCube(1.f);
    // The three colour values differ, so swapped channels would show, and 2 lies above 1, so
    // clamping would show as well.
    NodeHandle light = CreateLight(parent, 1.f, 2.f, 3.f, 0.25f, 0.5f, 2.f, 300.f);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(vx::node(light)->getParent(), vx::node(parent));
    EXPECT_EQ(vx::node(light)->getID(), -1);
    // The position is the one relative to the parent.
    EXPECT_TRUE(vx::node(light)->getPosition().equals(irr::core::vector3df(1.f, 2.f, 3.f)));
    EXPECT_TRUE(sameColour(data(light).DiffuseColor, SColorf(0.25f, 0.5f, 2.f, 1.f)));
    EXPECT_FLOAT_EQ(data(light).Radius, 300.f);
    EXPECT_EQ(data(light).Type, irr::video::ELT_POINT);
}

TEST_F(Lights, AmbientLightHasAlphaZero) {
    SetAmbientLight(0.2f, 0.2f, 0.2f);
    // SColorf takes alpha as 1 when none is given, so a 0 here has to be passed on purpose.
    EXPECT_TRUE(sameColour(vx::context.SceneManager->getAmbientLight(), SColorf(0.2f, 0.2f, 0.2f, 0.f)));
}

// Each setter writes its one field as given and leaves every other field alone.
TEST_F(Lights, EachSetterWritesOneField) {
    struct Case {
        const char* name;
        std::function<void(NodeHandle)> set;
        std::function<void(SLight&)> expect;  // applied to the record before, gives the one after
    };
    // The order matters. The light starts as a point light, so "point" comes after the other two
    // types, where it has something to change. Shadows are turned off twice to show that the call
    // sets the flag and does not toggle it. Values such as 3, -1 and -50 would reveal clamping.
    const Case cases[] = {
        {"ambient", [](NodeHandle l) { SetLightAmbientColor(l, 0.1f, 0.2f, 3.f); },
         [](SLight& d) { d.AmbientColor = SColorf(0.1f, 0.2f, 3.f, 0.f); }},
        {"diffuse", [](NodeHandle l) { SetLightDiffuseColor(l, 1.f, 0.5f, 0.25f); },
         [](SLight& d) { d.DiffuseColor = SColorf(1.f, 0.5f, 0.25f, 0.f); }},
        {"specular", [](NodeHandle l) { SetLightSpecularColor(l, -1.f, 0.f, 0.5f); },
         [](SLight& d) { d.SpecularColor = SColorf(-1.f, 0.f, 0.5f, 0.f); }},
        {"attenuation", [](NodeHandle l) { SetLightAttenuation(l, 0.5f, 0.01f, 0.001f); },
         [](SLight& d) { d.Attenuation = irr::core::vector3df(0.5f, 0.01f, 0.001f); }},
        {"outer cone", [](NodeHandle l) { SetLightOuterCone(l, 30.f); }, [](SLight& d) { d.OuterCone = 30.f; }},
        {"inner cone", [](NodeHandle l) { SetLightInnerCone(l, 10.f); }, [](SLight& d) { d.InnerCone = 10.f; }},
        {"falloff", [](NodeHandle l) { SetLightFalloff(l, 4.f); }, [](SLight& d) { d.Falloff = 4.f; }},
        {"radius", [](NodeHandle l) { SetLightRadius(l, -50.f); }, [](SLight& d) { d.Radius = -50.f; }},
        {"spot", [](NodeHandle l) { SetSpotLight(l); }, [](SLight& d) { d.Type = irr::video::ELT_SPOT; }},
        {"directional", [](NodeHandle l) { SetDirectionalLight(l); },
         [](SLight& d) { d.Type = irr::video::ELT_DIRECTIONAL; }},
        {"point", [](NodeHandle l) { SetPointLight(l); }, [](SLight& d) { d.Type = irr::video::ELT_POINT; }},
        {"shadows off", [](NodeHandle l) { SetLightShadowsOff(l); }, [](SLight& d) { d.CastShadows = false; }},
        {"shadows off again", [](NodeHandle l) { SetLightShadowsOff(l); }, [](SLight& d) { d.CastShadows = false; }},
        {"shadows on", [](NodeHandle l) { SetLightShadowsOn(l); }, [](SLight& d) { d.CastShadows = true; }},
    };
    // One light goes through all setters in turn, so that each starts from the
    // record the ones before it left (a spot light's cones outlive its type).
    NodeHandle light = CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 100);
    // These values differ from the 0.5, 0.01 and 0.001 of the attenuation case, so that case has
    // to change all three.
    SetLightAttenuation(light, 1.f, 2.f, 3.f);
    for (const Case& c : cases) {
        // This must be a copy. A reference would follow the setter, and the comparison below would
        // then hold whatever the setter did.
        SLight expected = data(light);
        c.expect(expected);
        c.set(light);
        EXPECT_TRUE(sameRecord(data(light), expected)) << c.name;
    }
    // The radius case runs after the attenuation case, so a radius setter that recomputed the
    // attenuation would have replaced these values.
    EXPECT_TRUE(data(light).Attenuation == irr::core::vector3df(0.5f, 0.01f, 0.001f));  // the radius left it
}

TEST_F(Lights, HideAndShowKeepTheRecord) {
    NodeHandle light = CreateLight(nullptr, 0, 0, 0, 0.3f, 0.6f, 0.9f, 250.f);
    // A spot type and a cone of 20 are set first, so that a record reset by hiding or showing
    // would differ from the copy.
    SetSpotLight(light);
    SetLightOuterCone(light, 20.f);
    const SLight before = data(light);
    HideLight(light);
    EXPECT_FALSE(vx::node(light)->isVisible());
    ShowLight(light);
    EXPECT_TRUE(vx::node(light)->isVisible());
    EXPECT_TRUE(sameRecord(data(light), before));
}

TEST_F(Lights, SettersOnOtherNodesOrNoneDoNothing) {
    NodeHandle cube = CreateCube(1.f);
    NodeHandle camera = CreateCamera(0, 0, 0, 0, 0, 1);
    // The cast gives all three list elements one type; a bare nullptr would keep the loop's list
    // type from being deduced.
    for (NodeHandle notALight : {cube, camera, static_cast<NodeHandle>(nullptr)}) {
        // Nothing is compared in this loop: it passes when the calls return for a cube, a camera
        // and a null handle.
        SetLightRadius(notALight, 5.f);
        SetLightDiffuseColor(notALight, 1.f, 0.f, 0.f);
        SetSpotLight(notALight);
        SetLightShadowsOff(notALight);
    }
    HideLight(cube);  // hiding works on any node
    EXPECT_FALSE(vx::node(cube)->isVisible());
    ShowLight(cube);
    EXPECT_TRUE(vx::node(cube)->isVisible());
    HideLight(nullptr);
    ShowLight(nullptr);
}
