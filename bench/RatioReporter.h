#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qorvel::bench {

// Keeps each benchmark's real time per iteration, the median over its repetitions (the median
// the library reports itself, with aggregates only, takes precedence), for ratios against a
// reference measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    // Milliseconds per iteration by benchmark name: real time, and CPU time (of the process's
    // threads, for benchmarks that measure it).
    std::map<std::string, double> milliseconds() const;
    std::map<std::string, double> cpuMilliseconds() const;
    // One line per case: its time, and its ratio to its reference when both ran.
    void
    printRatios(const std::vector<std::pair<std::string, std::string>>& caseAndReference) const;
    // Every other benchmark against the one reference.
    void printRatiosTo(const std::string& referenceName) const;

private:
    std::map<std::string, std::vector<double>> iterationTimes_;
    std::map<std::string, std::vector<double>> iterationCpuTimes_;
    std::map<std::string, double> reportedMedians_;
    std::map<std::string, double> reportedCpuMedians_;
};

// Runs the registered benchmarks, prints every one's ratio to the reference and returns the
// milliseconds per iteration by name.
std::map<std::string, double> runAndPrintRatios(const std::string& referenceName);

} // namespace qorvel::bench
