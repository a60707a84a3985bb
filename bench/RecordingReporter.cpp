/*
 * Sums each benchmark's real time per iteration over its repetitions, keyed by function name, and
 * turns the sums into means; a mean the library reports as an aggregate replaces the one worked
 * out here. printRatio then prints one named time against a reference taken from such a map.
 */
#include "RecordingReporter.h"

#include <unistd.h>

#include <cstdio>

namespace qorvel::bench {

RecordingReporter::RecordingReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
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

std::map<std::string, double> RecordingReporter::meanTimes() const {
    std::map<std::string, double> result = reportedMeans_;
    for (const auto& [name, mean] : means_) {
        // A count is at least one, since an entry is made only when a time is added; repetitions
        // of 4 and 6 ms give 5 ms.
        result.try_emplace(name, mean.total / mean.count);
    }
    return result;
}

void printRatio(const std::map<std::string, double>& times, const std::string& name,
                const std::string& reference, const char* unit) {
    const auto measured = times.find(name);
    const auto base = times.find(reference);
    // With either name missing, the line is left out.
    if (measured == times.end() || base == times.end()) {
        return;
    }
    std::printf("%-28s %10.2f %s  ratio to %s (%.2f %s): %.2f\n", name.c_str(), measured->second,
                unit, reference.c_str(), base->second, unit, measured->second / base->second);
}

} // namespace qorvel::bench
