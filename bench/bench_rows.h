// Each benchmark program appends the rows of the results table to the file
// named by VX_BENCH_ROWS (tab-separated: figure, goal, measured, ratio, verdict);
// scripts/run-bench turns them into docs/benchmarks.md.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vxbench {

// The figure at quantile q (0 to 1) of the figures, by nearest rank; 0 for none.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * (v.size() - 1) + 0.5)];
}

inline void row(const std::string& figure, const std::string& goal, const std::string& measured,
                const std::string& ratio, const std::string& verdict) {
    std::printf("%-48s goal %-12s measured %-28s ratio %-8s %s\n", figure.c_str(), goal.c_str(), measured.c_str(),
                ratio.c_str(), verdict.c_str());
    const char* path = std::getenv("VX_BENCH_ROWS");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\t%s\t%s\t%s\t%s\n", figure.c_str(), goal.c_str(), measured.c_str(), ratio.c_str(),
                     verdict.c_str());
        std::fclose(f);
    }
}

inline void row(const std::string& figure, const std::string& goal, const std::string& measured,
                const std::string& ratio, bool met) {
    row(figure, goal, measured, ratio, met ? std::string("met") : std::string("missed"));
}

// The verdict on a ratio measured over rounds (higher is better): met when
// the median reaches the goal and the lower quartile stays above the floor
// (the goal itself when no floor is given); missed when even the upper
// quartile falls short; otherwise the goal lies inside the rounds' own
// spread, and the run cannot tell.
inline std::string verdict(double median, double q1, double q3, double goal, double floor = 0) {
    const double low = floor > 0 ? floor : goal;
    if (median >= goal && q1 > low) return "met";
    if (q3 < goal) return "missed";
    return "within noise";
}

inline std::string fixed(double v, int digits = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace vxbench
