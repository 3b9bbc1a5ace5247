// Scene objects: creation, what a frame shows of them, fog, 3D lines, names,
// ids, visibility, texturing, deletion, shadows and the material switches.
#include "scene_fixtures.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace scenetest;
using vxtest::pixel;
using vxtest::Rgb;

namespace {

const Rgb blue{0, 0, 255};
const Rgb white{255, 255, 255};

irr::scene::ISceneNode* sceneNode(NodeHandle h) { return vx::node(h); }

// Renders one frame over a blue clear and returns the pixel at (x, y).
Rgb shown(int x = cx, int y = cy, const std::function<void()>& draw = nullptr) {
    Rgb seen;
    vxtest::frame(blue, draw, [&] { seen = pixel(x, y); });
    return seen;
}

}  // namespace

// Runs first: nothing started, so even non-zero handles must not be touched.
TEST(SceneGuard, FunctionsWithoutEngineDoNothing) {
    ASSERT_FALSE(vx::engineStarted());
    auto bogusNode = reinterpret_cast<NodeHandle>(0x10);
    auto bogusTexture = reinterpret_cast<TextureHandle>(0x10);
    EXPECT_EQ(CreateOctreeObject(reinterpret_cast<MeshHandle>(0x10)), nullptr);
    EXPECT_EQ(CreateSkyBox(bogusTexture, bogusTexture, bogusTexture, bogusTexture, bogusTexture, bogusTexture),
              nullptr);
    EXPECT_EQ(CreateCube(10), nullptr);
    EXPECT_EQ(CreateSphere(10, 16), nullptr);
    SetFog(1, 2, 3, 1, 0, 100, 0.1f, 0, 0);
    Create3DLine(0, 0, 0, 1, 1, 1, 255, 0, 0);
    SetObjectName(bogusNode, "x");
    EXPECT_STREQ(GetObjectName(bogusNode), "");  // never a null pointer
    SetObjectId(bogusNode, 3);
    EXPECT_EQ(GetObjectId(bogusNode), 0);
    HideObject(bogusNode);
    ShowObject(bogusNode);
    ObjectOnOff(bogusNode, 1);
    TextureObject(bogusNode, bogusTexture, 0);
    ObjectDelete(bogusNode);
    DeleteAllObjects();
    AddShadowToObject(bogusNode);
    SetObjectWireframeOn(bogusNode);
    SetObjectFogOff(bogusNode);
}

class Objects : public SceneTest {};

TEST_F(Objects, ZeroHandlesDoNothing) {
    const size_t before = rootChildren();
    EXPECT_EQ(CreateOctreeObject(nullptr), nullptr);
    SetObjectName(nullptr, "x");
    EXPECT_STREQ(GetObjectName(nullptr), "");
    SetObjectId(nullptr, 3);
    EXPECT_EQ(GetObjectId(nullptr), 0);
    HideObject(nullptr);
    ObjectOnOff(nullptr, 0);
    TextureObject(nullptr, nullptr, 0);
    ObjectDelete(nullptr);
    AddShadowToObject(nullptr);
    SetObjectLightOn(nullptr);
    EXPECT_EQ(rootChildren(), before);
}

TEST_F(Objects, NewCubeAndSphereHangUnderRootWithDefaults) {
    NodeHandle cube = CreateCube(10);
    NodeHandle sphere = CreateSphere(5, 16);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(sphere, nullptr);
    EXPECT_NE(cube, sphere);
    for (NodeHandle h : {cube, sphere}) {
        irr::scene::ISceneNode* n = sceneNode(h);
        EXPECT_EQ(n->getParent(), vx::context.SceneManager->getRootSceneNode());
        EXPECT_EQ(GetObjectId(h), -1);
        ASSERT_NE(GetObjectName(h), nullptr);
        EXPECT_STREQ(GetObjectName(h), "");
        EXPECT_EQ(n->getPosition(), irr::core::vector3df(0, 0, 0));
        EXPECT_EQ(n->getRotation(), irr::core::vector3df(0, 0, 0));
        EXPECT_EQ(n->getScale(), irr::core::vector3df(1, 1, 1));
        EXPECT_TRUE(n->isVisible());
    }
    EXPECT_EQ(sceneNode(cube)->getType(), irr::scene::ESNT_CUBE);
    EXPECT_EQ(sceneNode(sphere)->getType(), irr::scene::ESNT_SPHERE);
    // The edge length and the radius reach the geometry.
    EXPECT_NEAR(sceneNode(cube)->getBoundingBox().getExtent().X, 10.0f, 1e-4);
    EXPECT_NEAR(sceneNode(sphere)->getBoundingBox().getExtent().Y, 10.0f, 1e-3);
}

TEST_F(Objects, SphereWithUnusablePolygonCountStillWorks) {
    // A negative or huge count must not ask for an impossible mesh.
    for (int polys : {-1, 0, 1, 2, 200, 65535, 65536, 100000, 2147483647, -2147483647 - 1}) {
        NodeHandle sphere = CreateSphere(5, polys);
        ASSERT_NE(sphere, nullptr) << polys;
        irr::scene::IMesh* mesh = static_cast<irr::scene::IMeshSceneNode*>(sceneNode(sphere))->getMesh();
        EXPECT_GT(mesh->getMeshBuffer(0)->getIndexCount(), 0u) << polys;
        EXPECT_NEAR(sceneNode(sphere)->getBoundingBox().getExtent().Y, 10.0f, 0.5f) << polys;
        shown();
        ObjectDelete(sphere);
    }
}

TEST_F(Objects, CubeCoversCentreAndVisibilitySwitchesHideIt) {
    fixedCamera();
    NodeHandle cube = whiteCube(20);
    EXPECT_EQ(shown(), white);
    EXPECT_EQ(shown(5, 5), blue);

    HideObject(cube);
    EXPECT_EQ(shown(), blue);
    ShowObject(cube);
    EXPECT_EQ(shown(), white);

    // Only the low byte of the flag counts: 256 is "off".
    ObjectOnOff(cube, 256);
    EXPECT_EQ(shown(), blue);
    ObjectOnOff(cube, 257);
    EXPECT_EQ(shown(), white);
    ObjectOnOff(cube, 0);
    EXPECT_EQ(shown(), blue);
}

TEST_F(Objects, LightingSwitchDecidesWhetherAnUnlitCubeIsDark) {
    fixedCamera();
    NodeHandle cube = CreateCube(20);
    SetObjectLightOn(cube);  // no light in the scene: black
    EXPECT_TRUE(vxtest::near(shown(), Rgb{0, 0, 0}, 8)) << shown();
    SetObjectLightOff(cube);
    EXPECT_EQ(shown(), white);
}

TEST_F(Objects, WireframeLeavesTheInsideOfABigCubeEmpty) {
    fixedCamera();
    NodeHandle cube = whiteCube(40);
    // Off the face's diagonal, which passes through the very centre.
    const int x = cx + 60, y = cy + 15;
    EXPECT_EQ(shown(x, y), white);
    SetObjectWireframeOn(cube);
    EXPECT_EQ(shown(x, y), blue);
    SetObjectWireframeOff(cube);
    EXPECT_EQ(shown(x, y), white);
}

TEST_F(Objects, FogColoursAFogEnabledObjectMoreWithDistance) {
    fixedCamera();
    NodeHandle cube = whiteCube(10);
    SetFog(255, 0, 0, 1, 0.0f, 200.0f, 0.0f, 0, 0);  // linear, red
    EXPECT_EQ(shown(), white);                      // fog switch still off

    SetObjectFogOn(cube);
    const Rgb near = shown();
    SetObjectPosition(cube, 0, 0, 100);
    const Rgb far = shown();
    EXPECT_EQ(near.r, 255);
    EXPECT_LT(near.g, 255);
    EXPECT_LT(far.g, near.g - 30) << near << " " << far;
    EXPECT_EQ(far.r, 255);

    SetObjectFogOff(cube);
    EXPECT_EQ(shown(), white);
    SetFog(0, 0, 0, 1, 1000.0f, 2000.0f, 0.0f, 0, 0);
}

TEST_F(Objects, FogSettingsReachTheDriverWithAlphaZeroAndByteColours) {
    SetFog(256, 300, -1, 2, 5.0f, 50.0f, 0.25f, 1, 256);
    irr::video::SColor colour;
    irr::video::E_FOG_TYPE type;
    irr::f32 start, end, density;
    bool pixelFog, rangeFog;
    vx::context.VideoDriver->getFog(colour, type, start, end, density, pixelFog, rangeFog);
    EXPECT_EQ(colour, irr::video::SColor(0, 0, 44, 255));
    EXPECT_EQ(type, irr::video::EFT_FOG_EXP2);
    EXPECT_EQ(start, 5.0f);
    EXPECT_EQ(end, 50.0f);
    EXPECT_EQ(density, 0.25f);
    EXPECT_TRUE(pixelFog);
    EXPECT_FALSE(rangeFog);

    // A number that names no kind of fog keeps the current kind.
    SetFog(1, 2, 3, 7, 1.0f, 2.0f, 0.5f, 0, 1);
    vx::context.VideoDriver->getFog(colour, type, start, end, density, pixelFog, rangeFog);
    EXPECT_EQ(type, irr::video::EFT_FOG_EXP2);
    EXPECT_EQ(colour, irr::video::SColor(0, 1, 2, 3));
    EXPECT_TRUE(rangeFog);
    SetFog(0, 0, 0, 1, 1000.0f, 2000.0f, 0.0f, 0, 0);
}

TEST_F(Objects, LineShowsOnlyWhenDrawnInsideTheFrame) {
    fixedCamera();
    const size_t nodes = rootChildren();
    auto line = [] { Create3DLine(-20, 0, 0, 20, 0, 0, 0, 300, 0); };  // 300 is 44
    auto lineSeen = [&](const std::function<void()>& draw) {
        bool seen = false;
        vxtest::frame(blue, draw, [&] {
            for (int y = cy - 3; y <= cy + 3; ++y)
                if (vxtest::near(pixel(cx, y), Rgb{0, 44, 0})) seen = true;
        });
        return seen;
    };
    EXPECT_TRUE(lineSeen(line));
    // Drawn before BeginScene: the clear wipes it, and no node was added.
    line();
    EXPECT_FALSE(lineSeen(nullptr));
    EXPECT_EQ(rootChildren(), nodes);
}

TEST_F(Objects, LineUsesWorldCoordinatesWhateverWasDrawnBefore) {
    fixedCamera();
    NodeHandle cube = whiteCube(4);
    SetObjectPosition(cube, 15, 0, 0);  // leaves its transform in the driver
    bool seen = false;
    vxtest::frame(blue, [] { Create3DLine(0, -20, 0, 0, 20, 0, 255, 255, 0); },
                  [&] {
                      for (int x = cx - 3; x <= cx + 3; ++x)
                          if (vxtest::near(pixel(x, cy + 100), Rgb{255, 255, 0})) seen = true;
                  });
    EXPECT_TRUE(seen);
}

TEST_F(Objects, SkyBoxFillsTheViewBehindObjects) {
    irr::video::ITexture* red = solidTexture("sky-red", Rgb{255, 0, 0});
    ASSERT_NE(red, nullptr);
    TextureHandle t = vx::handle(red);
    fixedCamera();
    NodeHandle sky = CreateSkyBox(t, t, t, t, t, t);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sceneNode(sky)->getType(), irr::scene::ESNT_SKY_BOX);
    EXPECT_EQ(GetObjectId(sky), -1);
    whiteCube(20);
    vxtest::frame(blue, nullptr, [&] {
        for (auto [x, y] : {std::pair{1, 1}, {798, 1}, {1, 598}, {798, 598}, {cx, 20}, {20, cy}})
            EXPECT_TRUE(vxtest::near(pixel(x, y), Rgb{255, 0, 0}, 4)) << x << "," << y << " " << pixel(x, y);
        EXPECT_EQ(pixel(cx, cy), white);
    });
}

// A face given 0 is drawn untextured, in the plain white of its corners;
// the faces given a texture show it. Each face is seen from the centre,
// looking along one axis.
TEST_F(Objects, SkyBoxFacesGivenNoTextureAreDrawnPlain) {
    irr::video::ITexture* red = solidTexture("sky-top", Rgb{255, 0, 0});
    irr::video::ITexture* green = solidTexture("sky-left", Rgb{0, 255, 0});
    irr::video::ITexture* yellow = solidTexture("sky-front", Rgb{255, 255, 0});
    ASSERT_TRUE(red && green && yellow);
    irr::scene::ICameraSceneNode* camera = fixedCamera();
    NodeHandle sky = CreateSkyBox(vx::handle(red), nullptr, vx::handle(green), nullptr, vx::handle(yellow), nullptr);
    ASSERT_NE(sky, nullptr);
    const struct {
        const char* face;
        irr::core::vector3df look;
        Rgb seen;
    } faces[] = {
        {"top", {0, 1, 0}, {255, 0, 0}},       {"bottom", {0, -1, 0}, white},
        {"left", {1, 0, 0}, {0, 255, 0}},      {"right", {-1, 0, 0}, white},
        {"front", {0, 0, -1}, {255, 255, 0}},  {"back", {0, 0, 1}, white},
    };
    for (const auto& f : faces) {
        camera->setTarget(camera->getPosition() + f.look);
        const Rgb at = shown();
        EXPECT_TRUE(vxtest::near(at, f.seen, 4)) << f.face << ": " << at;
    }
}

TEST_F(Objects, NamesAndIds) {
    NodeHandle cube = CreateCube(1);
    SetObjectName(cube, "crate");
    EXPECT_STREQ(GetObjectName(cube), "crate");
    EXPECT_EQ(vx::context.SceneManager->getSceneNodeFromName("crate"), sceneNode(cube));

    // The node keeps its own copy of the text.
    char name[] = "barrel";
    SetObjectName(cube, name);
    name[0] = 'X';
    EXPECT_STREQ(GetObjectName(cube), "barrel");

    SetObjectName(cube, nullptr);
    ASSERT_NE(GetObjectName(cube), nullptr);
    EXPECT_STREQ(GetObjectName(cube), "");

    // The text handed out outlives a rename, the node and the next
    // GetObjectName: two names read one after the other can be compared
    // (the node's own text was freed by the rename).
    NodeHandle other = CreateCube(1);
    SetObjectName(cube, "a name long enough to be allocated, not kept in place");
    SetObjectName(other, "another");
    const char* first = GetObjectName(cube);
    const char* second = GetObjectName(other);
    SetObjectName(cube, "renamed, and longer than before so the text moves");
    ObjectDelete(other);
    EXPECT_STREQ(first, "a name long enough to be allocated, not kept in place");
    EXPECT_STREQ(second, "another");
    EXPECT_STREQ(GetObjectName(cube), "renamed, and longer than before so the text moves");

    for (int id : {0, 42, -7, 2147483647, -2147483647 - 1}) {
        SetObjectId(cube, id);
        EXPECT_EQ(GetObjectId(cube), id);
    }
    SetObjectId(cube, 42);
    EXPECT_EQ(vx::context.SceneManager->getSceneNodeFromId(42), sceneNode(cube));
}

TEST_F(Objects, TextureObjectSetsOneLayerOfEveryMaterialUpToLayerThree) {
    irr::video::ITexture* green = solidTexture("tex-green", Rgb{0, 255, 0});
    ASSERT_NE(green, nullptr);
    NodeHandle cube = CreateCube(1);
    irr::video::SMaterial& m = sceneNode(cube)->getMaterial(0);
    TextureObject(cube, vx::handle(green), 3);
    EXPECT_EQ(m.getTexture(3), green);
    EXPECT_EQ(m.getTexture(0), nullptr);

    const irr::video::SMaterial before = m;
    TextureObject(cube, vx::handle(green), 4);
    TextureObject(cube, vx::handle(green), 0xFFFFFFFFu);
    EXPECT_TRUE(m == before);

    TextureObject(cube, nullptr, 3);  // 0 empties the layer
    EXPECT_EQ(m.getTexture(3), nullptr);

    // Layer 0 is what a lit-off cube shows.
    fixedCamera();
    SetObjectLightOff(cube);
    SetObjectPosition(cube, 0, 0, -40);
    TextureObject(cube, vx::handle(green), 0);
    EXPECT_TRUE(vxtest::near(shown(), Rgb{0, 255, 0}, 4)) << shown();

    // The texture is not owned by the node: it outlives it.
    ObjectDelete(cube);
    EXPECT_EQ(vx::context.VideoDriver->findTexture(green->getName()), green);
}

TEST_F(Objects, ObjectDeleteTakesOneNodeOut) {
    NodeHandle keep = CreateCube(1);
    NodeHandle gone = CreateSphere(1, 8);
    EXPECT_EQ(rootChildren(), 2u);
    ObjectDelete(gone);
    EXPECT_EQ(rootChildren(), 1u);
    EXPECT_EQ(*vx::context.SceneManager->getRootSceneNode()->getChildren().begin(), sceneNode(keep));
}

TEST_F(Objects, DeleteAllObjectsEmptiesTheSceneOfEveryKind) {
    CreateCube(1);
    CreateSphere(1, 8);
    fixedCamera();
    vx::context.SceneManager->addLightSceneNode();
    DeleteAllObjects();
    EXPECT_EQ(rootChildren(), 0u);
    EXPECT_EQ(vx::context.SceneManager->getActiveCamera(), nullptr);
    shown();  // a frame without any camera still draws
}

// ---- Material switches ----------------------------------------------------

namespace {

using irr::video::SMaterial;
using irr::video::SMaterialLayer;

// The switches the header declares and the flag each must set, written here
// apart from the library's own table so that the two are checked against
// each other.
struct SwitchRow {
    const char* name;
    void (*apply)(NodeHandle);
    irr::video::E_MATERIAL_FLAG flag;
    bool value;
};
#define SWITCH_ROW(function, flag, value) SwitchRow{#function, function, irr::video::EMF_##flag, (value) != 0}
const SwitchRow switchRows[] = {
    SWITCH_ROW(SetObjectWireframeOn, WIREFRAME, 1),
    SWITCH_ROW(SetObjectWireframeOff, WIREFRAME, 0),
    SWITCH_ROW(SetObjectPointCloudOn, POINTCLOUD, 1),
    SWITCH_ROW(SetObjectPointCloudOff, POINTCLOUD, 0),
    SWITCH_ROW(SetObjectLightOn, LIGHTING, 1),
    SWITCH_ROW(SetObjectLightOff, LIGHTING, 0),
    SWITCH_ROW(EnableObjectZwrite, ZWRITE_ENABLE, 1),
    SWITCH_ROW(DisableObjectZwrite, ZWRITE_ENABLE, 0),
    SWITCH_ROW(EnableObjectZbuffer, ZBUFFER, 1),
    SWITCH_ROW(DisableObjectZbuffer, ZBUFFER, 0),
    SWITCH_ROW(SetObjectBilinearFilterOn, BILINEAR_FILTER, 1),
    SWITCH_ROW(SetObjectBilinearFilterOff, BILINEAR_FILTER, 0),
    SWITCH_ROW(SetObjectTrilinearFilterOn, TRILINEAR_FILTER, 1),
    SWITCH_ROW(SetObjectTrilinearFilterOff, TRILINEAR_FILTER, 0),
    SWITCH_ROW(SetObjectAnisotropicFilterOn, ANISOTROPIC_FILTER, 1),
    SWITCH_ROW(SetObjectAnisotropicFilterOff, ANISOTROPIC_FILTER, 0),
    SWITCH_ROW(SetObjectAntialiasingOn, ANTI_ALIASING, 1),
    SWITCH_ROW(SetObjectAntialiasingOff, ANTI_ALIASING, 0),
    SWITCH_ROW(SetObjectFogOn, FOG_ENABLE, 1),
    SWITCH_ROW(SetObjectFogOff, FOG_ENABLE, 0),
};
#undef SWITCH_ROW

// What a flag writes into a material, read back as a number: the value that
// switching on and off must leave, and a value set before each switch that
// it must change. The filters are read from all four texture layers: -1
// when the layers differ.
struct Field {
    irr::video::E_MATERIAL_FLAG flag;
    const char* word;  // in the names of its two switches
    int on, off;
    int beforeOn, beforeOff;
    int (*read)(const SMaterial&);
    void (*write)(SMaterial&, int);
};

template <typename Read>
int sameInLayers(const SMaterial& m, Read read) {
    const int first = read(m.TextureLayer[0]);
    for (const SMaterialLayer& l : m.TextureLayer)
        if (read(l) != first) return -1;
    return first;
}

#define FIELD(flag, word, field, ...)                                                       \
    Field{irr::video::EMF_##flag, word, __VA_ARGS__, [](const SMaterial& m) { return int(m.field); }, \
          [](SMaterial& m, int v) { m.field = v; }}
#define LAYER_FIELD(flag, word, field, ...)                                                         \
    Field{irr::video::EMF_##flag, word, __VA_ARGS__,                                                \
          [](const SMaterial& m) { return sameInLayers(m, [](auto& l) { return int(l.field); }); }, \
          [](SMaterial& m, int v) {                                                                 \
              for (SMaterialLayer& l : m.TextureLayer) l.field = v;                                 \
          }}

const Field fields[] = {
    FIELD(WIREFRAME, "Wireframe", Wireframe, 1, 0, 0, 1),
    FIELD(POINTCLOUD, "PointCloud", PointCloud, 1, 0, 0, 1),
    FIELD(LIGHTING, "Light", Lighting, 1, 0, 0, 1),
    FIELD(ZWRITE_ENABLE, "Zwrite", ZWriteEnable, 1, 0, 0, 1),
    // Another comparison before either switch.
    FIELD(ZBUFFER, "Zbuffer", ZBuffer, irr::video::ECFN_LESSEQUAL, irr::video::ECFN_NEVER, irr::video::ECFN_GREATER,
          irr::video::ECFN_GREATER),
    LAYER_FIELD(BILINEAR_FILTER, "BilinearFilter", BilinearFilter, 1, 0, 0, 1),
    LAYER_FIELD(TRILINEAR_FILTER, "TrilinearFilter", TrilinearFilter, 1, 0, 0, 1),
    LAYER_FIELD(ANISOTROPIC_FILTER, "AnisotropicFilter", AnisotropicFilter, 255, 0, 2, 16),
    // Line smoothing set before: on leaves exactly the simple mode.
    FIELD(ANTI_ALIASING, "Antialiasing", AntiAliasing, irr::video::EAAM_SIMPLE, irr::video::EAAM_OFF,
          irr::video::EAAM_LINE_SMOOTH | irr::video::EAAM_QUALITY,
          irr::video::EAAM_LINE_SMOOTH | irr::video::EAAM_SIMPLE),
    FIELD(FOG_ENABLE, "Fog", FogEnable, 1, 0, 0, 1),
};
#undef FIELD
#undef LAYER_FIELD

const Field* fieldOf(irr::video::E_MATERIAL_FLAG flag) {
    for (const Field& f : fields)
        if (f.flag == flag) return &f;
    return nullptr;
}

class Materials : public SceneTest {
protected:
    // A level node: many materials, each of which every switch must reach.
    static NodeHandle level() {
        static bool mounted = false;
        if (!mounted) OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);
        mounted = true;
        return CreateOctreeObject(LoadMesh("20kdm2.bsp"));
    }
};

}  // namespace

// Each field has one switch on and one off, named for it: a row of the
// table with a wrong flag or value says so here.
TEST(MaterialSwitches, EachFieldHasASwitchOnAndOffNamedForIt) {
    for (const Field& f : fields) {
        int on = 0, off = 0;
        for (const SwitchRow& row : switchRows) {
            if (row.flag != f.flag) continue;
            const std::string name = row.name;
            EXPECT_NE(name.find(f.word), std::string::npos) << name;
            const bool saysOn = name.compare(0, 6, "Enable") == 0 || name.compare(name.size() - 2, 2, "On") == 0;
            const bool saysOff = name.compare(0, 7, "Disable") == 0 || name.compare(name.size() - 3, 3, "Off") == 0;
            EXPECT_NE(saysOn, saysOff) << name;
            EXPECT_EQ(row.value, saysOn) << name;
            ++(row.value ? on : off);
        }
        EXPECT_EQ(on, 1) << f.word;
        EXPECT_EQ(off, 1) << f.word;
    }
    for (const SwitchRow& row : switchRows) EXPECT_NE(fieldOf(row.flag), nullptr) << row.name;
}

TEST_F(Materials, EachSwitchWritesItsFieldInEveryMaterial) {
    NodeHandle node = level();
    ASSERT_NE(node, nullptr);
    irr::scene::ISceneNode* n = sceneNode(node);
    ASSERT_GT(n->getMaterialCount(), 1u);
    for (const SwitchRow& row : switchRows) {
        const Field* f = fieldOf(row.flag);
        ASSERT_NE(f, nullptr) << row.name;
        const int want = row.value ? f->on : f->off;
        for (irr::u32 i = 0; i < n->getMaterialCount(); ++i) {
            f->write(n->getMaterial(i), row.value ? f->beforeOn : f->beforeOff);
            ASSERT_NE(f->read(n->getMaterial(i)), want) << row.name;
        }
        row.apply(node);
        for (irr::u32 i = 0; i < n->getMaterialCount(); ++i)
            EXPECT_EQ(f->read(n->getMaterial(i)), want) << row.name << " material " << i;
    }
}

TEST_F(Materials, SwitchesOnNodesWithoutMaterialsDoNothing) {
    irr::scene::ICameraSceneNode* camera = fixedCamera();
    irr::scene::ILightSceneNode* light = vx::context.SceneManager->addLightSceneNode();
    for (irr::scene::ISceneNode* n : std::vector<irr::scene::ISceneNode*>{camera, light}) {
        ASSERT_EQ(n->getMaterialCount(), 0u);
        for (const SwitchRow& row : switchRows) row.apply(vx::reveal(n));
        TextureObject(vx::reveal(n), nullptr, 0);
        EXPECT_EQ(n->getMaterialCount(), 0u);
    }
    shown();
}

// ---- Terrain and material types ------------------------------------------

TEST_F(Objects, TerrainFromAHeightMapIsDrawnScaledAndTextured) {
    NodeHandle ground = CreateTerrainObject(vxtest::media("terrain-heightmap.bmp").c_str(), 4, 0.5f, 4);
    ASSERT_NE(ground, nullptr);
    irr::scene::ISceneNode* n = sceneNode(ground);
    EXPECT_EQ(n->getType(), irr::scene::ESNT_TERRAIN);
    EXPECT_EQ(n->getParent(), vx::context.SceneManager->getRootSceneNode());
    EXPECT_EQ(n->getID(), -1);
    EXPECT_EQ(n->getPosition(), irr::core::vector3df(0, 0, 0));
    Vec3 scale{};
    ObjectScaleVector(ground, &scale);
    EXPECT_EQ(scale.X, 4.f);
    EXPECT_EQ(scale.Y, 0.5f);
    // 256 pixels a side make 15 whole patches of 16 steps, 4 units a step;
    // heights up to 255 half-units.
    const irr::core::aabbox3df box = n->getTransformedBoundingBox();
    EXPECT_NEAR(box.MaxEdge.X - box.MinEdge.X, 240 * 4, 1);
    EXPECT_NEAR(box.MaxEdge.Z - box.MinEdge.Z, 240 * 4, 1);
    EXPECT_LE(box.MaxEdge.Y, 255 * 0.5f + 0.01f);
    EXPECT_GT(box.MaxEdge.Y, box.MinEdge.Y);

    // Seen from above, unlit: the white of its vertices, then its texture.
    CreateCamera(480, 700, 270, 480, 0, 480);
    SetObjectLightOff(ground);
    EXPECT_TRUE(vxtest::near(shown(), white, 2)) << shown();
    TextureObject(ground, LoadTexture(vxtest::media("terrain-texture.jpg").c_str()), 0);
    std::vector<Rgb> seen;
    vxtest::frame(blue, nullptr, [&] {
        for (int y = cy - 100; y <= cy + 100; y += 20)
            for (int x = cx - 100; x <= cx + 100; x += 20) seen.push_back(pixel(x, y));
    });
    int plain = 0, differentFromCentre = 0;
    for (const Rgb& p : seen) {
        if (vxtest::near(p, white, 30) || p == blue) ++plain;
        if (!vxtest::near(p, seen[seen.size() / 2], 10)) ++differentFromCentre;
    }
    EXPECT_EQ(plain, 0);
    EXPECT_GT(differentFromCentre, static_cast<int>(seen.size()) / 2);  // a picture, not one colour
}

TEST_F(Objects, TerrainHeightMapsComeFromArchivesAndBadOnesSayWhy) {
    OpenZipFile(vxtest::media("map-20kdm2.pk3").c_str(), 1, 1);  // as the level tests mount it
    NodeHandle packed = CreateTerrainObject("20KDM2.tga", 1, 1, 1);
    EXPECT_NE(packed, nullptr) << GetErrorText();
    EXPECT_EQ(rootChildren(), 1u);

    EXPECT_EQ(CreateTerrainObject("no-such-map.bmp", 1, 1, 1), nullptr);
    EXPECT_EQ(std::string(GetErrorText()).rfind("CreateTerrainObject: cannot open \"no-such-map.bmp\"", 0), 0u)
        << GetErrorText();
    const std::string narrow = vxtest::tempPath("narrow.bmp");
    vxtest::writeBmp(narrow, 8, 8, [](int, int) { return white; });
    EXPECT_EQ(CreateTerrainObject(narrow.c_str(), 1, 1, 1), nullptr);
    EXPECT_EQ(GetErrorText(), "CreateTerrainObject: the height map \"" + narrow +
                                  "\" is 8 pixels wide: a terrain needs 17 to 2049");
    // One wider than the widest (a terrain is as deep as its map is wide).
    const std::string wide = vxtest::tempPath("wide.bmp");
    vxtest::writeBmp(wide, 2050, 1, [](int, int) { return white; });
    EXPECT_EQ(CreateTerrainObject(wide.c_str(), 1, 1, 1), nullptr);
    EXPECT_EQ(GetErrorText(), "CreateTerrainObject: the height map \"" + wide +
                                  "\" is 2050 pixels wide: a terrain needs 17 to 2049");
    EXPECT_EQ(CreateTerrainObject(nullptr, 1, 1, 1), nullptr);
    EXPECT_EQ(rootChildren(), 1u);
}

TEST_F(Objects, MaterialTypeIsSetInEveryMaterialOfTheNode) {
    NodeHandle sky = CreateSkyBox(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    irr::scene::ISceneNode* n = sceneNode(sky);
    ASSERT_EQ(n->getMaterialCount(), 6u);
    for (int type : {VX_MATERIAL_TRANSPARENT_ALPHA_CHANNEL, VX_MATERIAL_ONETEXTURE_BLEND, VX_MATERIAL_SOLID}) {
        SetObjectMaterialType(sky, type);
        for (irr::u32 i = 0; i < n->getMaterialCount(); ++i) EXPECT_EQ(n->getMaterial(i).MaterialType, type) << i;
    }
    SetObjectMaterialType(sky, VX_MATERIAL_TRANSPARENT_VERTEX_ALPHA);
    for (int notAType : {-1, VX_MATERIAL_ONETEXTURE_BLEND + 1, 0x100}) {
        SetObjectMaterialType(sky, notAType);
        EXPECT_EQ(GetErrorText(), "SetObjectMaterialType: " + std::to_string(notAType) +
                                      " is no material type (they are 0 to 23)");
        for (irr::u32 i = 0; i < n->getMaterialCount(); ++i)
            EXPECT_EQ(n->getMaterial(i).MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA) << i;
    }
}

// ---- Billboards and text labels -------------------------------------------

// From every side, above and below, the billboard faces the camera: its
// texture fills the middle of the view at the size it was made.
TEST_F(SceneTest, BillboardShowsItsTextureFacingEveryCameraAngle) {
    NodeHandle board = CreateBillboard(20, 20);
    ASSERT_NE(board, nullptr);
    TextureObject(board, vx::handle(solidTexture("billboard-red", Rgb{255, 0, 0})), 0);
    SetObjectLightOff(board);
    const Rgb red{255, 0, 0};
    // 50 away, 20 wide is some 165 pixels across.
    for (const irr::core::vector3df& eye : {irr::core::vector3df(0, 0, -50), irr::core::vector3df(50, 0, 0),
                                            irr::core::vector3df(0, 0, 50), irr::core::vector3df(-35, 0, -35),
                                            irr::core::vector3df(0, 45, -20), irr::core::vector3df(10, -45, 20)}) {
        NodeHandle camera = CreateCamera(eye.X, eye.Y, eye.Z, 0, 0, 0);
        vxtest::frame(blue, nullptr, [&] {
            for (const int d : {-60, 0, 60}) {
                EXPECT_TRUE(vxtest::near(pixel(cx + d, cy), red)) << eye.X << " " << eye.Y << " " << eye.Z << " " << d;
                EXPECT_TRUE(vxtest::near(pixel(cx, cy + d), red)) << eye.X << " " << eye.Y << " " << eye.Z << " " << d;
            }
            EXPECT_EQ(pixel(cx + 130, cy), blue);
            EXPECT_EQ(pixel(cx, cy - 130), blue);
        });
        ObjectDelete(camera);
    }
    EXPECT_EQ(CreateBillboard(0, 10), nullptr);
    EXPECT_STREQ(GetErrorText(), "CreateBillboard: the size 0 x 10 is not above 0 both ways");
}

namespace {

// The number of red text pixels in a block around a window point.
int redAround(irr::core::position2di at) {
    int count = 0;
    vxtest::frame(blue, nullptr, [&] {
        for (int y = at.Y - 20; y <= at.Y + 20; ++y)
            for (int x = at.X - 60; x <= at.X + 60; ++x) {
                if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;
                const Rgb p = pixel(x, y);
                if (p.r > 200 && p.g < 80 && p.b < 80) ++count;
            }
    });
    return count;
}

}  // namespace

// A label stands in the scene: a wall between it and the camera hides it, a
// wall behind it does not, and with its z-buffer off it shows through.
TEST_F(SceneTest, TextLabelIsHiddenByWhatStandsBeforeIt) {
    fixedCamera();
    NodeHandle cube = whiteCube(10);
    NodeHandle label = CreateTextLabel(cube, nullptr, L"Crate", 255, 0, 0);
    ASSERT_NE(label, nullptr);
    vxtest::frame(blue, nullptr, nullptr);
    const irr::core::position2di at =
        vx::context.SceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition({0, 5, 0});
    NodeHandle wall = whiteCube(20);
    const struct {
        const char* name;
        float wallZ;
        bool zbuffer;
        bool seen;
    } cases[] = {
        {"wall behind", 30, true, true},
        {"wall before", -30, true, false},
        {"wall before, z-buffer off", -30, false, true},
    };
    for (const auto& c : cases) {
        SetObjectPosition(wall, 0, 5, c.wallZ);
        if (!c.zbuffer) DisableObjectZbuffer(label);  // the last case: as made before
        const int red = redAround(at);
        EXPECT_EQ(red > 20, c.seen) << c.name << ": " << red << " red pixels";
    }
}

// A label in its colour stands over the top of its node, and goes where the
// node goes; it ends with the node.
TEST_F(SceneTest, TextLabelStaysOverItsMovingNode) {
    fixedCamera();
    const FontHandle fonts[] = {nullptr, LoadBitmapFont(vxtest::media("Arial.bmp").c_str())};
    for (const FontHandle font : fonts) {
        NodeHandle cube = whiteCube(10);
        NodeHandle label = CreateTextLabel(cube, font, L"Crate", 255, 0, 0);
        ASSERT_NE(label, nullptr);
        auto* collisions = vx::context.SceneManager->getSceneCollisionManager();
        vxtest::frame(blue, nullptr, nullptr);
        const irr::core::position2di first = collisions->getScreenCoordinatesFrom3DPosition({0, 5, 0});
        EXPECT_GT(redAround(first), 20) << (font ? "Arial" : "built-in");
        SetObjectPosition(cube, 20, -12, 0);
        const irr::core::position2di moved = collisions->getScreenCoordinatesFrom3DPosition({20, -7, 0});
        EXPECT_GT(redAround(moved), 20);
        EXPECT_EQ(redAround(first), 0);
        ObjectDelete(cube);
        EXPECT_EQ(vx::handles.kindOf(label), vx::Kind::None);
    }
}

// ---- One colour, pivots, terrain heights -------------------------------

TEST_F(Objects, ObjectColorShowsUnlitIsLitInAndTintsTextures) {
    fixedCamera();
    NodeHandle cube = CreateCube(20);
    irr::video::ITexture* cyan = solidTexture("tint-cyan", Rgb{128, 255, 255});
    struct Case {
        const char* what;
        bool lit, textured;
        Rgb want;
    };
    // Colour (200, 100, 50): lit by an ambient light of one half, or unlit
    // multiplying a texture of (128, 255, 255).
    const Case cases[] = {
        {"unlit", false, false, Rgb{200, 100, 50}},
        {"unlit, textured", false, true, Rgb{100, 100, 50}},
        {"lit", true, false, Rgb{100, 50, 25}},
        {"lit, textured", true, true, Rgb{50, 50, 25}},
    };
    SetAmbientLight(0.5f, 0.5f, 0.5f);
    SetObjectColor(cube, 200 + 256, 100, 50);  // the low byte of each
    for (const Case& c : cases) {
        if (c.lit)
            SetObjectLightOn(cube);
        else
            SetObjectLightOff(cube);
        TextureObject(cube, c.textured ? vx::handle(cyan) : nullptr, 0);
        EXPECT_TRUE(vxtest::near(shown(), c.want, 3)) << c.what << ": " << shown();
    }
    // White gives the texture back as it is, and the vertices' white unlit.
    SetObjectColor(cube, 255, 255, 255);
    SetObjectLightOff(cube);
    EXPECT_TRUE(vxtest::near(shown(), Rgb{128, 255, 255}, 2)) << shown();
    TextureObject(cube, nullptr, 0);
    EXPECT_EQ(shown(), white);
    SetAmbientLight(0, 0, 0);
}

// A cube of the same mesh beside a coloured one keeps its own colour: the
// colour is the node's, not its mesh's.
TEST_F(Objects, ObjectColorIsTheNodesOwn) {
    fixedCamera();
    MeshHandle mesh = LoadMesh(vxtest::media("sydney.md2").c_str());
    ASSERT_NE(mesh, nullptr);
    NodeHandle a = CreateAnimatedObject(mesh), b = CreateAnimatedObject(mesh);
    for (NodeHandle n : {a, b}) {
        SetObjectLightOff(n);
        SetObjectScale(n, 0.5f, 0.5f, 0.5f);
    }
    SetObjectPosition(a, -15, -10, 0);
    SetObjectPosition(b, 15, -10, 0);
    SetObjectColor(a, 255, 0, 0);
    int red = 0, plain = 0;
    vxtest::frame(blue, nullptr, [&] {
        for (int y = 100; y < 500; y += 4)
            for (int x = 0; x < 800; x += 4) {
                const Rgb p = pixel(x, y);
                if (p == blue) continue;
                if (x < cx && p.g < 20 && p.b < 20 && p.r > 20) ++red;
                if (x > cx && (p.g > 20 || p.b > 20)) ++plain;
            }
    });
    EXPECT_GT(red, 50);
    EXPECT_GT(plain, 50);
    DeleteAllObjects();
    DeleteMesh(mesh);
}

TEST_F(Objects, PivotIsNeverDrawnAndTurnsAndCarriesItsChildren) {
    fixedCamera();
    NodeHandle pivot = CreatePivot(nullptr);
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(sceneNode(pivot)->getType(), irr::scene::ESNT_EMPTY);
    EXPECT_EQ(sceneNode(pivot)->getParent(), vx::context.SceneManager->getRootSceneNode());
    NodeHandle inner = CreatePivot(pivot);
    EXPECT_EQ(sceneNode(inner)->getParent(), sceneNode(pivot));
    NodeHandle cube = whiteCube(10);
    SetObjectParent(cube, inner, 0);
    SetObjectPosition(cube, 20, 0, 0);
    // 20 units right of the middle, 50 ahead: some 165 pixels right.
    const int right = cx + 165, left = cx - 165;
    EXPECT_EQ(shown(right, cy), white);
    EXPECT_EQ(shown(left, cy), blue);
    YrotateObject(pivot, 180);
    EXPECT_EQ(shown(right, cy), blue);
    EXPECT_EQ(shown(left, cy), white);
    SetObjectPosition(pivot, 0, 15, 0);  // up 15: some 125 pixels
    EXPECT_EQ(shown(left, cy), blue);
    EXPECT_EQ(shown(left, cy - 125), white);
    // A pivot with the cube taken off it shows nothing.
    SetObjectParent(cube, nullptr, 0);
    SetObjectPosition(cube, 0, 0, 500);
    EXPECT_EQ(shown(left, cy - 125), blue);
    // Its children end with it.
    ObjectDelete(pivot);
    EXPECT_EQ(vx::handles.kindOf(inner), vx::Kind::None);
    EXPECT_EQ(CreatePivot(inner), nullptr);
}

namespace {

// A terrain of a 17 x 17 height map of brightness(x, y).
NodeHandle terrainOf(const std::string& name, const std::function<int(int, int)>& brightness, float sx, float sy,
                     float sz) {
    const std::string file = vxtest::tempPath(name + ".bmp");
    vxtest::writeBmp(file, 17, 17, [&](int x, int y) {
        const int v = brightness(x, y);
        return Rgb{v, v, v};
    });
    return CreateTerrainObject(file.c_str(), sx, sy, sz);
}

// The height where a ray straight down meets the terrain's triangles.
float heightByRay(SelectorHandle ground, float x, float z) {
    const Vec3 from{x, 1000, z}, to{x, -1000, z};
    Vec3 hit{0, -1, 0};
    EXPECT_EQ(RaycastSimpleVector(&from, &to, ground, &hit, nullptr), 1) << x << ", " << z;
    return hit.Y;
}

}  // namespace

TEST_F(Objects, TerrainHeightIsTheSurfaceAtAWorldPoint) {
    // Brightness 10 a row down the map: the terrain rises 5 units a row
    // along +Z (2 units a row), from y 20 at z -50.
    NodeHandle slope = terrainOf("slope", [](int, int y) { return 10 * y; }, 2, 0.5f, 2);
    ASSERT_NE(slope, nullptr);
    SetObjectPosition(slope, 100, 20, -50);
    for (const float row : {0.f, 3.5f, 7.25f, 16.f})
        for (const float x : {100.f, 117.3f, 132.f})
            EXPECT_NEAR(TerrainHeight(slope, x, -50 + 2 * row), 20 + 5 * row, 1e-3) << x << ", row " << row;

    // A rough terrain turned about Y, moved and scaled: the heights are those
    // of its drawn triangles, as a ray meets them.
    NodeHandle rough = terrainOf("rough", [](int x, int y) { return (x * 37 + y * 91) % 200; }, 3, 0.7f, 2);
    ASSERT_NE(rough, nullptr);
    SetObjectPosition(rough, -300, -40, 200);
    YrotateObject(rough, 30);
    SelectorHandle ground = CreateTerrainCollision(rough, 0);
    const irr::core::aabbox3df box = sceneNode(rough)->getTransformedBoundingBox();
    const irr::core::vector3df centre = box.getCenter();
    for (const float dx : {-9.7f, -3.1f, 0.f, 4.4f, 11.9f})
        for (const float dz : {-8.3f, -0.6f, 2.2f, 7.9f}) {
            const float x = centre.X + dx, z = centre.Z + dz;
            EXPECT_NEAR(TerrainHeight(rough, x, z), heightByRay(ground, x, z), 0.01f) << x << ", " << z;
        }

    // Outside the terrain, or given no terrain: refused.
    struct Outside {
        float x, z;
    };
    for (const Outside o : {Outside{99.f, -40.f}, Outside{133.f, -40.f}, Outside{110.f, -50.5f}, Outside{110.f, -17.f},
                            Outside{NAN, -40.f}, Outside{110.f, INFINITY}}) {
        ClearErrorText();
        EXPECT_EQ(TerrainHeight(slope, o.x, o.z), 0.f) << o.x << ", " << o.z;
        EXPECT_EQ(std::string(GetErrorText()), "TerrainHeight: the point lies outside the terrain");
    }
    EXPECT_EQ(TerrainHeight(whiteCube(5), 110, -40), 0.f);
    EXPECT_NE(std::string(GetErrorText()).find("not a terrain"), std::string::npos) << GetErrorText();
}
