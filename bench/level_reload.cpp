// Level reload: a game that loads its level again and again (OpenZipFile
// once, then LoadMesh, CreateOctreeObject and a camera, a frame,
// DeleteAllObjects, DeleteMesh)
// must not grow: the driver's texture count and the resident memory after
// the tenth reload are compared with the second (the first reload still
// grows the allocator's pools, which later ones reuse).
#include "bench_rows.h"
#include "context.h"
#include "vornix.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

const int kReloads = 10;

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
    if (!StartEngine(800, 600, 32, 0, 0, 0, 0)) {
        std::fprintf(stderr, "bench_reload: the engine did not start\n");
        return 1;
    }
    OpenZipFile(VX_MEDIA_DIR "/map-20kdm2.pk3", 1, 1);
    double firstMiB = 0, lastMiB = 0;
    irr::u32 firstTextures = 0, lastTextures = 0;
    for (int i = 0; i < kReloads; ++i) {
        MeshHandle level = LoadMesh("20kdm2.bsp");
        CreateOctreeObject(level);
        CreateCamera(0, 0, 0, 100, 0, 0);
        BeginScene(0, 0, 0);
        DrawScene();
        EndScene();
        DeleteAllObjects();
        DeleteMesh(level);
        const double mib = residentMiB();
        const irr::u32 textures = vx::context.VideoDriver->getTextureCount();
        std::printf("reload %d: %.1f MiB resident, %u textures\n", i + 1, mib, textures);
        if (i == 1) firstMiB = mib, firstTextures = textures;
        lastMiB = mib, lastTextures = textures;
    }
    StopEngine();
    const double grown = lastMiB - firstMiB;
    vxbench::row("level reload x10: resident memory growth, 2nd to 10th", "<= 2 MiB",
                 vxbench::fixed(grown, 1) + " MiB (" + vxbench::fixed(firstMiB, 0) + " to " +
                     vxbench::fixed(lastMiB, 0) + " MiB), textures " + std::to_string(firstTextures) + " to " +
                     std::to_string(lastTextures),
                 vxbench::fixed(grown / 2.0, 2), grown <= 2.0 && lastTextures == firstTextures);
    return 0;
}
