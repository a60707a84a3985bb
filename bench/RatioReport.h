#pragma once

// Benchmark results as ratios against a reference measured in the same run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qorvel::bench {

// Keeps each benchmark's mean real time per iteration, over its repetitions, for the ratios; a
// mean the library reports itself (repetitions with aggregates only) takes precedence.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            if (run.run_type == Run::RT_Iteration) {
                Mean& mean = means_[run.run_name.function_name];
                mean.total += run.GetAdjustedRealTime();
                ++mean.count;
            } else if (run.aggregate_name == "mean") {
                reportedMeans_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds() const {
        std::map<std::string, double> result = reportedMeans_;
        for (const auto& [name, mean] : means_) {
            result.try_emplace(name, mean.total / mean.count);
        }
        return result;
    }

private:
    struct Mean {
        double total = 0;
        int count = 0;
    };
    std::map<std::string, Mean> means_;
    std::map<std::string, double> reportedMeans_;
};

// Prints the reference's time, then every other benchmark's time and its ratio to it.
inline void printRatios(const std::map<std::string, double>& times,
                        const std::string& referenceName) {
    const auto reference = times.find(referenceName);
    if (reference == times.end()) {
        return;
    }
    std::printf("%-32s %10.2f ms\n", referenceName.c_str(), reference->second);
    for (const auto& [name, milliseconds] : times) {
        if (name != referenceName) {
            std::printf("%-32s %10.2f ms  ratio to %s: %.2f\n", name.c_str(), milliseconds,
                        referenceName.c_str(), milliseconds / reference->second);
        }
    }
}

// Runs the registered benchmarks, prints their ratios to the reference and returns the times.
inline std::map<std::string, double> runAndPrintRatios(const std::string& referenceName) {
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::map<std::string, double> times = reporter.milliseconds();
    printRatios(times, referenceName);
    return times;
}

} // namespace qorvel::bench
