// The many-objects scene of bench_many, shared by its three sides: the
// library (many.cpp) and the same scene written directly against Irrlicht
// (many_plain.cpp, built once against Debian's Irrlicht and once against our
// own build without our patches). Only plain values live here, so each side
// includes its own engine's headers.
//
// Every side runs its scene in a process of its own, started by the driver in
// many.cpp with the arguments parsed here, and prints one line: "fps <value>
// faults <page faults a timed frame>".
// The frame after the timed ones is read back from the back buffer before it
// is shown and written to the file named by --out, for the driver to compare.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <link.h>
#include <sys/resource.h>

namespace vxmany {

enum class Scene { Cubes, Animated, Particles };

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCubes = 2000;
constexpr int kRotating = 300;
constexpr int kAnimated = 2000;
constexpr int kParticleSystems = 500;
constexpr int kWarmUp = 20;
constexpr unsigned kBackground[3] = {40, 60, 90};

struct Run {
    Scene scene = Scene::Cubes;
    int frames = 100;
    std::string out;     // where the read-back frame goes
    std::string media;   // folder of the media files
};

inline const char* name(Scene s) {
    return s == Scene::Cubes ? "cubes" : s == Scene::Animated ? "animated" : "particles";
}

inline bool parse(int argc, char** argv, Run& run) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strncmp(a, "--scene=", 8)) {
            const std::string s = a + 8;
            if (s == "cubes") run.scene = Scene::Cubes;
            else if (s == "animated") run.scene = Scene::Animated;
            else if (s == "particles") run.scene = Scene::Particles;
            else return false;
        } else if (!std::strncmp(a, "--frames=", 9)) {
            run.frames = std::atoi(a + 9);
        } else if (!std::strncmp(a, "--out=", 6)) {
            run.out = a + 6;
        } else if (!std::strncmp(a, "--media=", 8)) {
            run.media = a + 8;
        }
    }
    return run.frames > 0 && !run.out.empty() && !run.media.empty();
}

// Where object i stands: a grid in front of the camera, each object moved on
// a small circle of its own every frame.
struct Place {
    float x, y, z;
};
inline Place gridPlace(int i, int count, int frame) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = 14.f;
    const float phase = 0.05f * static_cast<float>(frame) + 0.37f * static_cast<float>(i);
    return {(static_cast<float>(i % side) - side / 2.f) * spacing + 3.f * std::cos(phase),
            (static_cast<float>(i / side) - side / 2.f) * spacing + 3.f * std::sin(phase),
            0.f};
}
// The rotation of a rotating cube, degrees.
inline Place spin(int i, int frame) {
    return {1.5f * static_cast<float>(frame), 2.0f * static_cast<float>(frame) + static_cast<float>(i), 0.f};
}
constexpr float kCubeSize = 10.f;
constexpr Place kCameraAt{0.f, 0.f, -560.f};
constexpr Place kCameraTarget{0.f, 0.f, 0.f};

// The file names each scene reads from the media folder.
inline std::string media(const Run& run, const char* file) { return run.media + "/" + file; }

// The process's minor page faults so far (all its threads).
inline long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Whether a shared library whose file name contains `name` is loaded into
// this process: each side checks that it runs on the Irrlicht it was built
// for (Debian's libIrrlicht.so, or one linked in statically and no other).
inline bool loaded(const char* name) {
    struct Search {
        const char* name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

inline bool onExpectedIrrlicht(bool debians) {
    if (loaded("libIrrlicht.so") == debians) return true;
    std::fprintf(stderr, debians ? "bench_many: Debian's libIrrlicht.so is not loaded\n"
                                 : "bench_many: a shared libIrrlicht.so is loaded where none should be\n");
    return false;
}

inline void report(double fps, double faultsPerFrame) {
    std::printf("fps %.4f faults %.1f\n", fps, faultsPerFrame);
    std::fflush(stdout);
}

// A side's end: the last frame's pixels to the file the driver compares, and
// the figures of the frames timed. The exit status: 1 when the file could not
// be written.
inline int finish(const std::string& out, const std::vector<unsigned char>& pixels, int frames, double seconds,
                  long faults) {
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) return 1;
    const bool written = std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    if (std::fclose(f) != 0 || !written) return 1;
    report(frames / seconds, static_cast<double>(faults) / frames);
    return 0;
}

}  // namespace vxmany

// The clock the scenes run on: the frame loop advances it by a fixed step,
// so animation and particle emission, which Irrlicht times by the system
// clock it reads through gettimeofday (many_clock.c), are the same on every
// side whatever the speed. Timing itself uses the monotonic clock.
extern "C" void vxmany_clock_step(void);
