#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

// Keeps each benchmark's mean real and CPU time per iteration, over its repetitions, for the
// ratios; a mean the library reports itself (repetitions with aggregates only) takes precedence.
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
                mean.real += run.GetAdjustedRealTime();
                mean.cpu += run.GetAdjustedCPUTime();
                ++mean.count;
            } else if (run.aggregate_name == "mean") {
                reportedMeans_[run.run_name.function_name] = run.GetAdjustedRealTime();
                reportedCpuMeans_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds() const {
        std::map<std::string, double> result = reportedMeans_;
        for (const auto& [name, mean] : means_) {
            result.try_emplace(name, mean.real / mean.count);
        }
        return result;
    }

    // With MeasureProcessCPUTime, the CPU time of every thread of the process.
    std::map<std::string, double> cpuMilliseconds() const {
        std::map<std::string, double> result = reportedCpuMeans_;
        for (const auto& [name, mean] : means_) {
            result.try_emplace(name, mean.cpu / mean.count);
        }
        return result;
    }

private:
    struct Mean {
        double real = 0;
        double cpu = 0;
        int count = 0;
    };
    std::map<std::string, Mean> means_;
    std::map<std::string, double> reportedMeans_;
    std::map<std::string, double> reportedCpuMeans_;
};
