// The JPEG thumbnail gallery over a corpus of camera-sized pictures, written as the window writes
// it, against decoding every file whole with libjpeg on one thread, against the least libjpeg can
// do for the same pixels (every row skipped: the entropy decoding alone), and, when libvips-tools
// is installed, vipsthumbnail on two threads. Every gallery's thumbnails must be byte for byte
// those of the one-thread gallery. Then the cost of syncing the thumbnails one by one against
// together, and the peak memory of scaling one 16000×12000 picture against decoding it whole.
//
// Run: bench/run jpeg_benchmark   (installs libvips-tools; the corpus is made in a temporary folder
// and removed)

#include "BenchFolder.h"
#include "ChildPeakMemory.h"
#include "JpegCorpus.h"
#include "RatioReporter.h"

#include "base/TextLineFile.h"
#include "pages/FileBatch.h"
#include "pages/JpegGallery.h"
#include "pages/JpegLibrary.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/ThumbnailPipeline.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qorvel::testing::PictureSpec;

const std::string wholeDecodeName = "WholeDecode/1thread";
const std::string entropyName = "EntropyOnly/1thread";
const std::string vipsName = "vipsthumbnail/2threads";
const std::string syncEachName = "ThumbnailWrites/syncEach";
const std::string syncTogetherName = "ThumbnailWrites/syncTogether";

qorvel::StringGrid listOf(const std::vector<std::string>& paths) {
    qorvel::StringGrid grid;
    grid.setRowCount(static_cast<int>(paths.size()) + 2);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        grid.setCell(0, static_cast<int>(i) + 1, paths[i]);
    }
    return grid;
}

// The gallery as the command writes it: thumbnail folder, page lines, thumbnails, page.
void writeGallery(const qorvel::StringGrid& grid, const std::string& pagePath, unsigned workers) {
    const qorvel::Conventions& conventions = qorvel::Conventions::posix();
    qorvel::makeThumbnailFolder(qorvel::thumbnailFolder(conventions, pagePath));
    const qorvel::PageText page = qorvel::jpegGalleryPage(conventions, grid, pagePath);
    qorvel::ThumbnailPipeline pipeline(qorvel::galleryPictures(conventions, grid, pagePath),
                                       workers);
    while (pipeline.writtenCount() < pipeline.pictureCount()) {
        pipeline.writeNext(std::chrono::milliseconds(50));
    }
    qorvel::savePage(pagePath, page);
}

// Every row decoded at scale 1/1 with the program's decoding settings, into one row buffer that
// is dropped, or, to measure memory, into one buffer for the whole picture.
void decodeWhole(const std::string& path, bool holdWholePicture = false) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path);
    }
    jpeg_decompress_struct info{};
    qorvel::JpegErrorManager errors{};
    info.err = qorvel::useErrorManager(errors);
    qorvel::runJpegStep(errors, [&] {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        qorvel::applyDecodingSettings(info);
        jpeg_start_decompress(&info);
    });
    const std::size_t stride = std::size_t{info.output_width} * info.output_components;
    std::vector<unsigned char> pixels(holdWholePicture ? stride * info.output_height : stride);
    qorvel::runJpegStep(errors, [&] {
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + (holdWholePicture ? stride * info.output_scanline : 0);
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
    benchmark::DoNotOptimize(pixels.data());
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

// Every row but the last skipped, then the last one read: for a single-scan picture about the
// entropy decoding alone, for a progressive one the decoding of every scan into coefficients. No
// scaling that gives the same pixels can do much less. (Skipping every row would read nothing:
// libjpeg then only moves to the end.)
void decodeEntropyOnly(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot open " + path);
    }
    jpeg_decompress_struct info{};
    qorvel::JpegErrorManager errors{};
    info.err = qorvel::useErrorManager(errors);
    qorvel::runJpegStep(errors, [&] {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        qorvel::applyDecodingSettings(info);
        jpeg_start_decompress(&info);
    });
    std::vector<unsigned char> row(std::size_t{info.output_width} * info.output_components);
    JSAMPROW rowPointer = row.data();
    qorvel::runJpegStep(errors, [&] {
        jpeg_skip_scanlines(&info, info.output_height - 1);
        jpeg_read_scanlines(&info, &rowPointer, 1);
        jpeg_finish_decompress(&info);
    });
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

// The thumbnails of the gallery, by name.
std::map<std::string, std::string> thumbnailsIn(const std::string& folder) {
    std::map<std::string, std::string> thumbnails;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        thumbnails[entry.path().filename().string()] = qorvel::readFileBytes(entry.path().string());
    }
    return thumbnails;
}

double childrenCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto milliseconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000.0 +
               static_cast<double>(time.tv_usec) / 1000.0;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

bool vipsthumbnailInstalled() {
    return std::system("command -v vipsthumbnail >/dev/null 2>&1") == 0;
}

// The check runs after each timed run, untimed.
void registerRun(
    const std::string& name, std::function<void()> run, std::function<void()> check = [] {}) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run, check](benchmark::State& state) {
                                     for (auto _ : state) {
                                         run();
                                     }
                                     check();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Iterations(1)
        ->Repetitions(3);
}

// Wall-clock ratio, and the ratio of the CPU time of all threads, which other work on a shared
// machine disturbs less.
void printRatio(const qorvel::bench::RatioReporter& reporter, const std::string& name,
                const std::string& reference) {
    const std::map<std::string, double> real = reporter.milliseconds();
    const std::map<std::string, double> cpu = reporter.cpuMilliseconds();
    if (real.count(name) == 0 || real.count(reference) == 0) {
        return;
    }
    std::printf("%-20s %9.1f ms (CPU %9.1f ms)  to %s: wall %.2f, CPU %.2f\n", name.c_str(),
                real.at(name), cpu.at(name), reference.c_str(), real.at(name) / real.at(reference),
                cpu.at(name) / cpu.at(reference));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string folder = qorvel::bench::makeBenchFolder();
    std::printf("Making the corpus in %s ...\n", folder.c_str());
    std::fflush(stdout);
    const std::vector<std::string> corpus = qorvel::bench::makeJpegCorpus(folder);
    const qorvel::StringGrid grid = listOf(corpus);
    const std::string pagePath = folder + "/gallery.html";
    const bool vips = vipsthumbnailInstalled();
    // The CPU time of vipsthumbnail's processes, which the process's own CPU time leaves out.
    std::vector<double> vipsCpuMilliseconds;

    const std::string thumbnailFolder =
        qorvel::thumbnailFolder(qorvel::Conventions::posix(), pagePath);
    // The one-thread gallery's thumbnails, which every gallery must write again byte for byte.
    std::map<std::string, std::string> expected;
    int differentRuns = 0;
    // Each gallery starts without thumbnails, so that one that writes none is seen.
    const auto keepThumbnails = [&] {
        if (expected.empty()) {
            expected = thumbnailsIn(thumbnailFolder);
        }
        std::filesystem::remove_all(thumbnailFolder);
    };
    const auto compareThumbnails = [&] {
        if (thumbnailsIn(thumbnailFolder) != expected) {
            ++differentRuns;
        }
        std::filesystem::remove_all(thumbnailFolder);
    };

    registerRun(wholeDecodeName, [&] {
        for (const std::string& path : corpus) {
            decodeWhole(path);
        }
    });
    registerRun(entropyName, [&] {
        for (const std::string& path : corpus) {
            decodeEntropyOnly(path);
        }
    });
    registerRun(
        "Gallery/1thread", [&] { writeGallery(grid, pagePath, 1); }, keepThumbnails);
    registerRun(
        "Gallery/2threads", [&] { writeGallery(grid, pagePath, 2); }, compareThumbnails);
    if (vips) {
        const std::string command = "cd " + folder + " && ls p*.jpg | xargs -P 2 -n 25 " +
                                    "vipsthumbnail --size x50 -o 'vips_%s.jpg'";
        registerRun(vipsName, [command, &vipsCpuMilliseconds] {
            const double before = childrenCpuMilliseconds();
            if (std::system(command.c_str()) != 0) {
                throw std::runtime_error("vipsthumbnail failed");
            }
            vipsCpuMilliseconds.push_back(childrenCpuMilliseconds() - before);
        });
    }

    // The thumbnails' bytes written again into a folder of their own, each synced on its own as
    // every file the program writes, or all replaced and then synced together as the gallery does.
    const std::string writesFolder = folder + "/writes";
    std::filesystem::create_directory(writesFolder);
    registerRun(syncEachName, [&] {
        for (const auto& [name, bytes] : expected) {
            qorvel::writeFileBytes(writesFolder + "/" + name, bytes);
        }
    });
    registerRun(syncTogetherName, [&] {
        qorvel::FileBatch batch;
        for (const auto& [name, bytes] : expected) {
            batch.replace(writesFolder + "/" + name, bytes);
        }
        batch.sync();
    });

    qorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nvipsthumbnail (libvips-tools): %s\n", vips ? "installed" : "not installed");
    std::printf("Thumbnails of the two-thread galleries: %s (%zu per gallery)\n",
                differentRuns == 0 ? "byte for byte those of one thread" : "DIFFERENT",
                expected.size());
    printRatio(reporter, "Gallery/1thread", wholeDecodeName);
    printRatio(reporter, "Gallery/2threads", wholeDecodeName);
    printRatio(reporter, "Gallery/1thread", entropyName);
    printRatio(reporter, entropyName, wholeDecodeName);
    if (vips) {
        printRatio(reporter, "Gallery/2threads", vipsName);
        std::sort(vipsCpuMilliseconds.begin(), vipsCpuMilliseconds.end());
        const double vipsCpu = vipsCpuMilliseconds[vipsCpuMilliseconds.size() / 2];
        const double galleryCpu = reporter.cpuMilliseconds().at("Gallery/2threads");
        std::printf("%-20s CPU of its processes %9.1f ms; Gallery/2threads to it: CPU %.2f\n",
                    vipsName.c_str(), vipsCpu, galleryCpu / vipsCpu);
    }
    printRatio(reporter, syncTogetherName, syncEachName);

    // A progressive picture needs libjpeg's coefficient buffer for the whole picture, whichever
    // way it is decoded; a baseline one streams.
    for (const bool progressive : {false, true}) {
        const char* kind = progressive ? "progressive" : "baseline";
        std::printf("\nMaking one %s 16000x12000 picture ...\n", kind);
        std::fflush(stdout);
        const std::string large = folder + "/large.jpg";
        qorvel::writeFileBytes(large, qorvel::testing::makeJpeg({.width = 16000,
                                                                 .height = 12000,
                                                                 .progressive = progressive,
                                                                 .quality = 75,
                                                                 .noise = 8}));
        const double scaled = qorvel::bench::childPeakMegabytes(
            [&] { benchmark::DoNotOptimize(qorvel::scaledJpeg(large, 50)); });
        const double whole = qorvel::bench::childPeakMegabytes([&] { decodeWhole(large, true); });
        std::printf("Peak memory, %s 16000x12000: ScaleJpegToHeight %.1f MB, whole decode %.1f MB, "
                    "ratio %.3f\n",
                    kind, scaled, whole, scaled / whole);
    }
    std::filesystem::remove_all(folder);
    return differentRuns == 0 ? 0 : 1;
}
