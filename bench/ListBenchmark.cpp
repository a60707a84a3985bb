// The list files and the two sorts over 100,000 rows of Japanese and ASCII paths and titles,
// each against a reference measured in the same run: the save and the load against one plain
// buffered loop that writes the same lines or reads them back as lines, each sort against
// std::sort over the ICU sort keys of the same key strings, each made once. Load and sorts run
// with the grid view shown, and the events they leave for the view are processed inside the
// timing; LoadListFile/noView loads into a grid without a view, to tell the two costs apart.
// After the timings each result is compared with what the commands left before.

#include "BenchFolder.h"
#include "ListChecks.h"
#include "ListRows.h"
#include "RatioReporter.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "lists/Collation.h"
#include "lists/ListFile.h"
#include "lists/ListLine.h"
#include "lists/ListSort.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using qorvel::ListRow;
using qorvel::bench::makeRows;

// QORVEL_BENCH_ROWS=1000000 shows how the cases grow with the length of the list.
const int rowCount = std::getenv("QORVEL_BENCH_ROWS") != nullptr
                         ? std::atoi(std::getenv("QORVEL_BENCH_ROWS"))
                         : 100000;

std::vector<std::string> rowCells(const std::vector<ListRow>& rows) {
    std::vector<std::string> cells;
    cells.reserve(rows.size() * 3);
    for (const ListRow& row : rows) {
        cells.insert(cells.end(), row.begin(), row.end());
    }
    return cells;
}

// The file list with its grid view shown.
class ShownList {
public:
    ShownList() {
        view_.resize(800, 600);
        view_.show();
        QApplication::processEvents();
    }
    qorvel::StringGrid& grid() { return view_.grid(); }
    std::int32_t& fileCount() { return fileCount_; }
    // The rows as entries, as a scan or a load would leave them.
    void fill(const std::vector<ListRow>& rows) {
        qorvel::clearList(grid(), fileCount_);
        grid().setRowCount(static_cast<int>(rows.size()) + 2);
        grid().setRowBlock(1, 3, rowCells(rows));
        fileCount_ = static_cast<int>(rows.size());
        QApplication::processEvents();
    }
    void clear() {
        qorvel::clearList(grid(), fileCount_);
        QApplication::processEvents();
    }

private:
    qorvel::USGrid view_;
    std::int32_t fileCount_ = 0;
};

const qorvel::CodePage utf8(qorvel::Encoding::Utf8);
const std::string locale = "ja_JP";

// One plain buffered loop; synced, it also waits until the bytes are on the disk, as every save
// of the program does.
void writeReference(const std::vector<std::string>& lines, const std::string& path,
                    bool synced = false) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fwrite("\r\n", 1, 2, file);
    }
    std::fflush(file);
    if (synced) {
        fsync(fileno(file));
    }
    std::fclose(file);
}

std::vector<std::string> readReference(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<std::string> lines;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    while ((length = getline(&buffer, &capacity, file)) > 0) {
        lines.emplace_back(buffer, length > 1 ? length - 2 : 0);
    }
    std::free(buffer);
    std::fclose(file);
    return lines;
}

// std::sort over the ICU sort keys of the key strings, each made once.
std::vector<std::string> sortKeysReference(const std::vector<std::string>& keys) {
    qorvel::Collation collation(utf8, locale);
    std::vector<std::string> sortKeys(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        collation.appendSortKey(keys[i], sortKeys[i]);
    }
    std::sort(sortKeys.begin(), sortKeys.end());
    return sortKeys;
}

std::vector<std::string> fileNameKeys(const std::vector<ListRow>& rows) {
    std::vector<std::string> keys;
    for (const ListRow& row : rows) {
        keys.push_back(qorvel::FormatListLine(row[0], row[1], row[2]));
    }
    return keys;
}

std::vector<std::string> titleKeys(const std::vector<ListRow>& rows) {
    std::vector<std::string> keys;
    for (const ListRow& row : rows) {
        std::string title = row[2];
        std::replace(title.begin(), title.end(), ',', '_');
        keys.push_back(qorvel::FormatListLine('"' + title + '"', row[1], row[0]));
    }
    return keys;
}

void registerTimed(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Each iteration starts from the shuffled rows (not timed), then sorts with the view shown.
void registerSort(const std::string& name, ShownList& list, const std::vector<ListRow>& rows,
                  void (*sort)(qorvel::StringGrid&, qorvel::Collation&)) {
    registerTimed(name, [&list, &rows, sort](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            list.fill(rows);
            state.ResumeTiming();
            qorvel::Collation collation(utf8, locale);
            sort(list.grid(), collation);
            QApplication::processEvents();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const std::vector<ListRow> rows = makeRows(rowCount);
    ShownList list;
    list.fill(rows);
    const std::string folder = qorvel::bench::makeBenchFolder();
    const std::string listPath = folder + "/qorvel.ini";
    const std::string referencePath = folder + "/reference.ini";
    const std::vector<std::string> lines = fileNameKeys(rows);
    const std::vector<std::string> byTitle = titleKeys(rows);
    // The files the read cases read, whichever cases run.
    qorvel::saveListFile(list.grid(), listPath);
    writeReference(lines, referencePath);

    registerTimed("WriteReference", [&](benchmark::State& state) {
        for (auto _ : state) {
            writeReference(lines, referencePath);
        }
    });
    registerTimed("WriteReference/synced", [&](benchmark::State& state) {
        for (auto _ : state) {
            writeReference(lines, referencePath, true);
        }
    });
    // The program's durable replacement (a synced temporary file renamed over the list, then the
    // folder synced) of the same bytes: what saving costs beyond making them.
    const std::string savedBytes = qorvel::listFileBytes(list.grid());
    registerTimed("WriteFileBytes", [&](benchmark::State& state) {
        for (auto _ : state) {
            qorvel::writeFileBytes(referencePath, savedBytes);
        }
    });
    registerTimed("SaveListFile", [&](benchmark::State& state) {
        for (auto _ : state) {
            qorvel::saveListFile(list.grid(), listPath);
        }
    });
    registerTimed("ReadReference", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(readReference(referencePath));
        }
    });
    registerTimed("LoadListFile", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            list.clear();
            state.ResumeTiming();
            qorvel::appendListFileBytes(list.grid(), list.fileCount(),
                                        qorvel::readFileBytes(listPath));
            QApplication::processEvents();
        }
    });
    // The same load into a grid without a view: what the view's notifications cost.
    registerTimed("LoadListFile/noView", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            qorvel::StringGrid grid;
            std::int32_t fileCount = 0;
            state.ResumeTiming();
            qorvel::appendListFileBytes(grid, fileCount, qorvel::readFileBytes(listPath));
            state.PauseTiming();
            grid = qorvel::StringGrid();
            state.ResumeTiming();
        }
    });
    registerTimed("SortKeysReference/fileName", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(sortKeysReference(lines));
        }
    });
    registerTimed("SortKeysReference/title", [&](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(sortKeysReference(byTitle));
        }
    });
    registerSort("SortByFileName", list, rows, &qorvel::sortByFileName);
    registerSort("SortByTitle", list, rows, &qorvel::sortByTitle);

    qorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios({{"SaveListFile", "WriteReference"},
                          {"SaveListFile", "WriteReference/synced"},
                          {"SaveListFile", "WriteFileBytes"},
                          {"LoadListFile", "ReadReference"},
                          {"LoadListFile/noView", "ReadReference"},
                          {"SortByFileName", "SortKeysReference/fileName"},
                          {"SortByTitle", "SortKeysReference/title"}});

    // Each result against what the commands left before they were made fast.
    using qorvel::bench::checkResult;
    using qorvel::bench::gridRows;
    list.fill(rows);
    qorvel::saveListFile(list.grid(), listPath);
    writeReference(lines, referencePath);
    checkResult(qorvel::readFileBytes(listPath) == qorvel::readFileBytes(referencePath),
                "SaveListFile");
    list.clear();
    qorvel::appendListFileBytes(list.grid(), list.fileCount(), qorvel::readFileBytes(listPath));
    checkResult(gridRows(list.grid(), rowCount) == qorvel::bench::loadedRows(rows), "LoadListFile");
    qorvel::Collation collation(utf8, locale);
    list.fill(rows);
    qorvel::sortByFileName(list.grid(), collation);
    checkResult(gridRows(list.grid(), rowCount) == qorvel::bench::sortedByFileName(rows, collation),
                "SortByFileName");
    list.fill(rows);
    qorvel::sortByTitle(list.grid(), collation);
    checkResult(gridRows(list.grid(), rowCount) == qorvel::bench::sortedByTitle(rows, collation),
                "SortByTitle");
    std::filesystem::remove_all(folder);
    return 0;
}
