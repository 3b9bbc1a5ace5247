// A game's churn: every frame a few objects are spawned, each with a box
// selector, and as many of the oldest deleted, a few thousand frames long.
// The selectors end and are freed with their objects, so the heap stays
// flat; before, each selector kept its node and grew the process by some
// kilobytes an object.
#include "bench_rows.h"
#include "quarantine.h"
#include "vornix.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}
const int kFrames = setting("VX_SOAK_FRAMES", 3000);
constexpr int kPerFrame = 10;
constexpr int kAlive = 200;
constexpr int kWarmUp = 300;  // frames before the first measure: caches and pools have grown

std::size_t heapInUse() { return mallinfo2().uordblks; }

std::size_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * 4096;
}

struct Spawned {
    NodeHandle node;
    SelectorHandle selector;
};

}  // namespace

int main() {
    if (!StartEngine(320, 240, 32, 0, 0, 0, 0)) return 1;
    CreateCamera(0, 50, -150, 0, 0, 0);
    std::deque<Spawned> alive;
    std::size_t heapAfterWarmUp = 0, residentAfterWarmUp = 0;
    long spawned = 0, hits = 0;
    for (int frame = 0; frame < kFrames && EngineRunning(); ++frame) {
        for (int i = 0; i < kPerFrame; ++i, ++spawned) {
            NodeHandle cube = CreateCube(4.f);
            SetObjectPosition(cube, static_cast<float>(spawned % 40) * 5.f - 100.f, 0.f, static_cast<float>(spawned % 7));
            alive.push_back({cube, CreateBoxCollision(cube)});
        }
        while (alive.size() > static_cast<std::size_t>(kAlive)) {
            ObjectDelete(alive.front().node);  // its selector goes with it
            alive.pop_front();
        }
        // One query a frame, as a game asks whether a shot hit something.
        const Vec3 from{-200.f, 0.f, 0.f}, to{200.f, 0.f, 0.f};
        Vec3 point{};
        NodeHandle hit = nullptr;
        hits += RaycastSimpleVector(&from, &to, alive.back().selector, &point, &hit);
        BeginScene(0, 0, 0);
        DrawScene();
        EndScene();
        if (frame == kWarmUp) {
            heapAfterWarmUp = heapInUse();
            residentAfterWarmUp = residentBytes();
        }
    }
    const std::size_t heapAtEnd = heapInUse(), residentAtEnd = residentBytes();
    // What the deleted objects' held blocks (a dead handle stays dead) take of it.
    const vx::QuarantineStats held = vx::quarantineStats();
    StopEngine();

    const double grewKiB = (static_cast<double>(heapAtEnd) - static_cast<double>(heapAfterWarmUp)) / 1024.0;
    const double residentGrewKiB =
        (static_cast<double>(residentAtEnd) - static_cast<double>(residentAfterWarmUp)) / 1024.0;
    std::printf("soak: %ld objects spawned over %d frames, %ld ray hits; heap %.1f -> %.1f MiB, RSS %.1f -> %.1f MiB\n",
                spawned, kFrames, hits, heapAfterWarmUp / 1048576.0, heapAtEnd / 1048576.0,
                residentAfterWarmUp / 1048576.0, residentAtEnd / 1048576.0);
    std::printf("soak: %zu blocks of deleted objects held, %.1f KiB, the largest %zu bytes\n", held.blocks,
                held.bytes / 1024.0, held.largest);
    const double goalKiB = 1024.0;
    vxbench::row("soak: " + std::to_string(kFrames) + " frames spawning and deleting " + std::to_string(kPerFrame) +
                     " boxed objects each",
                 "flat (<= 1 MiB)",
                 "heap " + std::string(grewKiB >= 0 ? "+" : "") + vxbench::fixed(grewKiB, 0) + " KiB over " +
                     std::to_string(spawned) + " objects, RSS " + (residentGrewKiB >= 0 ? "+" : "") +
                     vxbench::fixed(residentGrewKiB, 0) + " KiB",
                 vxbench::fixed(grewKiB / goalKiB), grewKiB <= goalKiB);
    return 0;
}
