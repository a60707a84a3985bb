// Writing the list page of 100,000 entries (built in memory, saved durably) against one buffered
// write of the same bytes, plain and synced.

#include "BenchFolder.h"
#include "RatioReporter.h"
#include "base/Conventions.h"
#include "grid/FileList.h"
#include "pages/ListPage.h"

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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string root = makeBenchFolder();
    const qorvel::StringGrid grid = makeList();
    const qorvel::Conventions conventions = qorvel::Conventions::posix();
    const std::string bytes = qorvel::listPage(conventions, grid).bytes();

    registerReference(referenceName, root + "/reference.html", bytes, false);
    registerReference(syncedReferenceName, root + "/reference.html", bytes, true);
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
    reporter.printRatios(
        {{"ListPage/write", referenceName}, {"ListPage/write", syncedReferenceName}});
    std::filesystem::remove_all(root);
    return 0;
}
