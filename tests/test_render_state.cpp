// The OpenGL state the driver sets for each node drawn: the texture-unit
// switches and texture-matrix loads counted by wrapping the entry points
// Irrlicht reaches (the multitexture one through glXGetProcAddress, the
// matrix calls directly; Irrlicht is linked into this program), and the
// pixels of multi-texture and plain nodes drawn side by side.
#include "harness.h"
#include "scene_fixtures.h"
#include "gl.h"

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstring>
#include <utility>
#include <vector>

using vxtest::Rgb;

namespace {

struct Counts {
    long unitSwitches = 0;
    long textureMatrixLoads = 0;
};
Counts counted;
GLenum matrixMode = GL_MODELVIEW;

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void APIENTRY countingActiveTexture(GLenum unit) {
    static auto real = next<PFNGLACTIVETEXTUREPROC>("glActiveTextureARB");
    ++counted.unitSwitches;
    real(unit);
}

__GLXextFuncPtr wrapped(const GLubyte* name, __GLXextFuncPtr real) {
    const char* n = reinterpret_cast<const char*>(name);
    if (!std::strcmp(n, "glActiveTextureARB") || !std::strcmp(n, "glActiveTexture"))
        return reinterpret_cast<__GLXextFuncPtr>(countingActiveTexture);
    return real;
}

}  // namespace

extern "C" {

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) {
    static auto real = next<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddressARB");
    return wrapped(name, real(name));
}

__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) {
    static auto real = next<__GLXextFuncPtr (*)(const GLubyte*)>("glXGetProcAddress");
    return wrapped(name, real(name));
}

void glMatrixMode(GLenum mode) {
    static auto real = next<void (*)(GLenum)>("glMatrixMode");
    matrixMode = mode;
    real(mode);
}

void glLoadIdentity() {
    static auto real = next<void (*)()>("glLoadIdentity");
    if (matrixMode == GL_TEXTURE) ++counted.textureMatrixLoads;
    real();
}

void glLoadMatrixf(const GLfloat* m) {
    static auto real = next<void (*)(const GLfloat*)>("glLoadMatrixf");
    if (matrixMode == GL_TEXTURE) ++counted.textureMatrixLoads;
    real(m);
}

}  // extern "C"

namespace {

class RenderState : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::startEngine();
        scenetest::fixedCamera();
    }
    void TearDown() override {
        for (NodeHandle n : nodes) ObjectDelete(n);
    }

    NodeHandle cube(float x, float y, TextureHandle t0, TextureHandle t1 = nullptr, int type = VX_MATERIAL_SOLID) {
        NodeHandle c = CreateCube(6.f);
        SetObjectPosition(c, x, y, 0.f);
        SetObjectLightOff(c);
        TextureObject(c, t0, 0);
        if (t1) TextureObject(c, t1, 1);
        SetObjectMaterialType(c, type);
        nodes.push_back(c);
        return c;
    }
    TextureHandle solid(const std::string& name, Rgb colour) {
        const std::string path = vxtest::tempPath(name + ".bmp");
        vxtest::writeBmp(path, 8, 8, [=](int, int) { return colour; });
        return LoadTexture(path.c_str());
    }
    // The calls made while one frame is drawn, and the unit left active.
    Counts countFrame(GLint* activeAfter = nullptr) {
        counted = {};
        vxtest::frame(Rgb{0, 0, 0}, [] {}, [&] {
            if (activeAfter) glGetIntegerv(GL_ACTIVE_TEXTURE, activeAfter);
        });
        return counted;
    }

    std::vector<NodeHandle> nodes;
};

// Alike textured nodes cost no unit switch nor texture-matrix load of their
// own: a frame of 40 such cubes makes as many as a frame of 4.
TEST_F(RenderState, AlikeNodesSwitchNoTextureUnitsOfTheirOwn) {
    TextureHandle t = solid("alike", Rgb{200, 100, 50});
    for (int i = 0; i < 4; ++i) cube(-12.f + 8.f * static_cast<float>(i), 0.f, t);
    countFrame();  // first frame: the textures' own state
    const Counts few = countFrame();
    for (int i = 0; i < 36; ++i) cube(-18.f + 4.f * static_cast<float>(i % 10), -16.f + 4.f * (i / 10), t);
    countFrame();
    GLint active = 0;
    const Counts many = countFrame(&active);
    EXPECT_EQ(many.unitSwitches, few.unitSwitches);
    EXPECT_EQ(many.textureMatrixLoads, few.textureMatrixLoads);
    EXPECT_LE(few.unitSwitches, 16);  // a few a frame, at the frame's and the 2D path's changes
    EXPECT_EQ(active, GL_TEXTURE0) << "the driver leaves unit 0 active";
}

// Nodes of two textures (light maps, detail maps) drawn among one-texture
// nodes: each shows its own layers, frame after frame, whatever unit the
// node before left active.
TEST_F(RenderState, MultiTextureAndPlainNodesEachDrawTheirOwnLayers) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, grey{128, 128, 128};
    TextureHandle r = solid("mt-red", red), g = solid("mt-green", green), l = solid("mt-grey", grey);
    cube(-12.f, 0.f, r, l, VX_MATERIAL_LIGHTMAP);
    cube(0.f, 0.f, g);
    cube(12.f, 0.f, r, l, VX_MATERIAL_LIGHTMAP_ADD);
    cube(0.f, 12.f, r);
    // Where each cube's front face shows.
    const auto at = [](float x, float y) {
        int px = 0, py = 0;
        EXPECT_TRUE(ProjectToScreen(x, y, -3.f, &px, &py));
        return std::pair{px, py};
    };
    const auto [lx, ly] = at(-12.f, 0.f);
    const auto [px, py] = at(0.f, 0.f);
    const auto [ax, ay] = at(12.f, 0.f);
    const auto [ux, uy] = at(0.f, 12.f);
    for (int f = 0; f < 3; ++f) {
        Rgb lit{}, plain{}, added{}, upper{};
        vxtest::frame(Rgb{0, 0, 0}, [] {}, [&] {
            lit = vxtest::pixel(lx, ly);
            plain = vxtest::pixel(px, py);
            added = vxtest::pixel(ax, ay);
            upper = vxtest::pixel(ux, uy);
        });
        EXPECT_TRUE(vxtest::near(lit, Rgb{128, 0, 0}, 3)) << "frame " << f << ": " << lit;
        EXPECT_EQ(plain, green) << "frame " << f;
        EXPECT_TRUE(vxtest::near(added, Rgb{255, 128, 128}, 3)) << "frame " << f << ": " << added;
        EXPECT_EQ(upper, red) << "frame " << f;
    }
}

}  // namespace
