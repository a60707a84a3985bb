// "選択行の削除" on a long list: half of 100,000 entries deleted as one block, with the grid view
// shown, against erasing the same rows from a plain vector of rows.

#include "RatioReporter.h"
#include "grid/FileList.h"
#include "grid/RowDeletion.h"
#include "grid/USGrid.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int entryCount = 100000;
// Entries are numbered 1 to 100000, and both cases delete entries 25001 through 75000, the middle
// half, as one block.
constexpr int firstDeleted = 25001;
constexpr int deletedCount = 50000;
// The registration and the ratio pair below share this name, so the two cannot drift apart.
const std::string referenceName = "EraseFromVector";

// Entry 123 gives /home/user/web/section23/page123.html, so the paths spread over 100 folders.
std::string pathOf(int entry) {
    return "/home/user/web/section" + std::to_string(entry % 100) + "/page" +
           std::to_string(entry) + ".html";
}

void fillList(qorvel::USGrid& view) {
    std::int32_t fileCount = 0;
    for (int entry = 1; entry <= entryCount; ++entry) {
        qorvel::AppendEntry(view.grid(), fileCount, pathOf(entry),
                            "page" + std::to_string(entry) + ".html");
    }
    // Flushed here, outside the timing, so the view changes left pending by the appends are not
    // charged to the deletion.
    view.flushViewChanges();
}

void deleteBlockWithView(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a fresh shown view, since the deletion leaves only half the list.
        auto view = std::make_unique<qorvel::USGrid>();
        view->resize(800, 600);
        view->show();
        fillList(*view);
        state.ResumeTiming();
        qorvel::deleteRowBlock(view->grid(), 0, firstDeleted, deletedCount);
        // Inside the timing, so the view's handling of the deletion counts.
        view->flushViewChanges();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void eraseFromVector(benchmark::State& state) {
    using Row = std::array<std::string, 3>;
    for (auto _ : state) {
        state.PauseTiming();
        // Slots 0 and entryCount+1 stay empty, so entry numbers are indices, as firstDeleted
        // counts them.
        std::vector<Row> rows(entryCount + 2);
        for (int entry = 1; entry <= entryCount; ++entry) {
            rows[entry] = {pathOf(entry), "page" + std::to_string(entry) + ".html", ""};
        }
        state.ResumeTiming();
        rows.erase(rows.begin() + firstDeleted, rows.begin() + firstDeleted + deletedCount);
        // Keeps the erase from being optimized away.
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        // The remaining rows are freed while paused, as the view is in the other case.
        rows.clear();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark(referenceName.c_str(), eraseFromVector)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("DeleteRowBlock/withView", deleteBlockWithView)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    qorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Prints the time of the case with the view as a ratio to the plain vector erase.
    reporter.printRatios({{"DeleteRowBlock/withView", referenceName}});
    return 0;
}
