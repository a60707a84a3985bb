// The folder walk against a plain recursive readdir of the same tree. Each scan case appends into
// a sink made by its factory; the reference only counts the names that match.

#include "collect/FolderScan.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"

#include "RecordingReporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using qorvel::ScanSink;

constexpr int groupCount = 10;
constexpr int foldersPerGroup = 99; // with the groups themselves: 1,000 folders
constexpr int filesPerFolder = 100; // 100,000 files
const qorvel::ExtensionPair extensions{".htm", ".html"};
const std::string referenceName = "PlainReaddir";

void makeFolder(const std::string& path) {
    // Throws if the folder already exists, so the tree is built only into a fresh root.
    if (mkdir(path.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot create " + path);
    }
}

// Fills a new folder with empty files: every tenth name (i = 0, 10, …, 90) ends in .html, other
// even ones in .txt, odd ones in .jpg, so 10 of the 100 match and the whole tree holds 10,000
// matching files.
void fillFolder(const std::string& path) {
    makeFolder(path);
    for (int i = 0; i < filesPerFolder; ++i) {
        const char* extension = i % 10 == 0 ? ".html" : (i % 2 == 0 ? ".txt" : ".jpg");
        const std::string name = path + "/file" + std::to_string(i) + extension;
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + name);
        }
        ::close(fd);
    }
}

std::string makeTree() {
    std::string root = (std::filesystem::temp_directory_path() / "qorvel-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer, giving a new, uniquely
    // named root.
    if (mkdtemp(root.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    for (int group = 0; group < groupCount; ++group) {
        const std::string groupPath = root + "/group" + std::to_string(group);
        fillFolder(groupPath);
        for (int folder = 0; folder < foldersPerGroup; ++folder) {
            fillFolder(groupPath + "/folder" + std::to_string(folder));
        }
    }
    // The caller owns the tree and removes it when the runs are done.
    return root;
}

bool isRealDirectory(DIR* dir, const dirent& item) {
    // Some file systems leave d_type unknown; only then is the entry stat-ed, without following
    // links, so a link to a folder is never descended, just as when d_type reports DT_LNK.
    if (item.d_type != DT_UNKNOWN) {
        return item.d_type == DT_DIR;
    }
    struct stat info {};
    return fstatat(dirfd(dir), item.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

long countMatching(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    // An unreadable folder counts as zero matches instead of failing the run.
    if (dir == nullptr) {
        return 0;
    }
    long count = 0;
    while (const dirent* item = readdir(dir)) {
        // Names beginning with a dot are never descended, which keeps . and .. from looping; they
        // still go through the extension test below.
        if (item->d_name[0] != '.' && isRealDirectory(dir, *item)) {
            count += countMatching(folder + "/" + item->d_name);
            continue;
        }
        // Only the last dot counts and case is ignored: a.b.HTML matches, a name html with no dot
        // does not.
        const char* dot = std::strrchr(item->d_name, '.');
        if (dot != nullptr && (strcasecmp(dot, ".htm") == 0 || strcasecmp(dot, ".html") == 0)) {
            ++count;
        }
    }
    closedir(dir);
    return count;
}

// Keeps every appended path and name, so a scan pays for storing them; failures are kept but never
// read.
class VectorSink : public ScanSink {
public:
    void appendFile(const std::string& path, const std::string& name) override {
        entries_.emplace_back(path, name);
    }
    void listingFailed(const std::string& message) override { failures_.push_back(message); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::vector<std::string> failures_;
};

using SinkFactory = std::function<std::unique_ptr<ScanSink>()>;

// A scan case: ScanFolder over the real file system into a fresh sink per iteration. Making and
// destroying the sink are not timed.
void registerScanCase(const std::string& name, const std::string& root, SinkFactory makeSink) {
    // The lambda captures root and the factory by value, since it runs after registerScanCase has
    // returned.
    benchmark::RegisterBenchmark(name.c_str(),
                                 [root, makeSink](benchmark::State& state) {
                                     // One listing serves all iterations of a run; only the sink
                                     // is new each time.
                                     qorvel::FileSystemListing listing;
                                     for (auto _ : state) {
                                         state.PauseTiming();
                                         std::unique_ptr<ScanSink> sink = makeSink();
                                         state.ResumeTiming();
                                         qorvel::ScanFolder(qorvel::Conventions::posix(), listing,
                                                            root, "*.*", extensions, *sink);
                                         state.PauseTiming();
                                         sink.reset();
                                         state.ResumeTiming();
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void registerReference(const std::string& root) {
    benchmark::RegisterBenchmark(referenceName.c_str(),
                                 [root](benchmark::State& state) {
                                     for (auto _ : state) {
                                         // DoNotOptimize keeps the count from being dropped as
                                         // unused.
                                         benchmark::DoNotOptimize(countMatching(root));
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// Appends as the folder command does: into the file list, with its grid view shown.
class FileListSink : public ScanSink {
public:
    // Sized and shown before any append, so appends land in a grid whose view is already shown.
    FileListSink() {
        grid_.resize(800, 600);
        grid_.show();
    }
    void appendFile(const std::string& path, const std::string& name) override {
        qorvel::AppendEntry(grid_.grid(), fileCount_, path, name);
        grid_.grid().setCell(2, fileCount_, std::string());
    }
    void listingFailed(const std::string&) override {}

private:
    qorvel::USGrid grid_;
    std::int32_t fileCount_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication exists, so the shown grid views need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // One tree, built once and not timed, serves every case and every iteration.
    const std::string root = makeTree();

    registerReference(root);
    const std::vector<std::pair<std::string, SinkFactory>> scanCases = {
        {"ScanFolder/vector", [] { return std::make_unique<VectorSink>(); }},
        {"ScanFolder/fileList", [] { return std::make_unique<FileListSink>(); }},
    };
    for (const auto& [name, makeSink] : scanCases) {
        registerScanCase(name, root, makeSink);
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::map<std::string, double> times = reporter.milliseconds();
    const auto reference = times.find(referenceName);
    // With the reference filtered out or failed, nothing is printed; otherwise a scan at 12 ms
    // against a reference at 4 ms prints ratio 3.00.
    if (reference != times.end()) {
        std::printf("%-24s %10.2f ms\n", referenceName.c_str(), reference->second);
        for (const auto& [name, milliseconds] : times) {
            if (name != referenceName) {
                std::printf("%-24s %10.2f ms  ratio to %s: %.2f\n", name.c_str(), milliseconds,
                            referenceName.c_str(), milliseconds / reference->second);
            }
        }
    }
    // The exit status is zero whether or not any run failed.
    std::filesystem::remove_all(root);
    return 0;
}
