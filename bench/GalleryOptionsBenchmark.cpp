// The gallery options over the 200-picture corpus of the JPEG benchmark, each picture carrying an
// EXIF block (orientations 6, 8, 3 and 1 in turn, as a phone's pictures):
//  - the gallery made a second time keeping its current thumbnails, against the first run (all
//    options off, an empty thumbnail folder);
//  - the gallery following the EXIF orientation, against ignoring it;
//  - the peak memory of scaling one 16000×12000 picture stored sideways (orientation 6) to a
//    thumbnail and to a height of 12000, following the orientation and ignoring it: followed, the
//    samples the target shows are kept (at most 3 bytes a pixel of the smaller of the target and
//    the picture).
// The case and its reference run in turn, round after round; each figure is the median over the
// rounds, of the wall-clock time and of the CPU time of all threads, which other work on a shared
// machine disturbs less.
//
// Run: build/bench/gallery_options_benchmark [ROUNDS]   (5 rounds by default; the corpus is made
// in a temporary folder and removed)

#include "BenchFolder.h"
#include "ChildPeakMemory.h"

#include "base/TextLineFile.h"
#include "pages/JpegGalleryRun.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/ThumbnailPipeline.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qorvel::GalleryOptions;
using qorvel::testing::PictureSpec;

const std::string firstRunName = "FirstRun/optionsOff";
const std::string secondRunName = "SecondRun/keepCurrentThumbnails";
const std::string orientationOffName = "Orientation/ignored";
const std::string orientationOnName = "Orientation/followed";

struct CorpusGroup {
    int count;
    std::uint32_t width;
    std::uint32_t height;
};

// 40 at 4000×3000, 80 at 1920×1080, 80 at 640×480; every fourth progressive.
std::vector<std::string> makeCorpus(const std::string& folder) {
    const std::vector<CorpusGroup> groups = {{40, 4000, 3000}, {80, 1920, 1080}, {80, 640, 480}};
    const int orientations[] = {6, 8, 3, 1};
    std::vector<std::string> paths;
    for (const CorpusGroup& group : groups) {
        for (int i = 0; i < group.count; ++i) {
            const std::size_t index = paths.size();
            const PictureSpec spec{.width = group.width,
                                   .height = group.height,
                                   .progressive = index % 4 == 3,
                                   .quality = 90,
                                   .noise = 24,
                                   .seed = static_cast<std::uint32_t>(index + 1)};
            const std::string path = folder + "/p" + std::to_string(index) + ".jpg";
            qorvel::writeFileBytes(
                path, qorvel::testing::withApp1Segment(
                          qorvel::testing::makeJpeg(spec),
                          qorvel::testing::exifOrientationBlock(orientations[index % 4])));
            paths.push_back(path);
        }
    }
    return paths;
}

qorvel::StringGrid listOf(const std::vector<std::string>& paths) {
    qorvel::StringGrid grid;
    grid.setRowCount(static_cast<int>(paths.size()) + 2);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        grid.setCell(0, static_cast<int>(i) + 1, paths[i]);
    }
    return grid;
}

void writeGallery(const qorvel::StringGrid& grid, const std::string& pagePath,
                  const GalleryOptions& options) {
    qorvel::writeJpegGallery(qorvel::Conventions::posix(), grid, pagePath, options,
                             qorvel::thumbnailWorkerCount(), [](std::size_t, std::size_t) {});
}

struct Times {
    double wall;
    double cpu;
};

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall-clock and CPU (all threads) milliseconds of one run.
Times timed(const std::function<void()>& run) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    run();
    const double cpu = (cpuSeconds() - cpuStart) * 1000.0;
    const std::chrono::duration<double, std::milli> wall =
        std::chrono::steady_clock::now() - wallStart;
    return {wall.count(), cpu};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A case and its reference, run in turn so that the load of a shared machine falls on both alike.
struct Pair {
    std::string name;
    std::string reference;
    std::vector<Times> caseTimes;
    std::vector<Times> referenceTimes;

    void print() const {
        std::vector<double> wall, cpu, referenceWall, referenceCpu;
        for (const Times& t : caseTimes) {
            wall.push_back(t.wall);
            cpu.push_back(t.cpu);
        }
        for (const Times& t : referenceTimes) {
            referenceWall.push_back(t.wall);
            referenceCpu.push_back(t.cpu);
        }
        std::printf("%-34s wall %9.1f ms, CPU %9.1f ms\n", name.c_str(), median(wall), median(cpu));
        std::printf("%-34s wall %9.1f ms, CPU %9.1f ms\n", reference.c_str(), median(referenceWall),
                    median(referenceCpu));
        std::printf("  ratio: wall %.3f, CPU %.3f\n", median(wall) / median(referenceWall),
                    median(cpu) / median(referenceCpu));
    }
};

void printPeakMemory(const std::string& folder) {
    std::printf("\nMaking one 16000x12000 picture stored sideways ...\n");
    std::fflush(stdout);
    const std::string large = folder + "/large.jpg";
    qorvel::writeFileBytes(
        large,
        qorvel::testing::withApp1Segment(
            qorvel::testing::makeJpeg({.width = 16000, .height = 12000, .quality = 75, .noise = 8}),
            qorvel::testing::exifOrientationBlock(6)));
    for (const std::int32_t height : {50, 12000}) {
        const double ignored = qorvel::bench::childPeakMegabytes(
            [&] { benchmark::DoNotOptimize(qorvel::scaledJpeg(large, height, false)); });
        const double followed = qorvel::bench::childPeakMegabytes(
            [&] { benchmark::DoNotOptimize(qorvel::scaledJpeg(large, height, true)); });
        std::printf("Peak memory, scaled to height %d: orientation ignored %.1f MB, followed "
                    "%.1f MB\n",
                    height, ignored, followed);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string folder = qorvel::bench::makeBenchFolder();
    std::printf("Making the corpus in %s ...\n", folder.c_str());
    std::fflush(stdout);
    const qorvel::StringGrid grid = listOf(makeCorpus(folder));
    const std::string pagePath = folder + "/gallery.html";
    const std::string thumbnails = folder + "/Thumb";

    Pair keeping{secondRunName, firstRunName, {}, {}};
    Pair orientation{orientationOnName, orientationOffName, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        std::printf("Round %d of %d ...\n", round + 1, rounds);
        std::fflush(stdout);
        std::filesystem::remove_all(thumbnails);
        keeping.referenceTimes.push_back(timed([&] { writeGallery(grid, pagePath, {}); }));
        keeping.caseTimes.push_back(
            timed([&] { writeGallery(grid, pagePath, {.keepCurrentThumbnails = true}); }));
        orientation.referenceTimes.push_back(timed([&] { writeGallery(grid, pagePath, {}); }));
        orientation.caseTimes.push_back(
            timed([&] { writeGallery(grid, pagePath, {.followExifOrientation = true}); }));
    }
    std::printf("\nMedians of %d runs, 200 pictures, %u worker threads:\n", rounds,
                qorvel::thumbnailWorkerCount());
    keeping.print();
    orientation.print();
    printPeakMemory(folder);
    std::filesystem::remove_all(folder);
    return 0;
}
