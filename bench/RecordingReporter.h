#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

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
