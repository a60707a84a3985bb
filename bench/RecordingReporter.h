#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qorvel::bench {

// Keeps each benchmark's mean real time per iteration, over its repetitions, for the ratios; a
// mean the library reports itself (repetitions with aggregates only) takes precedence.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    // By benchmark name, in the benchmark's time unit.
    std::map<std::string, double> meanTimes() const;

private:
    struct Mean {
        double total = 0;
        int count = 0;
    };
    std::map<std::string, Mean> means_;
    std::map<std::string, double> reportedMeans_;
};

// Prints "name  time  ratio to reference: r" for a case whose reference was measured too.
void printRatio(const std::map<std::string, double>& times, const std::string& name,
                const std::string& reference, const char* unit);

} // namespace qorvel::bench
