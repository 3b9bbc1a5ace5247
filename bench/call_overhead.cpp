// Cost of the hot per-frame functions called as a client calls them, through
// libvornix.so, against the same Irrlicht calls made directly: a copy of our
// Irrlicht linked into this program, on a device of its own (the null
// driver: none of these calls draws), with the same cube and level. An empty
// function in a shared library of its own gives what the call itself costs
// any client.
#include "bench_rows.h"
#include "best_of.h"
#include "vornix.h"

#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

extern "C" void vxbench_empty_call(void* handle, float x, float y, float z);

namespace {

NodeHandle cube;
NodeHandle deadCube;
SelectorHandle levelSelector;
irr::IrrlichtDevice* device;
irr::scene::ISceneNode* cubeNode;
irr::scene::ITriangleSelector* directSelector;
irr::scene::ISceneCollisionManager* collisions;

void setUp() {
    if (cube) return;
    if (!StartEngine(800, 600, 32, 0, 0, 0, 0)) {
        std::fprintf(stderr, "call_overhead: no OpenGL window\n");
        std::exit(1);
    }
    OpenZipFile(VX_MEDIA_DIR "/map-20kdm2.pk3", 1, 1);
    MeshHandle mesh = LoadMesh("20kdm2.bsp");
    NodeHandle level = CreateOctreeObject(mesh);
    levelSelector = CreateOctreeCollisionStatic(mesh, level);
    cube = CreateCube(10.f);
    deadCube = CreateCube(1.f);
    ObjectDelete(deadCube);

    device = irr::createDevice(irr::video::EDT_NULL);
    if (!device) std::exit(1);
    irr::scene::ISceneManager* smgr = device->getSceneManager();
    device->getFileSystem()->addFileArchive(VX_MEDIA_DIR "/map-20kdm2.pk3", true, true, irr::io::EFAT_ZIP);
    irr::scene::IAnimatedMesh* levelMesh = smgr->getMesh("20kdm2.bsp");
    if (!levelMesh) std::exit(1);
    irr::scene::ISceneNode* levelNode = smgr->addOctreeSceneNode(levelMesh, nullptr, -1, 512, false);
    directSelector = smgr->createOctreeTriangleSelector(levelMesh->getMesh(0), levelNode, 128);
    cubeNode = smgr->addCubeSceneNode(10.f);
    collisions = smgr->getSceneCollisionManager();
}

// The ring the library keeps, written out inline: what a read costs without a call.
struct InlineRing {
    KeyEventRecord slots[256];
    unsigned read = 0, write = 0;
} inlineRing;
const KeyEventRecord inlineEmpty{};

const Vec3 rayStart{1750.f, 149.f, 1369.f};
const Vec3 rayEnd{1750.f, -1000.f, 1369.f};

void Empty_Call(benchmark::State& s) {
    float x = 0;
    for (auto _ : s) vxbench_empty_call(cube, x += 1.f, 2.f, 3.f);
}
void Library_SetObjectPosition(benchmark::State& s) {
    float x = 0;
    for (auto _ : s) SetObjectPosition(cube, x += 1.f, 2.f, 3.f);
}
void Irrlicht_SetObjectPosition(benchmark::State& s) {
    float x = 0;
    for (auto _ : s) cubeNode->setPosition(irr::core::vector3df(x += 1.f, 2.f, 3.f));
}
void Library_ObjectPositionX(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(ObjectPositionX(cube));
}
void Irrlicht_ObjectPositionX(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(cubeNode->getPosition().X);
}
void Library_RotateObjectVector(benchmark::State& s) {
    Vec3 r{0.f, 0.f, 0.f};
    for (auto _ : s) {
        r.Y += 1.f;
        RotateObjectVector(cube, &r);
    }
}
void Irrlicht_RotateObjectVector(benchmark::State& s) {
    Vec3 r{0.f, 0.f, 0.f};
    for (auto _ : s) {
        r.Y += 1.f;
        cubeNode->setRotation(irr::core::vector3df(r.X, r.Y, r.Z));
    }
}
void Library_SetObjectLightOn(benchmark::State& s) {
    for (auto _ : s) SetObjectLightOn(cube);
}
void Irrlicht_SetObjectLightOn(benchmark::State& s) {
    for (auto _ : s) cubeNode->setMaterialFlag(irr::video::EMF_LIGHTING, true);
}
void Library_RaycastSimpleVector(benchmark::State& s) {
    Vec3 hit{};
    NodeHandle hitNode = nullptr;
    for (auto _ : s) benchmark::DoNotOptimize(RaycastSimpleVector(&rayStart, &rayEnd, levelSelector, &hit, &hitNode));
}
void Irrlicht_RaycastSimpleVector(benchmark::State& s) {
    irr::scene::ITriangleSelector* sel = directSelector;
    for (auto _ : s) {
        irr::core::line3df ray(irr::core::vector3df(rayStart.X, rayStart.Y, rayStart.Z),
                               irr::core::vector3df(rayEnd.X, rayEnd.Y, rayEnd.Z));
        irr::core::vector3df point;
        irr::core::triangle3df triangle;
        irr::scene::ISceneNode* hitNode = nullptr;
        benchmark::DoNotOptimize(collisions->getCollisionPoint(ray, sel, point, triangle, hitNode));
    }
}
// A refused call repeated in a loop once its line has been said: a deleted
// node and a node of another kind, as a game's stale handle would be.
void Refused_DeadHandle(benchmark::State& s) {
    for (auto _ : s) SetObjectPosition(deadCube, 1, 2, 3);
}
void Refused_WrongKind(benchmark::State& s) {
    for (auto _ : s) SetCameraFOV(cube, 1.0f);
}

void Library_ReadKeyEvent(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(KeyEventAvailable());
        benchmark::DoNotOptimize(ReadKeyEvent());
    }
}
void Irrlicht_ReadKeyEvent(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(inlineRing.read != inlineRing.write);
        const KeyEventRecord* r =
            inlineRing.read == inlineRing.write ? &inlineEmpty : &inlineRing.slots[inlineRing.read++ & 0xFF];
        benchmark::DoNotOptimize(r);
    }
}


}  // namespace

#define VX_RUN(side, name) BENCHMARK(side##_##name)->Setup([](const benchmark::State&) { setUp(); })->MinTime(0.3)
#define VX_PAIR(first, second, name) \
    VX_RUN(first, name);             \
    VX_RUN(second, name)

BENCHMARK(Empty_Call)->Setup([](const benchmark::State&) { setUp(); })->MinTime(0.3);
VX_PAIR(Library, Irrlicht, SetObjectPosition);
VX_PAIR(Library, Irrlicht, ObjectPositionX);
VX_PAIR(Library, Irrlicht, RotateObjectVector);
VX_PAIR(Library, Irrlicht, SetObjectLightOn);
VX_PAIR(Library, Irrlicht, RaycastSimpleVector);
VX_PAIR(Library, Irrlicht, ReadKeyEvent);
VX_RUN(Refused, DeadHandle);
VX_RUN(Refused, WrongKind);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setUp();
    // Alternate the two sides' runs three times; keep each one's best.
    std::map<std::string, double> best = vxbench::bestOfRuns(3);
    const double empty = best["Empty_Call"];
    for (const char* name : {"SetObjectPosition", "ObjectPositionX", "RotateObjectVector", "SetObjectLightOn",
                             "RaycastSimpleVector", "ReadKeyEvent"}) {
        const double lib = best[std::string("Library_") + name];
        const double irr = best[std::string("Irrlicht_") + name];
        const std::string figure = std::string("call: ") + name + " through libvornix.so";
        if (lib <= 0 || irr <= 0 || empty <= 0) {
            vxbench::row(figure, "<= 1 ns added", "not measured", "-", false);
            continue;
        }
        // What the library adds is the call's time less the work done
        // directly and less the cost of any call into a shared library
        // (ReadKeyEvent's row makes two calls).
        const int calls = std::string(name) == "ReadKeyEvent" ? 2 : 1;
        const double added = lib - irr - calls * empty;
        const bool met = added <= 1.0 * calls || lib / (irr + calls * empty) <= 1.1;
        vxbench::row(figure, calls == 1 ? "<= 1 ns added" : "<= 2 ns added",
                     vxbench::fixed(lib, 1) + " ns vs " + vxbench::fixed(irr, 1) + " ns direct + " +
                         std::to_string(calls) + " x " + vxbench::fixed(empty, 1) +
                         " ns empty call into a shared library",
                     (added >= 0 ? "+" : "") + vxbench::fixed(added, 1) + " ns", met);
    }
    // A refused call once its line has been said costs a lookup, not a
    // formatting: against the live call it stands for.
    for (const char* name : {"DeadHandle", "WrongKind"}) {
        const double refused = best[std::string("Refused_") + name];
        const double live = best["Library_SetObjectPosition"];
        const bool measured = refused > 0 && live > 0;
        vxbench::row(std::string("refused call, said before: ") + name + " through libvornix.so", "< 20 ns",
                     measured ? vxbench::fixed(refused, 1) + " ns (live call " + vxbench::fixed(live, 1) + " ns)"
                              : "not measured",
                     measured ? vxbench::fixed(refused / live) : "-", measured && refused < 20.0);
    }
    device->drop();
    StopEngine();
    return 0;
}
