// Damaged files, each a fault once found in Irrlicht's loaders (a crash, a
// hang or a read outside a buffer): every one is loaded through the library
// as a game loads it (tools/loadfile: load, build an octree object, draw a
// frame with the texture or the text) in a process of its own, and must load
// or be refused cleanly: the process ends by itself, with status 0, without
// a sanitizer report. Each loads with a small stack (VX_LOADFILE_STACK_KB,
// a quarter of the smallest a thread is commonly given, more under the
// sanitizers' larger frames): a loader that follows a file's nesting by
// recursion must stop at a depth no real file reaches, well inside it. Each
// file's verdict, loaded or refused, is the one tests/data/hostile-verdicts.txt
// pins: a mend that makes a loader refuse what it read, or read what it
// refused, shows.
#include <gtest/gtest.h>

#include "counting_new.h"
#include "harness.h"
#include "vornix.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Load {
    fs::path file;
    std::string mode;
    std::string output;  // stdout, then stderr
    int status = -1;
    bool hung = false;
};

// The folder a file lies in says how a game loads it.
std::string modeOf(const fs::path& dir) {
    const std::string d = dir.filename().string();
    if (d == "image") return "texture";
    return d;  // mesh, font, archive
}

std::vector<Load> hostileFiles() {
    std::vector<Load> runs;
    for (const auto& entry : fs::recursive_directory_iterator(VX_HOSTILE_DIR)) {
        if (!entry.is_regular_file()) continue;
        const fs::path p = entry.path();
        const std::string ext = p.extension().string();
        // The generator and the files that loaded files name (a material,
        // a font's texture) are not loaded on their own.
        if (ext == ".py" || ext == ".mtl" || p.filename() == "font.bmp") continue;
        Load run;
        run.file = p;
        run.mode = modeOf(p.parent_path());
        runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const Load& a, const Load& b) { return a.file < b.file; });
    return runs;
}

// "mesh/name.b3d" -> "refused", from the verdicts file ('#' starts a comment).
std::map<std::string, std::string> pinnedVerdicts() {
    std::map<std::string, std::string> verdicts;
    std::ifstream in(VX_HOSTILE_VERDICTS);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.rfind(' ');
        if (space == std::string::npos) continue;
        verdicts[line.substr(0, space)] = line.substr(space + 1);
    }
    return verdicts;
}

// Loads one file in a child process; a child still running after the time
// limit is killed and counted as hung.
void load(Load& run, std::chrono::seconds limit) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (chdir(run.file.parent_path().c_str()) != 0) _exit(127);
        const rlimit stack{VX_LOADFILE_STACK_KB * 1024, VX_LOADFILE_STACK_KB * 1024};
        if (setrlimit(RLIMIT_STACK, &stack) != 0) _exit(127);
#ifdef VX_LOADFILE_PRELOAD
        setenv("LD_PRELOAD", VX_LOADFILE_PRELOAD, 1);
#endif
        const std::string name = run.file.filename().string();
        execl(VX_LOADFILE, "loadfile", run.mode.c_str(), name.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.hung = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the child closed its output: it is ending
            run.output.append(buffer, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    waitpid(pid, &run.status, 0);
}

// Every file loaded once, several at a time (each child starts an engine of
// its own); both tests below read the results.
const std::vector<Load>& loadedOnce() {
    static const std::vector<Load> runs = [] {
        std::vector<Load> all = hostileFiles();
        const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
        std::atomic<size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < all.size();) load(all[i], std::chrono::seconds(120));
            });
        for (auto& t : pool) t.join();
        return all;
    }();
    return runs;
}

TEST(HostileFiles, EachLoadsOrIsRefusedWithoutEndingTheProcess) {
    const std::vector<Load>& runs = loadedOnce();
    ASSERT_GT(runs.size(), 50u) << "no hostile files found in " << VX_HOSTILE_DIR;

    std::map<std::string, std::string> pinned = pinnedVerdicts();
    ASSERT_FALSE(pinned.empty()) << "no verdicts in " << VX_HOSTILE_VERDICTS;
    for (const Load& run : runs) {
        SCOPED_TRACE(run.mode + " " + run.file.string());
        const std::string name = fs::relative(run.file, VX_HOSTILE_DIR).generic_string();
        const auto want = pinned.find(name);
        const std::string wanted = want == pinned.end() ? "" : want->second;
        if (want != pinned.end()) pinned.erase(want);
        EXPECT_FALSE(run.hung) << "did not finish:\n" << run.output;
        if (run.hung) continue;
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ":\n" << run.output;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
        const std::string verdict = run.output.find("loaded\n") != std::string::npos    ? "loaded"
                                    : run.output.find("refused\n") != std::string::npos ? "refused"
                                                                                        : "no verdict";
        if (wanted.empty())
            ADD_FAILURE() << "no verdict pinned for " << name << " in " << VX_HOSTILE_VERDICTS
                          << ": it was " << verdict << "\n" << run.output;
        else
            EXPECT_EQ(verdict, wanted) << run.output;
    }
    for (const auto& [name, verdict] : pinned)
        ADD_FAILURE() << VX_HOSTILE_VERDICTS << " pins " << name << " (" << verdict << "), which is not there";
}

// A refused file says why, in the words a game's author reads: the loading
// function, the file and "the file is corrupt (what the loader said)",
// "too large", "format not supported" or "out of memory", on standard error
// and in GetErrorText alike.
TEST(HostileFiles, EachRefusalNamesTheFunctionAndAReason) {
    const std::vector<Load>& runs = loadedOnce();
    const std::map<std::string, std::string> functionOf = {
        {"mesh", "LoadMesh"}, {"texture", "LoadTexture"}, {"font", "LoadBitmapFont"}};
    size_t refused = 0, tooLarge = 0;
    for (const Load& run : runs) {
        const auto function = functionOf.find(run.mode);
        if (function == functionOf.end()) continue;  // archives: each name looked for has its own reason
        if (run.output.find("refused\n") == std::string::npos) continue;
        ++refused;
        SCOPED_TRACE(run.mode + " " + run.file.string());
        const std::string name = run.file.filename().string();
        const std::regex reason(function->second + ": (cannot load \"" + std::regex_replace(name, std::regex("[.]"), "[.]") +
                                "\": (the file is corrupt \\(.+\\)|too large.*|format not supported.*)|out of memory)");
        std::smatch said;
        const size_t at = run.output.find("last error: ");
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string last = run.output.substr(at + 12, run.output.find('\n', at) - at - 12);
        EXPECT_TRUE(std::regex_match(last, said, reason)) << "GetErrorText: " << last;
        // every file here is small: running out of memory on one means a
        // loader asked for memory its file does not hold
        EXPECT_EQ(last.find("out of memory"), std::string::npos) << last;
        // sizes the loader would not take are the reason, not a corrupt file
        if (last.find(": too large") != std::string::npos) {
            EXPECT_NE(last.find("\": too large ("), std::string::npos) << last;
            ++tooLarge;
        }
        EXPECT_NE(run.output.find("vornix: " + last + "\n"), std::string::npos) << run.output;
    }
    EXPECT_GT(refused, 40u);
    EXPECT_GT(tooLarge, 2u);
}

// Files refused for one reason: a size the loader would not take or a header
// it found corrupt, where the fault was a decode that ran on for minutes,
// took gigabytes or overflowed an int.
TEST(HostileFiles, RefusedForTheirReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"jpg-thousands-of-scans.jpg", "too large (JPEG: too large (more than 100 scans)"},
        {"jpg-progressive-huge-size.jpg", "too large (JPEG: too large: "},
        {"pcx-line-length-times-rows-overflows.pcx", "the file is corrupt (PCX: file corrupt (lines longer than their pixels)"},
        {"sgi-rows-longer-than-they-need.rgb", "the file is corrupt (Failed to read RLE table in RGB file"},
    };
    const std::vector<Load>& runs = loadedOnce();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const Load& r) { return r.file.filename() == c.file; });
        ASSERT_NE(run, runs.end());
        const std::string said = std::string("last error: LoadTexture: cannot load \"") + c.file + "\": " + c.reason;
        EXPECT_NE(run->output.find(said), std::string::npos) << run->output;
        EXPECT_NE(run->output.find("refused\n"), std::string::npos) << run->output;
    }
}

// A level whose texture names, and a model whose materials, all find two
// entries of their archive (which ignores case and folders): the entry that
// unpacks to more than any image file is refused unopened, the one no loader
// takes is unpacked once a load, however many names find it. Allocations of
// 64 MiB or more beyond the first of each load fail.
TEST(HostileFiles, MeshTexturesUnpackEachEntryAtMostOnce) {
    vxtest::startEngine();
    OpenZipFile(VX_HOSTILE_DIR "/archive/pk3-level-textures-find-one-huge-entry.pk3", 1, 1);
    std::string said;  // the log shows a line once: the refusal comes with the first load
    for (const char* name : {"20kdm2.bsp", "model.obj"}) {
        SCOPED_TRACE(name);
        MeshHandle mesh = nullptr;
        vxtest::largeAllocationsSeen = 0;
        vxtest::largeAllocationsAllowed = 1;
        vxtest::largeAllocation = std::size_t(64) << 20;
        said += vxtest::stderrOf([&] { mesh = LoadMesh(name); });
        vxtest::largeAllocation = 0;
        EXPECT_NE(mesh, nullptr) << said;
        EXPECT_EQ(vxtest::largeAllocationsSeen.load(), 1) << said;
        if (mesh) DeleteMesh(mesh);
    }
    EXPECT_NE(said.find("Image: too large (336 MiB, more than the 320 MiB of the largest image file)"), std::string::npos)
        << said;
}

}  // namespace
