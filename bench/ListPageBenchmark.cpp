// Writing the list page of 100,000 entries (built in memory, saved durably) against one buffered
// write of the same bytes, plain and synced. The page written is then compared with the page as
// it was built before, one escaped string per URL and per link text.

#include "BenchFolder.h"
#include "RatioReporter.h"
#include "base/Conventions.h"
#include "base/PathRules.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "pages/ListPage.h"
#include "pages/PageFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

using qorvel::bench::makeBenchFolder;

constexpr int entryCount = 100000;
const std::string referenceName = "Reference/bufferedWrite";
const std::string syncedReferenceName = "Reference/bufferedWrite/synced";
const std::string durableReferenceName = "Reference/writeFileBytes";

qorvel::StringGrid makeList() {
    qorvel::StringGrid grid;
    std::int32_t fileCount = 0;
    for (int i = 0; i < entryCount; ++i) {
        const std::string name = "page" + std::to_string(i) + ".html";
        qorvel::AppendEntry(grid, fileCount,
                            "/home/user/web/folder" + std::to_string(i / 100) + "/" + name, name);
        grid.setCell(2, fileCount, " Title of page " + std::to_string(i) + " ");
    }
    return grid;
}

// Synced, the write also waits until the bytes are on the disk, as every page the program
// writes does.
void writeBuffered(const std::string& path, const std::string& bytes, bool synced) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fflush(file) != 0 || (synced && fsync(fileno(file)) != 0)) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(file);
}

void registerReference(const std::string& name, const std::string& path, const std::string& bytes,
                       bool synced) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& state) {
                                     for (auto _ : state) {
                                         writeBuffered(path, bytes, synced);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The list page as it was built: each entry's URL and link text made as strings of their own.
std::string plainListPage(const qorvel::Conventions& conventions, const qorvel::StringGrid& grid) {
    std::string page = std::string(qorvel::listPageHeading()) + "\r\n";
    qorvel::forEachPageEntry(grid, [&](const qorvel::PageEntry& entry) {
        const std::string path = entry.path;
        page += std::string(entry.title) + "<BR>\r\n";
        page += "<A href=\"" + qorvel::escapeUrl(qorvel::fileUrl(conventions, path)) + "\">" +
                qorvel::pageText(qorvel::linkText(conventions, path)) + "</A><BR><BR>\r\n";
    });
    return page;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string root = makeBenchFolder();
    const qorvel::StringGrid grid = makeList();
    const qorvel::Conventions conventions = qorvel::Conventions::posix();
    const std::string bytes = qorvel::listPage(conventions, grid).bytes();

    registerReference(referenceName, root + "/reference.html", bytes, false);
    registerReference(syncedReferenceName, root + "/reference.html", bytes, true);
    // The program's durable replacement of the same bytes: what the page costs beyond them.
    benchmark::RegisterBenchmark(durableReferenceName.c_str(),
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         qorvel::writeFileBytes(root + "/reference.html", bytes);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ListPage/write",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         qorvel::writeListPage(conventions, grid,
                                                               root + "/list.html");
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    qorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios({{"ListPage/write", referenceName},
                          {"ListPage/write", syncedReferenceName},
                          {"ListPage/write", durableReferenceName}});
    qorvel::writeListPage(conventions, grid, root + "/list.html");
    const bool same =
        qorvel::readFileBytes(root + "/list.html") == plainListPage(conventions, grid);
    std::printf("%-32s %s\n", "ListPage/write",
                same ? "the same as before" : "DIFFERS from before");
    std::filesystem::remove_all(root);
    return same ? 0 : 1;
}
