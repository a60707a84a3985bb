/*
 * Collects each benchmark's real and CPU time per iteration, keyed by function name, as the
 * library hands over runs, and turns them into medians for ratio lines. ReportRuns must see the
 * runs first, so milliseconds, cpuMilliseconds and the print methods give results only after
 * RunSpecifiedBenchmarks has run; runAndPrintRatios does that whole sequence with a fresh
 * reporter. A median the library reports itself wins over one worked out here.
 */
#include "RatioReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace qorvel::bench {

RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const std::string& name = run.run_name.function_name;
        // Each repetition adds one value per name, so three repetitions leave three times; runs
        // with errors were skipped above and leave none.
        if (run.run_type == Run::RT_Iteration) {
            iterationTimes_[name].push_back(run.GetAdjustedRealTime());
            iterationCpuTimes_[name].push_back(run.GetAdjustedCPUTime());
        } else if (run.aggregate_name == "median") {
            reportedMedians_[name] = run.GetAdjustedRealTime();
            reportedCpuMedians_[name] = run.GetAdjustedCPUTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

namespace {

std::map<std::string, double> medians(const std::map<std::string, double>& reported,
                                      const std::map<std::string, std::vector<double>>& runs) {
    std::map<std::string, double> result = reported;
    // The binding copies each vector, so sorting leaves the recorded times alone. No vector is
    // empty, as a name enters the map only with its first value. Times 4, 1, 3, 2 sort to 1, 2, 3,
    // 4; middle is 2, giving (2 + 3) / 2 = 2.5, while 5, 1, 3 give 3.
    for (auto [name, times] : runs) {
        std::sort(times.begin(), times.end());
        const std::size_t middle = times.size() / 2;
        const double median =
            times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
        // try_emplace keeps a reported median already in the result.
        result.try_emplace(name, median);
    }
    return result;
}

} // namespace

std::map<std::string, double> RatioReporter::milliseconds() const {
    return medians(reportedMedians_, iterationTimes_);
}

std::map<std::string, double> RatioReporter::cpuMilliseconds() const {
    return medians(reportedCpuMedians_, iterationCpuTimes_);
}

void RatioReporter::printRatios(
    const std::vector<std::pair<std::string, std::string>>& caseAndReference) const {
    const std::map<std::string, double> times = milliseconds();
    for (const auto& [name, reference] : caseAndReference) {
        const auto found = times.find(name);
        const auto referenceFound = times.find(reference);
        // A case whose name or reference has no time, for instance filtered out or failed, prints
        // nothing.
        if (found == times.end() || referenceFound == times.end()) {
            continue;
        }
        std::printf("%-32s %10.2f ms  ratio to %s (%.2f ms): %.2f\n", name.c_str(), found->second,
                    reference.c_str(), referenceFound->second,
                    found->second / referenceFound->second);
    }
}

void RatioReporter::printRatiosTo(const std::string& referenceName) const {
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& [name, milliseconds] : this->milliseconds()) {
        if (name != referenceName) {
            cases.emplace_back(name, referenceName);
        }
    }
    printRatios(cases);
}

std::map<std::string, double> runAndPrintRatios(const std::string& referenceName) {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatiosTo(referenceName);
    return reporter.milliseconds();
}

} // namespace qorvel::bench
