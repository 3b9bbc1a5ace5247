// Runs the registered benchmarks several times over and keeps each one's
// best time per iteration (ns), by name without its arguments: the sides of
// a pair run in turn in every pass, so drift on a shared machine hits both.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vxbench {

class BestCollector : public benchmark::ConsoleReporter {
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

inline std::map<std::string, double> bestOfRuns(int passes) {
    BestCollector collector;
    std::map<std::string, double> best;
    for (int pass = 0; pass < passes; ++pass) {
        collector.ns.clear();
        benchmark::RunSpecifiedBenchmarks(&collector);
        for (const auto& [name, t] : collector.ns)
            if (!best.count(name) || t < best[name]) best[name] = t;
    }
    return best;
}

}  // namespace vxbench
