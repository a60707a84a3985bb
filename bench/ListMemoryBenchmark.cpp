// A working list of a million rows in the window's grid (view shown, offscreen): loaded from its
// file, then sorted by file name and by title, three times over. Prints the time of each step and
// the resident size after it (/proc/self/statm) with the peak so far (getrusage), and the load's
// time against one getline loop over the same file, measured in the same run. The sorted lists
// are then compared with what the sorts left before they were made fast.
//
// QORVEL_BENCH_ROWS changes the number of rows.

#include "BenchFolder.h"
#include "ListChecks.h"
#include "ListRows.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "lists/Collation.h"
#include "lists/ListFile.h"
#include "lists/ListLine.h"
#include "lists/ListSort.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int rounds = 3;

const int rowCount = std::getenv("QORVEL_BENCH_ROWS") != nullptr
                         ? std::atoi(std::getenv("QORVEL_BENCH_ROWS"))
                         : 1000000;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Stopwatch {
public:
    double milliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void report(const char* step, double milliseconds) {
    std::printf("%-24s %9.1f ms  resident %7.1f MB  peak %7.1f MB\n", step, milliseconds,
                residentMegabytes(), peakMegabytes());
    std::fflush(stdout);
}

// The file's lines, one string each: the reference the load is measured against.
std::size_t readLines(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<std::string> lines;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    while (file != nullptr && (length = getline(&buffer, &capacity, file)) > 0) {
        lines.emplace_back(buffer, length > 1 ? length - 2 : 0);
    }
    std::free(buffer);
    if (file != nullptr) {
        std::fclose(file);
    }
    return lines.size();
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = qorvel::bench::makeBenchFolder();
    const std::string listPath = folder + "/qorvel.ini";
    // The list file is made by a child, so that its rows count in neither size.
    if (const pid_t child = fork(); child == 0) {
        std::string bytes;
        for (const qorvel::ListRow& row : qorvel::bench::makeRows(rowCount)) {
            qorvel::appendListLine(bytes, row[0], row[1], row[2]);
            bytes += "\r\n";
        }
        qorvel::writeFileBytes(listPath, bytes);
        _exit(0);
    } else if (int status = 0; child < 0 || waitpid(child, &status, 0) != child || status != 0) {
        std::fprintf(stderr, "cannot make the list file\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    qorvel::USGrid view;
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    std::int32_t fileCount = 0;
    std::printf("%d rows, list file %.1f MB\n", rowCount,
                static_cast<double>(std::filesystem::file_size(listPath)) / 1048576.0);
    report("window shown", 0);

    Stopwatch reading;
    const std::size_t lineCount = readLines(listPath);
    const double readingTime = reading.milliseconds();
    // The reference's strings, freed, are not the list's.
    malloc_trim(0);
    report("getline reference", readingTime);

    Stopwatch loading;
    qorvel::appendListFileBytes(view.grid(), fileCount, qorvel::readFileBytes(listPath));
    report("load: cells", loading.milliseconds());
    QApplication::processEvents();
    const double loadingTime = loading.milliseconds();
    report("load: view told", loadingTime);
    const double afterLoad = residentMegabytes();

    qorvel::Collation collation(qorvel::CodePage(qorvel::Encoding::Utf8), "ja_JP");
    double afterFirstSorts = 0;
    for (int round = 1; round <= rounds; ++round) {
        Stopwatch byName;
        qorvel::sortByFileName(view.grid(), collation);
        QApplication::processEvents();
        report(("sort by file name #" + std::to_string(round)).c_str(), byName.milliseconds());
        Stopwatch byTitle;
        qorvel::sortByTitle(view.grid(), collation);
        QApplication::processEvents();
        report(("sort by title #" + std::to_string(round)).c_str(), byTitle.milliseconds());
        if (round == 1) {
            afterFirstSorts = residentMegabytes();
        }
    }
    const double final = residentMegabytes();
    std::printf("load %.1f ms  ratio to the getline loop (%.1f ms): %.2f\n", loadingTime,
                readingTime, loadingTime / readingTime);
    std::printf("resident after the load %.1f MB, after the first two sorts %.1f MB, at the end "
                "%.1f MB: growth over the repeated sorts %.1f MB; peak %.1f MB\n",
                afterLoad, afterFirstSorts, final, final - afterFirstSorts, peakMegabytes());

    // The sorted list against what the two sorts left before, round by round (the first title
    // sort rewrites titles, so the second sorts other keys).
    std::vector<qorvel::ListRow> expected =
        qorvel::bench::loadedRows(qorvel::bench::makeRows(rowCount));
    for (int round = 1; round <= rounds; ++round) {
        expected = qorvel::bench::sortedByTitle(
            qorvel::bench::sortedByFileName(expected, collation), collation);
    }
    qorvel::bench::checkResult(static_cast<int>(lineCount) == fileCount &&
                                   qorvel::bench::gridRows(view.grid(), fileCount) == expected,
                               "load and both sorts");
    std::filesystem::remove_all(folder);
    return 0;
}
