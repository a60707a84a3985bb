// Writing the list page of 100,000 entries (built in memory, saved atomically) against one
// buffered write of the same bytes.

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

namespace {

using qorvel::bench::makeBenchFolder;
using qorvel::bench::runAndPrintRatios;

constexpr int entryCount = 100000;
const std::string referenceName = "Reference/bufferedWrite";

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

void writeBuffered(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string root = makeBenchFolder();
    const qorvel::StringGrid grid = makeList();
    const qorvel::Conventions conventions = qorvel::Conventions::posix();
    const std::string bytes = qorvel::listPage(conventions, grid).bytes();

    benchmark::RegisterBenchmark(referenceName.c_str(),
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         writeBuffered(root + "/reference.html", bytes);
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

    runAndPrintRatios(referenceName);
    std::filesystem::remove_all(root);
    return 0;
}
