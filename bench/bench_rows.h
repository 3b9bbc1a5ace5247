// Each benchmark program appends the rows of the results table to the file
// named by VX_BENCH_ROWS (tab-separated: figure, goal, measured, ratio, verdict);
// scripts/run-bench turns them into docs/benchmarks.md.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vxbench {

inline void row(const std::string& figure, const std::string& goal, const std::string& measured,
                const std::string& ratio, bool met) {
    std::printf("%-48s goal %-12s measured %-28s ratio %-8s %s\n", figure.c_str(), goal.c_str(), measured.c_str(),
                ratio.c_str(), met ? "met" : "MISSED");
    const char* path = std::getenv("VX_BENCH_ROWS");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", figure.c_str(), goal.c_str(), measured.c_str(), ratio.c_str(),
                     met ? "met" : "missed");
        std::fclose(f);
    }
}

inline std::string fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace vxbench
