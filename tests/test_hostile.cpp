// A hostile client: every exported function given handles that are not live
// (dead after each way of ending them, of another kind, never handed out)
// does nothing, says why under its own name, returns 0 or the empty value,
// and never reads through the handle (which AddressSanitizer would catch).
#include "scene_fixtures.h"
#include "sound_fixtures.h"

#include "quarantine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace {

// What a function takes: the kinds of handle it is given.
enum Takes : unsigned {
    None = 0,
    AnyNode = 1u << 0,
    CameraNode = 1u << 1,
    LightNode = 1u << 2,
    ParticleNode = 1u << 3,
    AnimatedNode = 1u << 4,
    TerrainNode = 1u << 5,
    MeshH = 1u << 6,
    TextureH = 1u << 7,
    FontH = 1u << 8,
    SelectorH = 1u << 9,
    SoundH = 1u << 10,
    // Needs a started engine (refused once it is stopped).
    Engine = 1u << 11,
    // Starts or stops an engine: left to the start and sound tests.
    Lifecycle = 1u << 12,
};
constexpr unsigned kNodeKinds = AnyNode | CameraNode | LightNode | ParticleNode | AnimatedNode | TerrainNode;

// The arguments of one call: a handle of each kind, and addresses whose
// contents must not change when the call is refused.
struct Args {
    NodeHandle node, camera, light, particles, animated, terrain;
    MeshHandle mesh;
    TextureHandle texture;
    FontHandle font;
    SelectorHandle selector;
    SoundHandle sound;
    Vec3 v[4];
    HitTriangle triangle;
    NodeHandle hit;
    float x, y;
    int hitX, hitY;

    void fillAddresses() {
        for (Vec3& p : v) p = Vec3{7, 7, 7};
        triangle = HitTriangle{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
        hit = reinterpret_cast<NodeHandle>(0x7777);
        x = y = 0.25f;
        hitX = hitY = 7;
    }
    bool addressesUntouched() const {
        for (const Vec3& p : v)
            if (p.X != 7 || p.Y != 7 || p.Z != 7) return false;
        for (const Vec3* p : {&triangle.A, &triangle.B, &triangle.C})
            if (p->X != 7 || p->Y != 7 || p->Z != 7) return false;
        return hit == reinterpret_cast<NodeHandle>(0x7777) && x == 0.25f && y == 0.25f && hitX == 7 &&
               hitY == 7;
    }
    // Puts one value in every handle of the kinds given.
    void set(unsigned kinds, void* value) {
        if (kinds & AnyNode) node = static_cast<NodeHandle>(value);
        if (kinds & CameraNode) camera = static_cast<NodeHandle>(value);
        if (kinds & LightNode) light = static_cast<NodeHandle>(value);
        if (kinds & ParticleNode) particles = static_cast<NodeHandle>(value);
        if (kinds & AnimatedNode) animated = static_cast<NodeHandle>(value);
        if (kinds & TerrainNode) terrain = static_cast<NodeHandle>(value);
        if (kinds & MeshH) mesh = static_cast<MeshHandle>(value);
        if (kinds & TextureH) texture = static_cast<TextureHandle>(value);
        if (kinds & FontH) font = static_cast<FontHandle>(value);
        if (kinds & SelectorH) selector = static_cast<SelectorHandle>(value);
        if (kinds & SoundH) sound = static_cast<SoundHandle>(value);
    }
};

template <typename T>
bool empty(T value) {
    return value == T{};
}
bool empty(const char* text) { return text && *text == '\0'; }
template <typename T>
bool empty(const T* p) {
    return p == nullptr;
}
// The queues hand out an empty record rather than none.
bool empty(const KeyEventRecord* r) { return !r || (r->KeyCode == 0 && r->Pressed == 0 && r->Modifiers == 0); }
bool empty(const MouseEventRecord* r) { return !r || (r->EventKind == 0 && r->WheelDelta == 0 && r->CursorX == 0 && r->CursorY == 0); }

struct Row {
    const char* name;
    unsigned takes;
    bool (*call)(Args&);  // true when the result is 0 or empty
};

#define VOID_ROW(name, takes, ...) \
    Row { #name, takes, [](Args& a) { name(__VA_ARGS__); return true; } }
#define ROW(name, takes, ...) \
    Row { #name, takes, [](Args& a) { return empty(name(__VA_ARGS__)); } }

const Row rows[] = {
    // Engine start and frame cycle.
    ROW(StartEngine, Lifecycle, 800, 600, 32, 0, 0, 0, 0),
    ROW(EngineRunning, Lifecycle),
    VOID_ROW(BeginScene, Engine, 1, 2, 3),
    VOID_ROW(DrawScene, Engine),
    VOID_ROW(EndScene, Engine),
    VOID_ROW(StopEngine, Lifecycle),
    VOID_ROW(SetWindowTitle, Engine, L"hostile"),
    ROW(GetFps, Engine),
    VOID_ROW(AllowTransparentZWrite, Engine),
    VOID_ROW(OpenZipFile, Engine, "no-such.zip", 1, 1),
    // Input queues and cursor.
    ROW(KeyEventAvailable, None),
    ROW(ReadKeyEvent, None),
    ROW(MouseEventAvailable, None),
    ROW(ReadMouseEvent, None),
    VOID_ROW(DisplayMouse, Engine, 1),
    VOID_ROW(SetMousePosition, Engine, &a.x, &a.y),
    // Meshes.
    ROW(LoadMesh, Engine, "no-such.md2"),
    ROW(LoadStaticMesh, Engine, "no-such.md2"),
    VOID_ROW(DeleteMesh, MeshH | Engine, a.mesh),
    // Object creation, fog and 3D lines.
    ROW(CreateOctreeObject, MeshH | Engine, a.mesh),
    ROW(CreateSkyBox, TextureH | Engine, a.texture, a.texture, a.texture, a.texture, a.texture, a.texture),
    ROW(CreateCube, Engine, 1.0f),
    ROW(CreateSphere, Engine, 1.0f, 8),
    VOID_ROW(SetFog, Engine, 1, 2, 3, 1, 0, 100, 0.1f, 0, 0),
    VOID_ROW(Create3DLine, Engine, 0, 0, 0, 1, 1, 1, 255, 0, 0),
    // Object attributes and materials.
    VOID_ROW(SetObjectName, AnyNode | Engine, a.node, "x"),
    ROW(GetObjectName, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectId, AnyNode | Engine, a.node, 3),
    ROW(GetObjectId, AnyNode | Engine, a.node),
    VOID_ROW(HideObject, AnyNode | Engine, a.node),
    VOID_ROW(ShowObject, AnyNode | Engine, a.node),
    VOID_ROW(ObjectOnOff, AnyNode | Engine, a.node, 1),
    VOID_ROW(TextureObject, AnyNode | TextureH | Engine, a.node, a.texture, 0),
    VOID_ROW(ObjectDelete, AnyNode | Engine, a.node),
    VOID_ROW(DeleteAllObjects, Engine),
    VOID_ROW(AddShadowToObject, AnimatedNode | Engine, a.animated),
    // The material switches.
    VOID_ROW(SetObjectWireframeOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectWireframeOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectPointCloudOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectPointCloudOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectLightOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectLightOff, AnyNode | Engine, a.node),
    VOID_ROW(EnableObjectZwrite, AnyNode | Engine, a.node),
    VOID_ROW(DisableObjectZwrite, AnyNode | Engine, a.node),
    VOID_ROW(EnableObjectZbuffer, AnyNode | Engine, a.node),
    VOID_ROW(DisableObjectZbuffer, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectBilinearFilterOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectBilinearFilterOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectTrilinearFilterOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectTrilinearFilterOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectAnisotropicFilterOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectAnisotropicFilterOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectAntialiasingOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectAntialiasingOff, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectFogOn, AnyNode | Engine, a.node),
    VOID_ROW(SetObjectFogOff, AnyNode | Engine, a.node),
    // Placement.
    VOID_ROW(SetObjectPosition, AnyNode | Engine, a.node, 1, 2, 3),
    VOID_ROW(XpositionObject, AnyNode | Engine, a.node, 1),
    VOID_ROW(YpositionObject, AnyNode | Engine, a.node, 1),
    VOID_ROW(ZpositionObject, AnyNode | Engine, a.node, 1),
    VOID_ROW(SetObjectPositionVector, AnyNode | Engine, a.node, &a.v[0]),
    VOID_ROW(RotateObjectVector, AnyNode | Engine, a.node, &a.v[0]),
    VOID_ROW(XrotateObject, AnyNode | Engine, a.node, 1),
    VOID_ROW(YrotateObject, AnyNode | Engine, a.node, 1),
    VOID_ROW(ZrotateObject, AnyNode | Engine, a.node, 1),
    ROW(ObjectPositionX, AnyNode | Engine, a.node),
    ROW(ObjectPositionY, AnyNode | Engine, a.node),
    ROW(ObjectPositionZ, AnyNode | Engine, a.node),
    VOID_ROW(ObjectPositionVector, AnyNode | Engine, a.node, &a.v[0]),
    ROW(ObjectAngleX, AnyNode | Engine, a.node),
    ROW(ObjectAngleY, AnyNode | Engine, a.node),
    ROW(ObjectAngleZ, AnyNode | Engine, a.node),
    VOID_ROW(ObjectAngleVector, AnyNode | Engine, a.node, &a.v[0]),
    // Animation.
    VOID_ROW(PlayObject, AnimatedNode | Engine, a.animated, 0, 10),
    VOID_ROW(LoopObject, AnimatedNode | Engine, a.animated, 0, 10),
    VOID_ROW(SetObjectLooped, AnimatedNode | Engine, a.animated, 0),
    VOID_ROW(SetObjectPlayed, AnimatedNode | Engine, a.animated, 0),
    VOID_ROW(SetObjectSpeed, AnimatedNode | Engine, a.animated, 5),
    VOID_ROW(SetObjectFrame, AnimatedNode | Engine, a.animated, 2),
    ROW(GetObjectFrame, AnimatedNode | Engine, a.animated),
    // Cameras.
    ROW(CreateCamera, Engine, 0, 0, 0, 0, 0, 1),
    ROW(CreateFPSCamera, AnyNode | Engine, a.node, 100, 1, -1, nullptr, 0, 0, 0),
    VOID_ROW(SetCameraFOV, CameraNode | Engine, a.camera, 1),
    VOID_ROW(SetCameraPosition, AnyNode | Engine, a.node, 1, 2, 3),
    // Collision selectors and ray casts.
    ROW(CreateOctreeCollisionAnimated, MeshH | AnyNode | Engine, a.mesh, a.node),
    ROW(CreateOctreeCollisionStatic, MeshH | AnyNode | Engine, a.mesh, a.node),
    ROW(CreateBoxCollision, AnyNode | Engine, a.node),
    ROW(CreateTerrainCollision, TerrainNode | Engine, a.terrain, 0),
    ROW(RayCastObject, Engine, 0, 0, 0, 0, 0, 1),
    ROW(RaycastObjectVector, Engine, &a.v[0], &a.v[1]),
    ROW(RayCastFromCamera, CameraNode | Engine, a.camera),
    ROW(RaycastSimpleVector, SelectorH | Engine, &a.v[0], &a.v[1], a.selector, &a.v[2], &a.hit),
    ROW(RaycastEllipsoidFloats, SelectorH | Engine, a.selector, 0, 0, 0, 1, 1, 1, 0, -1, 0, &a.v[0], &a.hit),
    ROW(RaycastEllipsoidVectors, SelectorH | Engine, a.selector, &a.v[0], &a.v[1], &a.v[2], &a.triangle, &a.v[3],
        &a.v[0], &a.hit),
    ROW(GetSlideX, None),
    ROW(GetSlideY, None),
    ROW(GetSlideZ, None),
    // Lights.
    ROW(CreateLight, AnyNode | Engine, a.node, 0, 0, 0, 1, 1, 1, 10),
    VOID_ROW(SetAmbientLight, Engine, 0.1f, 0.1f, 0.1f),
    VOID_ROW(SetLightAmbientColor, LightNode | Engine, a.light, 1, 1, 1),
    VOID_ROW(SetLightDiffuseColor, LightNode | Engine, a.light, 1, 1, 1),
    VOID_ROW(SetLightSpecularColor, LightNode | Engine, a.light, 1, 1, 1),
    VOID_ROW(SetLightAttenuation, LightNode | Engine, a.light, 1, 0, 0),
    VOID_ROW(SetLightOuterCone, LightNode | Engine, a.light, 30),
    VOID_ROW(SetLightInnerCone, LightNode | Engine, a.light, 10),
    VOID_ROW(SetLightFalloff, LightNode | Engine, a.light, 2),
    VOID_ROW(SetLightRadius, LightNode | Engine, a.light, 50),
    VOID_ROW(SetPointLight, LightNode | Engine, a.light),
    VOID_ROW(SetSpotLight, LightNode | Engine, a.light),
    VOID_ROW(SetDirectionalLight, LightNode | Engine, a.light),
    VOID_ROW(SetLightShadowsOn, LightNode | Engine, a.light),
    VOID_ROW(SetLightShadowsOff, LightNode | Engine, a.light),
    VOID_ROW(HideLight, AnyNode | Engine, a.node),
    VOID_ROW(ShowLight, AnyNode | Engine, a.node),
    // Particle systems.
    ROW(CreateParticle, AnyNode | Engine, 0, a.node, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1),
    VOID_ROW(SetParticleSize, ParticleNode | Engine, a.particles, 2, 2),
    ROW(SetParticleEmitter, ParticleNode | Engine, a.particles, -1, -1, -1, 1, 1, 1, 0, 0, 0, 10, 20, 255, 0, 0, 255,
        0, 0, 100, 200, 0),
    ROW(SetParticleEmitterAnimated, ParticleNode | AnimatedNode | Engine, a.particles, a.animated, 0, 100.f, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 10, 20, 255, 0, 0, 255, 0, 0, 100, 200, 0),
    // Sound.
    ROW(StartSoundEngine, Lifecycle),
    VOID_ROW(StopSoundEngine, Lifecycle),
    VOID_ROW(UpdateSounds, None),
    VOID_ROW(SetGlobalVolume, None, 1),
    VOID_ROW(PauseAllSounds, None, 0),
    VOID_ROW(StopAllSounds, None),
    VOID_ROW(SetListenerPosition, None, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0),
    ROW(Play2DSound, None, "no-such.wav", 0, 0, 1, 0, 0),
    ROW(Play3DSound, None, "no-such.wav", 0, 0, 0, 0, 0, 1, 0, 0),
    VOID_ROW(DeleteSound, None, "no-such.wav"),
    VOID_ROW(DeleteAllSoundSources, None),
    VOID_ROW(ReleaseSound, SoundH, a.sound),
    VOID_ROW(StopSound, SoundH, a.sound),
    VOID_ROW(PauseSound, SoundH, a.sound, 1),
    ROW(SoundIsFinished, SoundH, a.sound),
    ROW(GetPlayLength, SoundH, a.sound),
    ROW(GetPlayPosition, SoundH, a.sound),
    ROW(SetPlayPosition, SoundH, a.sound, 10),
    ROW(SetPlaybackSpeed, SoundH, a.sound, 1),
    VOID_ROW(SetSoundVolume, SoundH, a.sound, 1),
    VOID_ROW(SetMinDistance, SoundH, a.sound, 1),
    VOID_ROW(SetSoundPosition, SoundH, a.sound, 1, 2, 3),
    VOID_ROW(SetSoundPositionVector, SoundH, a.sound, a.v[0]),
    // Textures and 2D images.
    ROW(LoadTexture, Engine, "no-such.bmp"),
    VOID_ROW(DeleteTexture, TextureH | Engine, a.texture),
    VOID_ROW(CreateNormalMapTexture, TextureH | Engine, a.texture, 1),
    VOID_ROW(SetTextureColorkey, TextureH | Engine, a.texture),
    VOID_ROW(DrawImage, TextureH | Engine, a.texture, 0, 0),
    VOID_ROW(DrawImagePart, TextureH | Engine, a.texture, 0, 0, 0, 0, 4, 4, 1),
    // Fonts and 2D text.
    ROW(LoadBitmapFont, Engine, "no-such.bmp"),
    VOID_ROW(Draw2DText, FontH | Engine, a.font, L"hostile", 0, 0, 100, 20),
    // Extensions.
    Row{"GetLastError", None, [](Args&) { return GetLastError() != nullptr; }},
    ROW(CreateAnimatedObject, MeshH | Engine, a.mesh),
    ROW(CreateTerrainObject, Engine, "no-such.bmp", 1, 1, 1),
    VOID_ROW(SetObjectMaterialType, AnyNode | Engine, a.node, VX_MATERIAL_TRANSPARENT_ADD_COLOR),
    VOID_ROW(SetObjectScale, AnyNode | Engine, a.node, 2, 2, 2),
    VOID_ROW(ObjectScaleVector, AnyNode | Engine, a.node, &a.v[0]),
    VOID_ROW(SetCameraTarget, CameraNode | Engine, a.camera, 1, 2, 3),
    VOID_ROW(SetActiveCamera, CameraNode | Engine, a.camera),
    ROW(GetTime, Engine),
    ROW(KeyDown, None, VX_KEY_A),
    ROW(SaveScreenShot, Engine, vxtest::tempPath("hostile.png").c_str()),
    Row{"GetErrorText", None, [](Args&) { return GetErrorText() != nullptr; }},
    VOID_ROW(ClearErrorText, None),
    VOID_ROW(MoveObject, AnyNode | Engine, a.node, 0, 0, 1),
    VOID_ROW(TurnObject, AnyNode | Engine, a.node, 0, 45, 0),
    VOID_ROW(PointObject, AnyNode | Engine, a.node, 1, 2, 3),
    VOID_ROW(SetObjectParent, AnyNode | Engine, a.node, a.node, 1),
    ROW(ObjectsOverlap, AnyNode | Engine, a.node, a.node),
    ROW(ObjectDistance, AnyNode | Engine, a.node, a.node),
    ROW(AddCollisionResponse, AnyNode | SelectorH | Engine, a.node, a.selector, 1, 1, 1, 10, 0),
    ROW(ObjectOnGround, AnyNode | Engine, a.node),
    VOID_ROW(JumpObject, AnyNode | Engine, a.node, 10),
    ROW(PickObject, SelectorH | Engine, 0.5f, 0.5f, a.selector, &a.v[0]),
    ROW(CreateBillboard, Engine, 1, 1),
    ROW(CreateTextLabel, AnyNode | FontH | Engine, a.node, a.font, L"hostile", 255, 255, 255),
    VOID_ROW(ObjectForwardVector, AnyNode | Engine, a.node, &a.v[0]),
    VOID_ROW(SetObjectPickable, AnyNode | Engine, a.node, 0),
    ROW(WindowWidth, Engine),
    ROW(WindowHeight, Engine),
    VOID_ROW(Draw2DTextColor, FontH | Engine, a.font, L"hostile", 0, 0, 100, 20, 255, 0, 0),
    ROW(TextWidth, FontH | Engine, a.font, L"hostile"),
    ROW(TextHeight, FontH | Engine, a.font, L"hostile"),
    ROW(TextureWidth, TextureH | Engine, a.texture),
    ROW(TextureHeight, TextureH | Engine, a.texture),
    VOID_ROW(DrawImageEx, TextureH | Engine, a.texture, 10, 10, 2.0f, 45.0f, 255, 255, 255, 128),
    ROW(MouseX, Engine),
    ROW(MouseY, Engine),
    ROW(MouseDown, Engine, VX_BUTTON_LEFT),
    ROW(JoystickCount, Engine),
    ROW(JoystickAxis, Engine, 0, 0),
    ROW(JoystickButtonDown, Engine, 0, 0),
    ROW(ProjectToScreen, Engine, 0, 0, 10, &a.hitX, &a.hitY),
    ROW(GetFrameTime, Engine),
    // Extensions: scene, world and sound.
    VOID_ROW(SetObjectColor, AnyNode | Engine, a.node, 255, 0, 0),
    ROW(CreatePivot, AnyNode | Engine, a.node),
    VOID_ROW(SetWorldPaused, Engine, 0),
    ROW(WorldPaused, Engine),
    VOID_ROW(RemoveCollisionResponse, AnyNode | Engine, a.node),
    VOID_ROW(SetCameraInput, CameraNode | Engine, a.camera, 1),
    ROW(CreateMetaSelector, Engine),
    ROW(AddToMetaSelector, SelectorH | Engine, a.selector, a.selector),
    ROW(TerrainHeight, TerrainNode | Engine, a.terrain, 1, 1),
    VOID_ROW(AttachListenerToCamera, CameraNode | Engine, a.camera),
    VOID_ROW(SetRandomSeed, Engine, 7),
};

std::string tone() {
    static const std::string path = [] {
        std::string p = vxtest::tempPath("hostile.wav");
        vxsoundtest::Tone t;
        t.seconds = 0.5;
        vxsoundtest::writeTone(p, SF_FORMAT_WAV | SF_FORMAT_PCM_16, t);
        return p;
    }();
    return path;
}

// Live handles of every kind, to fill the arguments a round does not spoil.
struct World {
    Args args{};
    EmitterHandle emitter = nullptr;

    World() {
        vxtest::startEngine();
        if (!vx::context.SoundEngine) vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
        args.node = CreateCube(10);
        args.camera = CreateCamera(0, 0, -50, 0, 0, 0);
        args.light = CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 10);
        args.particles = CreateParticle(0, nullptr, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1);
        args.animated = scenetest::animatedModel("sydney.md2");
        args.terrain = CreateTerrainObject(vxtest::media("terrain-heightmap.bmp").c_str(), 1, 1, 1);
        args.mesh = LoadMesh(vxtest::media("faerie.md2").c_str());
        args.texture = LoadTexture(vxtest::media("particle.bmp").c_str());
        args.font = LoadBitmapFont(vxtest::media("Arial.bmp").c_str());
        args.selector = CreateBoxCollision(args.node);
        args.sound = Play2DSound(tone().c_str(), 1, 1, 1, 0, 0);
        emitter = SetParticleEmitter(args.particles, -1, -1, -1, 1, 1, 1, 0, 0, 0, 10, 20, 255, 0, 0, 255, 0, 0, 100,
                                     200, 0);
    }
    ~World() {
        if (vx::handles.kindOf(args.sound) == vx::Kind::Sound) ReleaseSound(args.sound);
    }
    bool complete() const {
        const Args& a = args;
        return a.node && a.camera && a.light && a.particles && a.animated && a.terrain && a.mesh && a.texture &&
               a.font && a.selector && a.sound && emitter;
    }
};

// Calls every row that takes one of the spoiled kinds with the bad value in
// those places; each must be refused under its own name.
void expectRefused(const char* round, const Args& good, unsigned spoiled, void* bad) {
    int called = 0;
    for (const Row& row : rows) {
        if (!(row.takes & spoiled) || (row.takes & Lifecycle)) continue;
        Args a = good;
        a.set(spoiled, bad);
        a.fillAddresses();
        const bool isEmpty = row.call(a);
        ++called;
        EXPECT_TRUE(isEmpty) << row.name << " gave a result for " << round;
        EXPECT_TRUE(a.addressesUntouched()) << row.name << " wrote through an address for " << round;
        const std::string said = GetErrorText();
        EXPECT_EQ(said.rfind(std::string(row.name) + ": ", 0), 0u)
            << row.name << " said nothing for " << round << "; last: " << said;
    }
    EXPECT_GT(called, 0) << round;
}

class Hostile : public ::testing::Test {
protected:
    void SetUp() override { vxtest::startEngine(); }
    void TearDown() override {
        if (vx::engineStarted()) DeleteAllObjects();
    }
};

}  // namespace

// Every function of the header has its row, so a new function cannot be left out.
TEST(HostileTable, CoversTheWholeInterface) {
    std::set<std::string> declared, listed;
    std::ifstream in(VX_INTERFACE_LIST);
    for (std::string name, version; in >> name >> version;) declared.insert(name);
    for (const Row& row : rows) EXPECT_TRUE(listed.insert(row.name).second) << "two rows for " << row.name;
    EXPECT_FALSE(declared.empty());
    EXPECT_EQ(declared, listed);
}

TEST_F(Hostile, MadeUpValuesAreRefused) {
    World world;
    ASSERT_TRUE(world.complete());
    auto* inside = reinterpret_cast<char*>(vx::node(world.args.node)) + 8;
    const std::pair<const char*, std::uintptr_t> values[] = {
        {"1", 1}, {"0x10", 0x10}, {"an address inside a live cube", reinterpret_cast<std::uintptr_t>(inside)}};
    const unsigned everyKind = kNodeKinds | MeshH | TextureH | FontH | SelectorH | SoundH;
    for (const auto& [what, value] : values) expectRefused(what, world.args, everyKind, reinterpret_cast<void*>(value));
    // One to seven bytes past a live object of each kind: never its handle,
    // whatever kind is wanted.
    const Args& a = world.args;
    for (void* live : std::vector<void*>{a.node, a.camera, a.mesh, a.texture, a.font, a.selector, a.sound})
        for (int offset = 1; offset < 8; ++offset) {
            const std::string what = "a live handle + " + std::to_string(offset);
            expectRefused(what.c_str(), a, everyKind, static_cast<char*>(live) + offset);
        }
}

TEST_F(Hostile, HandlesOfAnotherKindAreRefused) {
    World world;
    ASSERT_TRUE(world.complete());
    const Args& a = world.args;
    struct Case {
        const char* what;
        unsigned kinds;
        void* value;
    };
    const Case cases[] = {
        {"a texture for a node", kNodeKinds, a.texture},
        {"an emitter for a node", kNodeKinds, world.emitter},
        {"a sound for a node", kNodeKinds, a.sound},
        {"a cube for a camera, light, particle system, animated mesh or terrain",
         CameraNode | LightNode | ParticleNode | AnimatedNode | TerrainNode, a.node},
        {"a camera for an animated mesh", AnimatedNode, a.camera},
        {"a cube for a mesh", MeshH, a.node},
        {"a mesh for a texture", TextureH, a.mesh},
        {"a texture for a font", FontH, a.texture},
        {"a font for a texture", TextureH, a.font},
        {"a node for a selector", SelectorH, a.node},
        {"a selector for a node", kNodeKinds, a.selector},
        {"a node for a sound", SoundH, a.node},
        {"a mesh for a sound", SoundH, a.mesh},
    };
    for (const Case& c : cases) expectRefused(c.what, a, c.kinds, c.value);
}

// Handles ended by the functions that end them.
TEST_F(Hostile, DeadHandlesAreRefused) {
    World world;
    ASSERT_TRUE(world.complete());
    Args& a = world.args;

    NodeHandle deleted = CreateCube(3);
    ObjectDelete(deleted);
    ObjectDelete(deleted);  // a second delete is refused too
    NodeHandle parent = CreateCube(3);
    NodeHandle child = CreateLight(parent, 0, 0, 0, 1, 1, 1, 5);
    ObjectDelete(parent);
    NodeHandle deadCamera = CreateCamera(0, 0, 0, 0, 0, 1);
    ObjectDelete(deadCamera);
    EmitterHandle replaced = SetParticleEmitter(a.particles, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0);
    SetParticleEmitter(a.particles, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0);

    MeshHandle mesh = LoadMesh(vxtest::media("sydney.md2").c_str());
    ASSERT_NE(mesh, a.mesh);
    DeleteMesh(mesh);
    TextureHandle texture = LoadTexture(vxtest::media("faerie2.bmp").c_str());
    DeleteTexture(texture);
    NodeHandle boxed = CreateCube(3);
    SelectorHandle selector = CreateBoxCollision(boxed);
    ObjectDelete(boxed);
    SoundHandle sound = Play2DSound(tone().c_str(), 1, 1, 1, 0, 0);
    ReleaseSound(sound);
    ReleaseSound(sound);  // a second release is refused

    expectRefused("a deleted cube", a, kNodeKinds, deleted);
    expectRefused("a child of a deleted node", a, kNodeKinds, child);
    expectRefused("a deleted camera", a, CameraNode, deadCamera);
    expectRefused("a replaced emitter", a, kNodeKinds | MeshH | TextureH | SelectorH | SoundH, replaced);
    expectRefused("a deleted mesh", a, MeshH, mesh);
    expectRefused("a deleted texture", a, TextureH, texture);
    expectRefused("the selector of a deleted node", a, SelectorH, selector);
    expectRefused("a released sound", a, SoundH, sound);
}

TEST_F(Hostile, EverythingDeleteAllObjectsRemovesIsDead) {
    World world;
    ASSERT_TRUE(world.complete());
    const Args before = world.args;
    DeleteAllObjects();
    // The mesh, texture, font and sound live on; the nodes and the selector do not.
    Args a = before;
    for (NodeHandle* n : {&a.node, &a.camera, &a.light, &a.particles, &a.animated, &a.terrain})
        EXPECT_EQ(vx::handles.kindOf(*n), vx::Kind::None);
    expectRefused("a cube after DeleteAllObjects", a, kNodeKinds, before.node);
    expectRefused("a camera after DeleteAllObjects", a, CameraNode, before.camera);
    expectRefused("a light after DeleteAllObjects", a, LightNode, before.light);
    expectRefused("a particle system after DeleteAllObjects", a, ParticleNode, before.particles);
    expectRefused("an animated mesh after DeleteAllObjects", a, AnimatedNode, before.animated);
    expectRefused("a terrain after DeleteAllObjects", a, TerrainNode, before.terrain);
    expectRefused("a selector after DeleteAllObjects", a, SelectorH, before.selector);
    expectRefused("an emitter after DeleteAllObjects", a, kNodeKinds, world.emitter);
    EXPECT_EQ(vx::handles.kindOf(before.mesh), vx::Kind::Mesh);
    EXPECT_EQ(vx::handles.kindOf(before.texture), vx::Kind::Texture);
    EXPECT_EQ(vx::handles.kindOf(before.sound), vx::Kind::Sound);
}

// Every engine-side handle ends with StopEngine: refused while the engine is
// stopped, and still refused once a new engine runs.
TEST_F(Hostile, HandlesFromBeforeStopEngineAreDead) {
    World world;
    ASSERT_TRUE(world.complete());
    Args stale = world.args;
    const EmitterHandle emitter = world.emitter;
    StopEngine();
    for (const Row& row : rows) {
        if (!(row.takes & Engine)) continue;
        Args a = stale;
        a.fillAddresses();
        EXPECT_TRUE(row.call(a)) << row.name << " gave a result with the engine stopped";
        EXPECT_TRUE(a.addressesUntouched()) << row.name;
        EXPECT_EQ(std::string(GetErrorText()).rfind(std::string(row.name) + ": ", 0), 0u) << row.name;
    }
    ASSERT_EQ(StartEngine(640, 480, 32, 0, 0, 0, 0), 1);
    // Nothing has been handed out since the new start, so no live handle can
    // share an old value.
    for (void* h : std::vector<void*>{stale.node, stale.camera, stale.light, stale.particles, stale.animated,
                                      stale.terrain, stale.mesh, stale.texture, stale.font, stale.selector, emitter})
        EXPECT_EQ(vx::handles.kindOf(h), vx::Kind::None);
    stale.sound = nullptr;  // sounds do not end with the engine
    const unsigned engineKinds = kNodeKinds | MeshH | TextureH | FontH | SelectorH;
    for (const Row& row : rows) {
        if (!(row.takes & engineKinds) || (row.takes & Lifecycle)) continue;
        Args a = stale;
        a.fillAddresses();
        EXPECT_TRUE(row.call(a)) << row.name << " gave a result for a handle from before StopEngine";
        EXPECT_TRUE(a.addressesUntouched()) << row.name;
        EXPECT_EQ(std::string(GetErrorText()).rfind(std::string(row.name) + ": ", 0), 0u) << row.name;
    }
}

TEST_F(Hostile, SoundHandlesEndOnlyWithReleaseSound) {
    World world;
    ASSERT_TRUE(world.complete());
    SoundHandle kept = world.args.sound;
    StopSoundEngine();
    EXPECT_EQ(SoundIsFinished(kept), 1);  // finished with its engine, still live
    EXPECT_EQ(GetPlayLength(kept), 0u);   // the other functions need a sound engine
    vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
    ReleaseSound(kept);
    expectRefused("a released sound after a new sound engine", world.args, SoundH, kept);
}

// A sound outlives its sound engine until ReleaseSound: taken while the
// sound engine is stopped, it ends the handle and says nothing.
TEST_F(Hostile, ReleaseSoundTakesASoundWhileTheSoundEngineIsStopped) {
    World world;
    ASSERT_TRUE(world.complete());
    SoundHandle kept = world.args.sound;
    StopSoundEngine();
    ClearErrorText();
    ReleaseSound(kept);
    EXPECT_STREQ(GetErrorText(), "");
    EXPECT_EQ(vx::handles.kindOf(kept), vx::Kind::None);
    EXPECT_EQ(SoundIsFinished(kept), 0);  // refused now: no longer live
    EXPECT_NE(std::string(GetErrorText()).find("is not a live sound"), std::string::npos) << GetErrorText();
}

// ---- Addresses the heap would hand out again ---------------------------------------
//
// The heap gives a freed block to the next object of its size, so without a
// hold the stale handle of an object just deleted would be the handle of the
// next one made. Each pattern below deletes and makes as games do and leaves
// stale handles (never more than the quarantine holds of a kind) and live
// ones: no stale handle is a live one, every stale handle is refused under
// the function's name, and every live one still works.

namespace {

// One kind of handle: how a game makes and ends one, and a call that uses it
// (true when the call went through without a word).
struct Subject {
    const char* name;
    const char* function;  // the call use() makes, that refuses a stale handle
    void* (*make)();
    void (*end)(void*);
    bool (*use)(void*);
};

bool quiet() { return GetErrorText()[0] == '\0'; }

// The cube each selector was made for, which ends it.
std::map<void*, NodeHandle>& boxedBy() {
    static std::map<void*, NodeHandle> made;
    return made;
}

// A file of its own for each mesh or texture made, so that none comes from
// the cache of one made before.
std::string smallMesh() {
    static int made = 0;
    const std::string p = vxtest::tempPath("reuse-" + std::to_string(made++) + ".obj");
    std::ofstream(p) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    return p;
}
std::string smallImage() {
    static int made = 0;
    const std::string p = vxtest::tempPath("reuse-" + std::to_string(made++) + ".bmp");
    vxtest::writeBmp(p, 4, 4, [](int, int) { return vxtest::Rgb{10, 20, 30}; });
    return p;
}

const Subject subjects[] = {
    {"cube", "SetObjectPosition", [] { return static_cast<void*>(CreateCube(1)); },
     [](void* h) { ObjectDelete(static_cast<NodeHandle>(h)); },
     [](void* h) {
         ClearErrorText();
         SetObjectPosition(static_cast<NodeHandle>(h), 9, 9, 9);
         return quiet();
     }},
    {"light", "SetLightRadius", [] { return static_cast<void*>(CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 10)); },
     [](void* h) { ObjectDelete(static_cast<NodeHandle>(h)); },
     [](void* h) {
         ClearErrorText();
         SetLightRadius(static_cast<NodeHandle>(h), 99);
         return quiet();
     }},
    {"mesh", "CreateAnimatedObject", [] { return static_cast<void*>(LoadMesh(smallMesh().c_str())); },
     [](void* h) { DeleteMesh(static_cast<MeshHandle>(h)); },
     [](void* h) {
         ClearErrorText();
         NodeHandle made = CreateAnimatedObject(static_cast<MeshHandle>(h));
         if (made) ObjectDelete(made);
         return made && quiet();
     }},
    {"texture", "DrawImage", [] { return static_cast<void*>(LoadTexture(smallImage().c_str())); },
     [](void* h) { DeleteTexture(static_cast<TextureHandle>(h)); },
     [](void* h) {
         ClearErrorText();
         DrawImage(static_cast<TextureHandle>(h), 0, 0);
         return quiet();
     }},
    {"selector", "RaycastSimpleVector",
     [] {
         NodeHandle cube = CreateCube(1);
         void* selector = CreateBoxCollision(cube);
         boxedBy()[selector] = cube;
         return selector;
     },
     [](void* h) {
         ObjectDelete(boxedBy()[h]);  // a selector made for a node ends with it
         boxedBy().erase(h);
     },
     [](void* h) {
         const Vec3 from{0, 5, 0}, to{0, -5, 0};
         Vec3 hit{};
         NodeHandle node = nullptr;
         ClearErrorText();
         return RaycastSimpleVector(&from, &to, static_cast<SelectorHandle>(h), &hit, &node) == 1 && quiet();
     }},
    {"sound", "GetPlayLength", [] { return static_cast<void*>(Play2DSound(tone().c_str(), 0, 0, 1, 2, 0)); },
     [](void* h) {
         // Stopped, released, and given back by the engine's next update.
         StopSound(static_cast<SoundHandle>(h));
         ReleaseSound(static_cast<SoundHandle>(h));
         UpdateSounds();
     },
     [](void* h) {
         ClearErrorText();
         return GetPlayLength(static_cast<SoundHandle>(h)) > 0 && quiet();
     }},
};

// Every stale handle refused with its reason, no stale handle live, every live handle working.
void expectStaleDead(const Subject& s, const char* pattern, const std::vector<void*>& stale,
                     const std::vector<void*>& live) {
    ASSERT_LE(stale.size(), vx::kQuarantined);
    const std::set<void*> liveSet(live.begin(), live.end());
    int reused = 0, spoken = 0;
    for (void* h : stale) {
        if (liveSet.count(h)) ++reused;
        ASSERT_FALSE(s.use(h)) << s.name << ", " << pattern << ": a stale handle worked";
        const std::string said = GetErrorText();
        if (said.rfind(std::string(s.function) + ": ", 0) == 0 && said.find("is not a live") != std::string::npos)
            ++spoken;
    }
    EXPECT_EQ(reused, 0) << s.name << ", " << pattern << ": stale handles that are live objects again";
    EXPECT_EQ(spoken, static_cast<int>(stale.size())) << s.name << ", " << pattern << ": refusals said as such";
    for (void* h : live) ASSERT_TRUE(s.use(h)) << s.name << ", " << pattern << ": a live handle was refused";
}

}  // namespace

// Held blocks are not freed, so AddressSanitizer would not see a read of a
// dead object through them: they are poisoned while held instead.
TEST_F(Hostile, HeldBlocksAreSeenByAddressSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only an AddressSanitizer build (make test-asan) poisons memory";
#else
    if (!vx::context.SoundEngine) vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
    for (const Subject& s : subjects) {
        void* h = s.make();
        ASSERT_TRUE(h) << s.name;
        EXPECT_FALSE(__asan_address_is_poisoned(h)) << s.name << ": live";
        s.end(h);
        EXPECT_TRUE(__asan_address_is_poisoned(h)) << s.name << ": held after its end";
    }
#endif
}

// The hold's bound: a deleted node's block goes back to the heap when the
// 1024th younger block of its kind comes, not before. Told by the bytes held:
// with the nodes' queue full of cubes, a light's block coming in (and the
// oldest cube's going) changes them by the difference of their sizes, and
// back again when the light's block goes.
TEST_F(Hostile, AHeldBlockGoesBackAfterTheBoundOfYoungerOnes) {
    for (int i = 0; i < 1024; ++i) ObjectDelete(CreateCube(1));
    const std::size_t full = vx::quarantineStats().bytes;
    ObjectDelete(CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 10));
    const std::size_t withLight = vx::quarantineStats().bytes;
    ASSERT_NE(withLight, full) << "a light's block and a cube's are of one size: this cannot tell";
    int younger = 0;
    while (vx::quarantineStats().bytes == withLight && younger < 5000) {
        ObjectDelete(CreateCube(1));
        ++younger;
    }
    EXPECT_EQ(younger, 1024) << "younger cubes' blocks until the light's went back";
    EXPECT_EQ(vx::quarantineStats().bytes, full);
}

TEST_F(Hostile, StaleHandlesStayDeadWhileTheirAddressesWouldBeReused) {
    if (!vx::context.SoundEngine) vx::context.SoundEngine = vxsound::createLoopbackEngine(0);
    for (const Subject& s : subjects) {
        // One at a time: the next enemy made as soon as the last one is gone.
        {
            std::vector<void*> stale, live;
            void* current = s.make();
            for (int i = 0; i < 500; ++i) {
                ASSERT_TRUE(current) << s.name;
                s.end(current);
                stale.push_back(current);
                current = s.make();
                if (i % 50 == 0) live.push_back(s.make());  // some stay
            }
            live.push_back(current);
            expectStaleDead(s, "one at a time", stale, live);
            for (void* h : live) s.end(h);
        }
        // Whole waves: a wave made, all of it ended, the next wave made.
        {
            std::vector<void*> stale, wave;
            for (int w = 0; w < 4; ++w) {
                for (void* h : wave) s.end(h);
                stale.insert(stale.end(), wave.begin(), wave.end());
                wave.clear();
                for (int i = 0; i < 150; ++i) wave.push_back(s.make());
                ASSERT_TRUE(wave.back()) << s.name;
            }
            expectStaleDead(s, "waves", stale, wave);
            for (void* h : wave) s.end(h);
        }
    }
}

// DeleteAllObjects and a new level: every node of the old level is dead, the
// new level's are not.
TEST_F(Hostile, NodesOfTheLastLevelStayDeadInTheNext) {
    const MeshHandle mesh = LoadMesh(smallMesh().c_str());
    ASSERT_TRUE(mesh);
    auto level = [mesh] {
        std::vector<void*> nodes;
        nodes.push_back(CreateOctreeObject(mesh));
        nodes.push_back(CreateCamera(0, 0, -10, 0, 0, 0));
        for (int i = 0; i < 100; ++i) {
            nodes.push_back(CreateCube(1));
            nodes.push_back(CreateSphere(1, 8));
            nodes.push_back(CreateLight(nullptr, 0, 0, 0, 1, 1, 1, 10));
        }
        return nodes;
    };
    std::vector<void*> stale = level();
    DeleteAllObjects();
    std::vector<void*> live = level();
    expectStaleDead(subjects[0], "DeleteAllObjects and a new level", stale, live);
}

// ---- Calls from another thread ------------------------------------------------------

namespace {

// The texts of the last failure work from any thread.
bool anyThread(const Row& row) {
    const std::string name = row.name;
    return name == "GetErrorText" || name == "ClearErrorText" || name == "GetLastError";
}

// Runs call on a thread of its own, and what it said there.
template <typename Call>
std::string onAnotherThread(Call call) {
    std::string said;
    std::thread([&] {
        call();
        said = GetErrorText();
    }).join();
    return said;
}

}  // namespace

// Every function but the error texts, called from another thread than the
// one that started the engines with live handles of every kind, does nothing,
// gives the empty value and says why under its own name.
TEST_F(Hostile, CallsFromAnotherThreadAreRefused) {
    World world;
    ASSERT_TRUE(world.complete());
    SoundHandle sound = world.args.sound;
    ASSERT_TRUE(sound);
    SetObjectPosition(world.args.node, 1, 2, 3);
    const std::string expected = ": called from another thread than StartEngine's";
    int called = 0;
    for (const Row& row : rows) {
        if (anyThread(row)) continue;
        Args a = world.args;
        a.fillAddresses();
        bool isEmpty = false;
        const std::string said = onAnotherThread([&] { isEmpty = row.call(a); });
        ++called;
        EXPECT_TRUE(isEmpty) << row.name << " gave a result on another thread";
        EXPECT_TRUE(a.addressesUntouched()) << row.name << " wrote through an address on another thread";
        EXPECT_EQ(said, row.name + expected);
    }
    EXPECT_GT(called, 150);
    // Nothing changed: every handle lives, the engines run, the cube is where it was.
    EXPECT_TRUE(vx::engineStarted());
    EXPECT_TRUE(vx::context.SoundEngine);
    for (void* h : std::vector<void*>{world.args.node, world.args.camera, world.args.light, world.args.particles,
                                      world.args.animated, world.args.terrain, world.args.mesh, world.args.texture,
                                      world.args.font, world.args.selector, world.args.sound})
        EXPECT_NE(vx::handles.kindOf(h), vx::Kind::None) << h;
    EXPECT_EQ(ObjectPositionX(world.args.node), 1.0f);
    EXPECT_EQ(GetPlayLength(sound), 500u);
    // With the engine stopped and the sound engine still running, the library
    // is still the first thread's; once both are stopped it is no thread's:
    // another thread's call is taken (and finds the engines stopped).
    ReleaseSound(sound);
    StopEngine();
    EXPECT_EQ(onAnotherThread([] { SetGlobalVolume(0.5f); }), "SetGlobalVolume" + expected);
    StopSoundEngine();
    EXPECT_EQ(onAnotherThread([] {
                  ClearErrorText();
                  KeyEventAvailable();
              }),
              "");
}
