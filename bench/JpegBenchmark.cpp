// The JPEG thumbnail gallery over a corpus of camera-sized pictures, against decoding every file
// whole with libjpeg on one thread and, when libvips-tools is installed, vipsthumbnail. Then the
// peak memory of scaling one 16000×12000 picture against decoding it whole.
//
// Run: build/bench/jpeg_benchmark   (the corpus is made in a temporary folder and removed)

#include "BenchFolder.h"
#include "JpegCorpus.h"
#include "RatioReporter.h"

#include "base/TextLineFile.h"
#include "pages/JpegGallery.h"
#include "pages/JpegLibrary.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/ThumbnailPipeline.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qorvel::testing::PictureSpec;

const std::string wholeDecodeName = "WholeDecode/1thread";
const std::string vipsName = "vipsthumbnail/2threads";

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

bool vipsthumbnailInstalled() {
    return std::system("command -v vipsthumbnail >/dev/null 2>&1") == 0;
}

long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// The peak resident memory that the work adds, measured in a child process whose peak is reset
// first (writing 5 to clear_refs), in megabytes.
double peakMegabytes(const std::function<void()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKilobytes("VmRSS");
        work();
        const double megabytes = static_cast<double>(statusKilobytes("VmHWM") - before) / 1024.0;
        if (write(pipeEnds[1], &megabytes, sizeof megabytes) != sizeof megabytes) {
            _exit(1);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    double megabytes = -1;
    if (read(pipeEnds[0], &megabytes, sizeof megabytes) != sizeof megabytes) {
        megabytes = -1;
    }
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return megabytes;
}

void registerRun(const std::string& name, std::function<void()> run) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [run](benchmark::State& state) {
                                     for (auto _ : state) {
                                         run();
                                     }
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

    registerRun(wholeDecodeName, [&] {
        for (const std::string& path : corpus) {
            decodeWhole(path);
        }
    });
    registerRun("Gallery/1thread", [&] { writeGallery(grid, pagePath, 1); });
    registerRun("Gallery/2threads", [&] { writeGallery(grid, pagePath, 2); });
    if (vips) {
        const std::string command = "cd " + folder + " && ls p*.jpg | xargs -P 2 -n 25 " +
                                    "vipsthumbnail --size x50 -o 'vips_%s.jpg'";
        registerRun(vipsName, [command] {
            if (std::system(command.c_str()) != 0) {
                throw std::runtime_error("vipsthumbnail failed");
            }
        });
    }

    qorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nvipsthumbnail (libvips-tools): %s\n", vips ? "installed" : "not installed");
    printRatio(reporter, "Gallery/1thread", wholeDecodeName);
    printRatio(reporter, "Gallery/2threads", wholeDecodeName);
    if (vips) {
        printRatio(reporter, "Gallery/2threads", vipsName);
    }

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
        const double scaled =
            peakMegabytes([&] { benchmark::DoNotOptimize(qorvel::scaledJpeg(large, 50)); });
        const double whole = peakMegabytes([&] { decodeWhole(large, true); });
        std::printf("Peak memory, %s 16000x12000: ScaleJpegToHeight %.1f MB, whole decode %.1f MB, "
                    "ratio %.3f\n",
                    kind, scaled, whole, scaled / whole);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
