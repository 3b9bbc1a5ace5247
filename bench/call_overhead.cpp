// Cost of the hot per-frame functions against the same Irrlicht calls made
// directly and against the same functions with the guard the library had
// before live handles (the started flag and a non-zero handle), and heap
// allocations on the queue and placement paths and on refused calls.
#include "bench_rows.h"
#include "counting_new.h"
#include "handles.h"
#include "input.h"
#include "vornix.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

// Every heap allocation in the process is counted (library and Irrlicht
// included) by the replaced operator new of tests/support/counting_new.cpp.
using vxtest::allocationsSeen;

namespace {

NodeHandle cube;
NodeHandle camera;
NodeHandle deadCube;
NodeHandle level;
SelectorHandle levelSelector;
irr::scene::ISceneNode* cubeNode;
irr::scene::ISceneCollisionManager* collisions;

void setUp() {
    if (cube) return;
    if (!StartEngine(800, 600, 32, 0, 0, 0, 0)) {
        std::fprintf(stderr, "call_overhead: no OpenGL window\n");
        std::exit(1);
    }
    OpenZipFile(VX_MEDIA_DIR "/map-20kdm2.pk3", 1, 1);
    MeshHandle mesh = LoadMesh("20kdm2.bsp");
    level = CreateOctreeObject(mesh);
    levelSelector = CreateOctreeCollisionStatic(mesh, level);
    cube = CreateCube(10.f);
    cubeNode = vx::node(cube);
    camera = CreateCamera(0, 0, -50, 0, 0, 0);
    collisions = vx::context.SceneManager->getSceneCollisionManager();
}

// The ring the library keeps, written out inline: what a read costs without a call.
struct InlineRing {
    KeyEventRecord slots[256];
    unsigned read = 0, write = 0;
} inlineRing;
const KeyEventRecord inlineEmpty{};

const Vec3 rayStart{1750.f, 149.f, 1369.f};
const Vec3 rayEnd{1750.f, -1000.f, 1369.f};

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
    irr::scene::ITriangleSelector* sel = vx::selector(levelSelector);
    for (auto _ : s) {
        irr::core::line3df ray(vx::toIrr(rayStart), vx::toIrr(rayEnd));
        irr::core::vector3df point;
        irr::core::triangle3df triangle;
        irr::scene::ISceneNode* hitNode = nullptr;
        benchmark::DoNotOptimize(collisions->getCollisionPoint(ray, sel, point, triangle, hitNode));
    }
}
// The check itself, inlined into the loop as it is into every function: the
// registry lookup (and, for a camera, the node's kind) against the guard it
// replaced, the started flag and a non-zero handle (and the node's kind).
void Check_Live_Node(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(vx::live<vx::Node>("bench", cube));
}
void Check_Previous_Node(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(vx::engineStarted() && cube ? vx::node(cube) : nullptr);
}
// The registry lookup alone, without the thread rule's comparison that live<> makes first.
void Check_Unthreaded_Node(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(vx::handles.atHome(cube, vx::Kind::Node) ? vx::node(cube)
                                                                          : vx::liveAfterAll<vx::Node>("bench", cube));
}
void Check_Live_Camera(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(vx::live<vx::Camera>("bench", camera));
}
void Check_Previous_Camera(benchmark::State& s) {
    for (auto _ : s)
        benchmark::DoNotOptimize(vx::engineStarted() && camera && vx::Camera::fits(*vx::node(camera))
                                     ? vx::object<vx::Camera>(camera)
                                     : nullptr);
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

// Captures each run's time per iteration by name while the console shows them.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                const std::string name = r.benchmark_name();
                ns[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

long allocationsDuring(void (*work)()) {
    const long before = allocationsSeen.load();
    work();
    return allocationsSeen.load() - before;
}

}  // namespace

#define VX_RUN(side, name) BENCHMARK(side##_##name)->Setup([](const benchmark::State&) { setUp(); })->MinTime(0.3)
#define VX_PAIR(first, second, name) \
    VX_RUN(first, name);             \
    VX_RUN(second, name)

VX_PAIR(Library, Irrlicht, SetObjectPosition);
VX_PAIR(Library, Irrlicht, ObjectPositionX);
VX_PAIR(Library, Irrlicht, RotateObjectVector);
VX_PAIR(Library, Irrlicht, SetObjectLightOn);
VX_PAIR(Library, Irrlicht, RaycastSimpleVector);
VX_PAIR(Library, Irrlicht, ReadKeyEvent);
VX_PAIR(Check_Live, Check_Previous, Node);
VX_PAIR(Check_Live, Check_Previous, Camera);
VX_RUN(Check_Unthreaded, Node);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setUp();
    Collector collector;
    // Alternate the library and direct runs three times; keep each one's best.
    std::map<std::string, double> best;
    for (int round = 0; round < 3; ++round) {
        collector.ns.clear();
        benchmark::RunSpecifiedBenchmarks(&collector);
        for (const auto& [name, t] : collector.ns)
            if (!best.count(name) || t < best[name]) best[name] = t;
    }
    for (const char* name : {"SetObjectPosition", "ObjectPositionX", "RotateObjectVector", "SetObjectLightOn",
                             "RaycastSimpleVector", "ReadKeyEvent"}) {
        const double lib = best[std::string("Library_") + name];
        const double irr = best[std::string("Irrlicht_") + name];
        if (lib <= 0 || irr <= 0) continue;
        const double ratio = lib / irr;
        // Below a nanosecond both sides are a handful of instructions: a ratio of
        // such times says little, so a difference under 1 ns counts as met.
        const bool met = ratio <= 1.1 || (lib - irr) < 1.0;
        vxbench::row(std::string("call: ") + name, "<= 1.1x",
                     vxbench::fixed(lib, 1) + " ns vs " + vxbench::fixed(irr, 1) + " ns", vxbench::fixed(ratio), met);
    }
    // The live-handle check against the guard it replaced.
    for (const char* kind : {"Node", "Camera"}) {
        const double live = best[std::string("Check_Live_") + kind];
        const double before = best[std::string("Check_Previous_") + kind];
        if (live <= 0 || before <= 0) continue;
        const double added = live - before;
        vxbench::row(std::string("check: live<") + kind + ">, registry lookup vs previous guard", "<= 3 ns added",
                     vxbench::fixed(live, 2) + " ns vs " + vxbench::fixed(before, 2) + " ns",
                     (added >= 0 ? "+" : "") + vxbench::fixed(added, 2) + " ns", added <= 3.0);
    }

    // The thread rule: the comparison of the calling thread with the owner.
    {
        const double live = best["Check_Live_Node"];
        const double unthreaded = best["Check_Unthreaded_Node"];
        if (live > 0 && unthreaded > 0) {
            const double added = live - unthreaded;
            vxbench::row("check: the thread rule's comparison in live<Node>", "<= 1 ns added",
                         vxbench::fixed(live, 2) + " ns vs " + vxbench::fixed(unthreaded, 2) + " ns",
                         (added >= 0 ? "+" : "") + vxbench::fixed(added, 2) + " ns", added <= 1.0);
        }
    }

    // Heap allocations: 1000 events queued and read, 1000 placement calls.
    const long queueAllocs = allocationsDuring([] {
        irr::SEvent e{};
        e.EventType = irr::EET_KEY_INPUT_EVENT;
        e.KeyInput.Key = irr::KEY_KEY_A;
        vx::context.SceneManager->setActiveCamera(nullptr);
        for (int i = 0; i < 1000; ++i) {
            e.KeyInput.PressedDown = i & 1;
            vx::receiver().OnEvent(e);
            e.EventType = irr::EET_MOUSE_INPUT_EVENT;
            vx::receiver().OnEvent(e);
            e.EventType = irr::EET_KEY_INPUT_EVENT;
            while (KeyEventAvailable()) benchmark::DoNotOptimize(ReadKeyEvent());
            while (MouseEventAvailable()) benchmark::DoNotOptimize(ReadMouseEvent());
        }
    });
    vxbench::row("heap allocations: 1000 key+mouse events queued and read", "0", std::to_string(queueAllocs), "-",
                 queueAllocs == 0);
    const long placementAllocs = allocationsDuring([] {
        Vec3 v{1, 2, 3}, out{};
        for (int i = 0; i < 1000; ++i) {
            SetObjectPosition(cube, 1, 2, 3);
            XpositionObject(cube, 4);
            YrotateObject(cube, 5);
            SetObjectPositionVector(cube, &v);
            RotateObjectVector(cube, &v);
            ObjectPositionVector(cube, &out);
            ObjectAngleVector(cube, &out);
            benchmark::DoNotOptimize(ObjectPositionX(cube) + ObjectAngleY(cube));
        }
    });
    vxbench::row("heap allocations: 8000 placement calls", "0", std::to_string(placementAllocs), "-",
                 placementAllocs == 0);
    // Refused calls in a frame loop: the message is said once, formatted in
    // fixed buffers; nothing is allocated however often the mistake recurs.
    deadCube = CreateCube(1.f);
    ObjectDelete(deadCube);
    const long refusedAllocs = allocationsDuring([] {
        const NodeHandle dead = deadCube;
        Vec3 out{};
        for (int i = 0; i < 1000; ++i) {
            SetObjectPosition(dead, 1, 2, 3);
            ObjectPositionVector(dead, &out);
            SetObjectLightOn(dead);
            SetCameraFOV(cube, 1.0f);  // a cube where a camera is wanted
            RaycastSimpleVector(&rayStart, &rayEnd, nullptr, &out, nullptr);
            benchmark::DoNotOptimize(ObjectPositionX(dead) + GetObjectFrame(cube));
            benchmark::DoNotOptimize(GetErrorText());
        }
    });
    vxbench::row("heap allocations: 7000 refused calls (dead, wrong-kind and 0 handles)", "0",
                 std::to_string(refusedAllocs), "-", refusedAllocs == 0);
    StopEngine();
    return 0;
}
