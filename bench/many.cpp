// bench_many: scenes of many objects, where a game's frame is spent on the
// CPU side: 2000 cubes moved every frame (300 of them rotating), 2000
// animated MD2 characters, 500 particle systems, one fixed camera, 800x600.
// The library's side is this program, linked with libvornix.so as a client
// is; the references are the same scene written directly against Debian's
// Irrlicht and against our own build of it without our patches
// (many_plain.cpp). Each side runs in a process of its own, in rounds whose
// order turns, so a machine's slow drift hits every side alike; each round's
// ratio is a figure and the table gives their median and middle half. The
// frame after the timed ones is compared pixel by pixel between the sides.
//
// The levers (docs/benchmarks.md) are measured the same way: the library
// against itself with one lever turned off by its environment variable.
#include "bench_rows.h"
#include "many_scene.h"
#include "vornix.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// --- The library's side -----------------------------------------------------

void frame(const vxmany::Run& run, const std::vector<NodeHandle>& nodes, int n, std::vector<unsigned char>* pixels) {
    EngineRunning();
    if (run.scene == vxmany::Scene::Cubes) {
        for (int i = 0; i < vxmany::kCubes; ++i) {
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kCubes, n);
            SetObjectPosition(nodes[i], p.x, p.y, p.z);
        }
        for (int i = 0; i < vxmany::kRotating; ++i) {
            const vxmany::Place r = vxmany::spin(i, n);
            const Vec3 rotation{r.x, r.y, r.z};
            RotateObjectVector(nodes[i], &rotation);
        }
    }
    BeginScene(vxmany::kBackground[0], vxmany::kBackground[1], vxmany::kBackground[2]);
    DrawScene();
    if (pixels) {
        pixels->resize(4 * vxmany::kWidth * vxmany::kHeight);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, vxmany::kWidth, vxmany::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    }
    EndScene();
    vxmany_clock_step();
}

int librarySide(const vxmany::Run& run) {
    if (!vxmany::onExpectedIrrlicht(false)) return 1;
    if (!StartEngine(vxmany::kWidth, vxmany::kHeight, 32, 0, 0, 0, 0)) return 1;
    std::vector<NodeHandle> nodes;
    switch (run.scene) {
    case vxmany::Scene::Cubes: {
        TextureHandle texture = LoadTexture(vxmany::media(run, "wall.jpg").c_str());
        for (int i = 0; i < vxmany::kCubes; ++i) {
            NodeHandle cube = CreateCube(vxmany::kCubeSize);
            SetObjectLightOff(cube);
            TextureObject(cube, texture, 0);
            nodes.push_back(cube);
        }
        break;
    }
    case vxmany::Scene::Animated: {
        MeshHandle mesh = LoadMesh(vxmany::media(run, "sydney.md2").c_str());
        TextureHandle texture = LoadTexture(vxmany::media(run, "sydney.bmp").c_str());
        if (!mesh || !texture) return 1;
        for (int i = 0; i < vxmany::kAnimated; ++i) {
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kAnimated, 0);
            NodeHandle node = CreateAnimatedObject(mesh);
            SetObjectPosition(node, p.x, p.y, p.z);
            SetObjectLightOff(node);
            TextureObject(node, texture, 0);
            SetObjectFrame(node, static_cast<float>(i % 40));
            nodes.push_back(node);
        }
        break;
    }
    case vxmany::Scene::Particles: {
        TextureHandle texture = LoadTexture(vxmany::media(run, "particle.bmp").c_str());
        if (!texture) return 1;
        for (int i = 0; i < vxmany::kParticleSystems; ++i) {
            const vxmany::Place p = vxmany::gridPlace(i, vxmany::kParticleSystems, 0);
            NodeHandle ps = CreateParticle(1, nullptr, -1, p.x * 2.f, p.y * 2.f, p.z, 0, 0, 0, 1, 1, 1);
            SetObjectLightOff(ps);
            TextureObject(ps, texture, 0);
            SetObjectMaterialType(ps, VX_MATERIAL_TRANSPARENT_ADD_COLOR);
            nodes.push_back(ps);
        }
        break;
    }
    }
    CreateCamera(vxmany::kCameraAt.x, vxmany::kCameraAt.y, vxmany::kCameraAt.z, vxmany::kCameraTarget.x,
                 vxmany::kCameraTarget.y, vxmany::kCameraTarget.z);
    int n = 0;
    for (; n < vxmany::kWarmUp; ++n) frame(run, nodes, n, nullptr);
    const long f0 = vxmany::pageFaults();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < run.frames; ++i, ++n) frame(run, nodes, n, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    const long f1 = vxmany::pageFaults();
    std::vector<unsigned char> pixels;
    frame(run, nodes, n, &pixels);
    StopEngine();
    return vxmany::finish(run.out, pixels, run.frames, std::chrono::duration<double>(t1 - t0).count(), f1 - f0);
}

// --- The driver -------------------------------------------------------------

struct Side {
    std::string label;
    std::string program;  // beside this one
    std::string env;      // assignments put before the command
};

std::string folder;  // of the programs and their frames
std::string mediaDir = VX_MEDIA_DIR;

int setting(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

struct Outcome {
    double fps = 0;     // 0 when the side failed
    double faults = 0;  // page faults a timed frame
};

// Runs one side once.
Outcome runSide(const Side& side, vxmany::Scene scene, int frames, const std::string& framePath) {
    const std::string program = side.program[0] == '/' ? side.program : folder + "/" + side.program;
    const std::string command = side.env + (side.env.empty() ? "" : " ") + program +
                                " --scene=" + vxmany::name(scene) + " --frames=" + std::to_string(frames) +
                                " --out=" + framePath + " --media=" + mediaDir;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    Outcome o;
    char line[256];
    while (std::fgets(line, sizeof line, p)) std::sscanf(line, "fps %lf faults %lf", &o.fps, &o.faults);
    if (pclose(p) != 0) return {};
    return o;
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels (of four bytes) in which two frames differ; -1 when they cannot be compared.
long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    long n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
}

using vxbench::quantile;

struct Measured {
    std::vector<std::vector<double>> fps;     // [side][round]
    std::vector<std::vector<double>> faults;  // [side][round]: page faults a frame
    std::vector<long> worstDiff;              // [side]: most pixels differing from side 0 in any round
};

// Where side j's frame goes: named by this driver's process, so that two
// drivers running at once in one folder keep their frames apart.
std::string framePath(size_t j) {
    return folder + "/many-frame-" + std::to_string(getpid()) + "-" + std::to_string(j) + ".rgba";
}

// Rounds of every side in turn, the order turned each round (and reversed
// every other), so no side always runs first or last.
Measured measure(const std::vector<Side>& sides, vxmany::Scene scene, int rounds, int frames) {
    const size_t k = sides.size();
    Measured m{std::vector<std::vector<double>>(k), std::vector<std::vector<double>>(k), std::vector<long>(k, 0)};
    for (int r = 0; r < rounds; ++r) {
        std::vector<size_t> order;
        for (size_t j = 0; j < k; ++j) order.push_back((j + static_cast<size_t>(r)) % k);
        if (r % 2) std::reverse(order.begin(), order.end());
        std::vector<Outcome> out(k);
        for (size_t j : order) {
            out[j] = runSide(sides[j], scene, frames, framePath(j));
            if (out[j].fps <= 0) {
                std::fprintf(stderr, "bench_many: %s (%s) failed\n", sides[j].label.c_str(), vxmany::name(scene));
                std::exit(1);
            }
        }
        const std::vector<unsigned char> first = readFile(framePath(0));
        std::printf("%s round %d:", vxmany::name(scene), r);
        for (size_t j = 0; j < k; ++j) {
            m.fps[j].push_back(out[j].fps);
            m.faults[j].push_back(out[j].faults);
            const long d = j ? differingPixels(first, readFile(framePath(j))) : 0;
            if (d < 0 || (m.worstDiff[j] >= 0 && d > m.worstDiff[j])) m.worstDiff[j] = d;
            std::printf(" %s %.1f fps %.0f faults%s", sides[j].label.c_str(), out[j].fps, out[j].faults,
                        d ? " (pixels differ)" : "");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    for (size_t j = 0; j < k; ++j) std::remove(framePath(j).c_str());
    return m;
}

std::string pixelsText(long diff) {
    if (diff == 0) return "pixels identical";
    if (diff < 0) return "frames not comparable";
    return std::to_string(diff) + " pixels differ";
}

// One table row: side a against side b, per-round ratios a/b.
void ratioRow(const std::string& figure, const Measured& m, size_t a, size_t b, double goal, double floor,
              long diff) {
    std::vector<double> ratios;
    for (size_t r = 0; r < m.fps[a].size(); ++r) ratios.push_back(m.fps[a][r] / m.fps[b][r]);
    const double med = quantile(ratios, 0.5), q1 = quantile(ratios, 0.25), q3 = quantile(ratios, 0.75);
    std::string goalText = ">= " + vxbench::fixed(goal, 2);
    if (floor > 0) goalText += ", lower quartile > " + vxbench::fixed(floor, 2);
    const std::string measured = vxbench::fixed(quantile(m.fps[a], 0.5), 1) + " vs " +
                                 vxbench::fixed(quantile(m.fps[b], 0.5), 1) + " fps, middle half of " +
                                 std::to_string(ratios.size()) + " rounds " + vxbench::fixed(q1, 3) + "-" +
                                 vxbench::fixed(q3, 3) + ", " + vxbench::fixed(quantile(m.faults[a], 0.5), 0) +
                                 " vs " + vxbench::fixed(quantile(m.faults[b], 0.5), 0) + " page faults a frame, " +
                                 pixelsText(diff);
    std::string verdict = vxbench::verdict(med, q1, q3, goal, floor);
    if (diff != 0) verdict = "missed (frames differ)";
    vxbench::row(figure, goalText, measured, vxbench::fixed(med, 3), verdict);
}

}  // namespace

int main(int argc, char** argv) {
    vxmany::Run run;
    if (argc > 1 && vxmany::parse(argc, argv, run)) return librarySide(run);

    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = 0;
    folder = std::string(self).substr(0, std::string(self).rfind('/'));
    const int rounds = setting("VX_BENCH_ROUNDS", 9);

    // bench_many --compare=OTHER [--scene=S]: this build's library against
    // another build's (its bench_many), in the same alternated rounds: how a
    // change to the library or its Irrlicht is measured on its own.
    if (argc > 1 && !std::strncmp(argv[1], "--compare=", 10)) {
        vxmany::Scene scene = vxmany::Scene::Cubes;
        if (argc > 2 && !std::strcmp(argv[2], "--scene=animated")) scene = vxmany::Scene::Animated;
        if (argc > 2 && !std::strcmp(argv[2], "--scene=particles")) scene = vxmany::Scene::Particles;
        const std::vector<Side> pair{{"this build", "bench_many", ""}, {"the other build", argv[1] + 10, ""}};
        const Measured m = measure(pair, scene, rounds, setting("VX_BENCH_FRAMES", 150));
        ratioRow(std::string("many: ") + vxmany::name(scene) + ", this build fps / " + (argv[1] + 10) + " fps", m,
                 0, 1, 1.0, 0, m.worstDiff[1]);
        return 0;
    }

    // The library against both references, in each scene.
    const std::vector<Side> sides{{"library", "bench_many", ""},
                                  {"Debian's Irrlicht", "bench_many_debian", ""},
                                  {"our Irrlicht unpatched", "bench_many_unpatched", ""}};
    struct Case {
        vxmany::Scene scene;
        const char* what;
        int frames;
        int rounds;
        double goal, floor;
    };
    const Case cases[] = {
        {vxmany::Scene::Cubes, "2000 cubes moved a frame, 300 rotating", setting("VX_BENCH_FRAMES", 150), rounds,
         1.25, 1.1},
        {vxmany::Scene::Animated, "2000 animated sydney.md2", setting("VX_BENCH_FRAMES", 150) / 10,
         std::max(3, rounds / 2 + 1), 1.0, 0},
        {vxmany::Scene::Particles, "500 particle systems", setting("VX_BENCH_FRAMES", 150) / 2,
         std::max(3, rounds / 2 + 1), 1.0, 0},
    };
    // Each lever the library turns on itself, measured on its own: the
    // library against itself with that one lever turned off.
    struct Lever {
        const char* what;
        const char* off;
    };
    const Lever levers[] = {
        {"the heap's top kept (VORNIX_HEAP_PAD)", "VORNIX_HEAP_PAD=0"},
    };
    for (const Lever& l : levers) {
        const std::vector<Side> pair{{"library", "bench_many", ""}, {l.off, "bench_many", l.off}};
        const Measured m = measure(pair, vxmany::Scene::Cubes, rounds, setting("VX_BENCH_FRAMES", 150));
        ratioRow(std::string("lever: ") + l.what + ", cubes, library fps / library with " + l.off + " fps", m, 0, 1,
                 1.0, 0, m.worstDiff[1]);
    }

    // The floor: the same cubes drawn straight through OpenGL, one draw a
    // cube (many_floor.cpp). The goal is where the library means to come;
    // the levers to come nearer are not all in yet.
    {
        const std::vector<Side> pair{{"library", "bench_many", ""}, {"OpenGL floor", "bench_many_floor", ""}};
        const Measured m = measure(pair, vxmany::Scene::Cubes, rounds, setting("VX_BENCH_FRAMES", 150));
        ratioRow("many: 2000 cubes moved a frame, 300 rotating, library fps / the same cubes in plain OpenGL fps", m,
                 0, 1, 1.0 / 1.15, 0, m.worstDiff[1]);
    }

    for (const Case& c : cases) {
        const Measured m = measure(sides, c.scene, c.rounds, c.frames);
        ratioRow(std::string("many: ") + c.what + ", library fps / Debian's Irrlicht fps", m, 0, 1, c.goal, c.floor,
                 m.worstDiff[1]);
        ratioRow(std::string("many: ") + c.what + ", library fps / our Irrlicht unpatched fps", m, 0, 2,
                 c.scene == vxmany::Scene::Cubes ? c.goal : 1.0, 0, m.worstDiff[2]);
    }
    return 0;
}
