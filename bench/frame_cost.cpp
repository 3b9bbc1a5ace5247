// The demo's scene (level, octree, first-person camera, title every frame)
// driven through the library and by plain Irrlicht calls, alternated in one
// process run; and the cost of loading the level both ways.
#include "bench_rows.h"
#include "vornix.h"

#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// VX_BENCH_FRAMES and VX_BENCH_ROUNDS shorten a run, e.g. for a profile under callgrind.
int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}
const int kFrames = setting("VX_BENCH_FRAMES", 200);
const int kRounds = setting("VX_BENCH_ROUNDS", 21);
const char* const kArchive = VX_MEDIA_DIR "/map-20kdm2.pk3";

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Result {
    double loadSeconds;
    double fps;
};

Result libraryRound() {
    if (!StartEngine(800, 600, 32, 0, 0, 0, 0)) std::exit(1);
    LoadBitmapFont("Media/Arial.bmp");
    const auto t0 = Clock::now();
    OpenZipFile(kArchive, 1, 1);
    MeshHandle mesh = LoadMesh("20kdm2.bsp");
    CreateOctreeObject(mesh);
    const auto t1 = Clock::now();
    NodeHandle camera = CreateFPSCamera(0, 100.0f, 1.0f, -1, 0, 0, 0, 0.0f);
    SetCameraPosition(camera, 1750.0f, 149.0f, 1369.0f);
    for (int i = 0; i < 20; ++i) {  // warm up
        EngineRunning();
        BeginScene(166, 235, 255);
        DrawScene();
        EndScene();
    }
    const auto f0 = Clock::now();
    for (int i = 0; i < kFrames && EngineRunning(); ++i) {
        BeginScene(166, 235, 255);
        const std::string title = "Vornix Engine - BSP Map Demo FPS : " + std::to_string(GetFps());
        const std::wstring wide(title.begin(), title.end());
        SetWindowTitle(wide.c_str());
        DrawScene();
        EndScene();
    }
    const auto f1 = Clock::now();
    StopEngine();
    return {seconds(t0, t1), kFrames / seconds(f0, f1)};
}

Result plainRound() {
    using namespace irr;
    IrrlichtDevice* device = createDevice(video::EDT_OPENGL, core::dimension2du(800, 600), 32, false, false, false);
    if (!device) std::exit(1);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    device->getGUIEnvironment()->getFont("Media/Arial.bmp");
    const auto t0 = Clock::now();
    device->getFileSystem()->addFileArchive(kArchive, true, true, io::EFAT_ZIP);
    scene::IAnimatedMesh* mesh = smgr->getMesh("20kdm2.bsp");
    smgr->addOctreeSceneNode(mesh, nullptr, -1, 512, false);
    const auto t1 = Clock::now();
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNodeFPS(nullptr, 100.0f, 1.0f, -1, nullptr, 0, false, 0.0f);
    camera->setPosition(core::vector3df(1750.0f, 149.0f, 1369.0f));
    for (int i = 0; i < 20; ++i) {
        device->run();
        driver->beginScene(true, true, video::SColor(0, 166, 235, 255));
        smgr->drawAll();
        driver->endScene();
    }
    const auto f0 = Clock::now();
    for (int i = 0; i < kFrames && device->run(); ++i) {
        driver->beginScene(true, true, video::SColor(0, 166, 235, 255));
        const std::string title = "Vornix Engine - BSP Map Demo FPS : " + std::to_string(driver->getFPS());
        const std::wstring wide(title.begin(), title.end());
        device->setWindowCaption(wide.c_str());
        smgr->drawAll();
        driver->endScene();
    }
    const auto f1 = Clock::now();
    device->drop();
    return {seconds(t0, t1), kFrames / seconds(f0, f1)};
}

using vxbench::quantile;
double median(const std::vector<double>& v) { return quantile(v, 0.5); }
// The middle half of the per-round ratios: how far one round's figure can be trusted.
std::string spread(const std::vector<double>& ratios) {
    return ", middle half of rounds " + vxbench::fixed(quantile(ratios, 0.25), 3) + "-" +
           vxbench::fixed(quantile(ratios, 0.75), 3);
}

}  // namespace

int main() {
    // Per round, the two sides run back to back: their ratio is the figure,
    // and the median over the rounds keeps a noisy machine's drift out.
    std::vector<double> libFps, plainFps, libLoad, plainLoad, fpsRatios, loadRatios;
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which side goes first so drift on a noisy machine hits both.
        const bool libraryFirst = round % 2 == 0;
        Result a = libraryFirst ? libraryRound() : plainRound();
        Result b = libraryFirst ? plainRound() : libraryRound();
        const Result& lib = libraryFirst ? a : b;
        const Result& plain = libraryFirst ? b : a;
        libFps.push_back(lib.fps);
        plainFps.push_back(plain.fps);
        libLoad.push_back(lib.loadSeconds);
        plainLoad.push_back(plain.loadSeconds);
        fpsRatios.push_back(lib.fps / plain.fps);
        loadRatios.push_back(lib.loadSeconds / plain.loadSeconds);
        std::printf("round %d: library %.1f fps, load %.3f s; plain %.1f fps, load %.3f s\n", round, lib.fps,
                    lib.loadSeconds, plain.fps, plain.loadSeconds);
    }
    const double fpsRatio = median(fpsRatios);
    vxbench::row("frame: demo scene, library fps / plain fps (median of paired rounds)", ">= 0.99",
                 vxbench::fixed(median(libFps), 1) + " vs " + vxbench::fixed(median(plainFps), 1) + " fps" +
                     spread(fpsRatios),
                 vxbench::fixed(fpsRatio, 3),
                 vxbench::verdict(fpsRatio, quantile(fpsRatios, 0.25), quantile(fpsRatios, 0.75), 0.99));
    // Lower is better for a load: the verdict is taken on the inverse ratios.
    const double loadRatio = median(loadRatios);
    vxbench::row("load: OpenZipFile + LoadMesh + CreateOctreeObject, library / plain", "<= 1.02",
                 vxbench::fixed(median(libLoad) * 1000, 1) + " vs " + vxbench::fixed(median(plainLoad) * 1000, 1) +
                     " ms" + spread(loadRatios),
                 vxbench::fixed(loadRatio, 3),
                 vxbench::verdict(1 / loadRatio, 1 / quantile(loadRatios, 0.75), 1 / quantile(loadRatios, 0.25),
                                  1 / 1.02));
    return 0;
}
