// The live-handle check, inlined into a loop as it is into every function,
// against the guard it replaced (the started flag and a non-zero handle); and
// heap allocations on the queue and placement paths and on refused calls.
// Linked with the library's static archive, to reach the check itself and
// the event receiver; the calls as a client makes them are bench_calls'.
#include "bench_rows.h"
#include "best_of.h"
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

void setUp() {
    if (cube) return;
    if (!StartEngine(800, 600, 32, 0, 0, 0, 0)) {
        std::fprintf(stderr, "check_cost: no OpenGL window\n");
        std::exit(1);
    }
    cube = CreateCube(10.f);
    camera = CreateCamera(0, 0, -50, 0, 0, 0);
}

const Vec3 rayStart{1750.f, 149.f, 1369.f};
const Vec3 rayEnd{1750.f, -1000.f, 1369.f};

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

VX_PAIR(Check_Live, Check_Previous, Node);
VX_PAIR(Check_Live, Check_Previous, Camera);
VX_RUN(Check_Unthreaded, Node);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setUp();
    // Alternate the two sides' runs three times; keep each one's best.
    std::map<std::string, double> best = vxbench::bestOfRuns(3);
    // The live-handle check against the guard it replaced.
    for (const char* kind : {"Node", "Camera"}) {
        const double live = best[std::string("Check_Live_") + kind];
        const double before = best[std::string("Check_Previous_") + kind];
        const std::string figure = std::string("check: live<") + kind + ">, registry lookup vs previous guard";
        if (live <= 0 || before <= 0) {
            vxbench::row(figure, "<= 3 ns added", "not measured", "-", false);
            continue;
        }
        const double added = live - before;
        vxbench::row(figure, "<= 3 ns added",
                     vxbench::fixed(live, 2) + " ns vs " + vxbench::fixed(before, 2) + " ns",
                     (added >= 0 ? "+" : "") + vxbench::fixed(added, 2) + " ns", added <= 3.0);
    }

    // The thread rule: the comparison of the calling thread with the owner's.
    {
        const double live = best["Check_Live_Node"];
        const double unthreaded = best["Check_Unthreaded_Node"];
        const bool measured = live > 0 && unthreaded > 0;
        const double added = live - unthreaded;
        vxbench::row("check: the thread rule's comparison in live<Node>", "<= 1 ns added",
                     measured ? vxbench::fixed(live, 2) + " ns vs " + vxbench::fixed(unthreaded, 2) + " ns without"
                              : "not measured",
                     measured ? (added >= 0 ? "+" : "") + vxbench::fixed(added, 2) + " ns" : "-",
                     measured && added <= 1.0);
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
