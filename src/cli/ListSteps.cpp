/*
 * Runs the window's core steps from the command line: a folder scan filling a FileList through a
 * sink, the title pass in blocks, the sort, and the page writers. Each step has a ProgressBar and
 * checks stopIfInterrupted between units of work. Errors from the page writers become Failure
 * texts naming the path at fault. An interruption during a gallery is rethrown with how many
 * thumbnails were done. openPage starts xdg-open as a child process and waits for it, so an opener
 * that fails becomes the command's failure.
 */
#include "cli/ListSteps.h"

#include "base/CodePage.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "grid/FileList.h"
#include "lists/Collation.h"
#include "lists/ListSort.h"
#include "lists/PageTitle.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/JpegGalleryRun.h"
#include "pages/ListPage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <optional>

// Passed to posix_spawnp so that the opener inherits this process's environment.
extern char** environ;

namespace qorvel::cli {
namespace {

// Appends each found file as the window does (title cell empty) and reports failed listings.
class ListScanSink : public ScanSink {
public:
    ListScanSink(FileList& list, ProgressBar& progress) : list_(list), progress_(progress) {}

    void appendFile(const std::string& path, const std::string& name) override {
        // Checking before each file lets an interrupt stop the scan between two files.
        stopIfInterrupted();
        AppendEntry(list_.grid, list_.fileCount, path, name);
        // Column 2 is where readListTitles later stores titles; it starts empty here.
        list_.grid.setCell(2, list_.fileCount, std::string());
        progress_.show(static_cast<std::size_t>(list_.fileCount));
    }

    void listingFailed(const std::string& message) override {
        stopIfInterrupted();
        printMessage(message);
        // The walk goes on; the failure is only remembered for the result of scanFolders.
        failed_ = true;
    }

    bool failed() const { return failed_; }

private:
    FileList& list_;
    ProgressBar& progress_;
    bool failed_ = false;
};

// The title pass runs over this many entries at a time, so that progress shows between them.
constexpr std::size_t titleBlock = 256;

} // namespace

bool scanFolders(const std::vector<std::string>& folders, const ExtensionPair& extensions,
                 bool showProgress, FileList& list) {
    // The total is 0 because the number of files is not known before the walk.
    ProgressBar progress(showProgress, 0, "files");
    FileSystemListing listing;
    ListScanSink sink(list, progress);
    for (const std::string& folder : folders) {
        ScanFolder(Conventions::host(), listing, absolutePath(folder), "*.*", extensions, sink);
    }
    return !sink.failed();
}

void readListTitles(FileList& list, int startRow, bool convertTitles, bool showProgress) {
    // std::max raises a startRow of 0 or less to 1.
    const std::vector<int> rows = walkedRows(list.grid, std::max(startRow, 1));
    ProgressBar progress(showProgress, rows.size(), "titles");
    // Each block is a list of its own that the window's pass reads through to its end.
    for (std::size_t first = 0; first < rows.size(); first += titleBlock) {
        stopIfInterrupted();
        const std::size_t count = std::min(titleBlock, rows.size() - first);
        StringGrid block;
        // The entries sit at rows 1 to count, with one extra row before and one after; a full
        // block has 258 rows.
        block.setRowCount(static_cast<int>(count) + 2);
        for (std::size_t i = 0; i < count; ++i) {
            // Only column 0 goes into the block, and only column 2 is copied back into the list.
            block.setCell(0, static_cast<int>(i) + 1, list.grid.cell(0, rows[first + i]));
        }
        readTitles(block, 1, convertTitles);
        for (std::size_t i = 0; i < count; ++i) {
            list.grid.setCell(2, rows[first + i], block.cell(2, static_cast<int>(i) + 1));
        }
        progress.show(first + count);
    }
}

void sortList(FileList& list, SortKey key) {
    stopIfInterrupted();
    // Names are collated using the host code page and the user's locale.
    Collation collation(CodePage::host(), userCollationLocale());
    if (key == SortKey::Name) {
        sortByFileName(list.grid, collation);
    } else {
        sortByTitle(list.grid, collation);
    }
}

std::vector<LeftOutPicture> writePage(const FileList& list, PageKind kind,
                                      const std::string& pagePath, unsigned jobs, bool showProgress,
                                      const GalleryOptions& gallery) {
    stopIfInterrupted();
    const Conventions& host = Conventions::host();
    // Both counts start at 0, so an interruption before the first gallery callback reports "0 of
    // 0".
    std::size_t written = 0;
    std::size_t total = 0;
    std::vector<LeftOutPicture> leftOut;
    try {
        switch (kind) {
        case PageKind::List:
            writeListPage(host, list.grid, pagePath);
            break;
        case PageKind::Frame:
            writeFramePages(host, list.grid, pagePath);
            break;
        case PageKind::Images:
            writeImageGalleryPage(host, list.grid, pagePath);
            break;
        case PageKind::Jpeg: {
            // The bar is made in the first callback, because the number of pictures is known only
            // then.
            std::optional<ProgressBar> progress;
            leftOut = writeJpegGallery(host, list.grid, pagePath, gallery, jobs,
                                       [&](std::size_t done, std::size_t pictures) {
                                           written = done;
                                           total = pictures;
                                           if (!progress) {
                                               progress.emplace(showProgress, total, "thumbnails");
                                           }
                                           progress->show(done);
                                           // The check comes after the progress update, so an
                                           // Interrupted thrown here carries the current counts to
                                           // the handler below.
                                           stopIfInterrupted();
                                       });
            break;
        }
        }
    } catch (const GalleryPictureError& error) {
        // A picture error names the picture's path rather than the page's.
        throw Failure(failureText(error.what(), error.path()));
    } catch (const PlatformError& error) {
        throw Failure(failureText(error.what(), pagePath));
    } catch (const Interrupted& interruption) {
        // Rethrown with the same signal but a message saying how far the thumbnails got and that
        // no page was written.
        throw Interrupted{interruption.signal,
                          fill(tr("stopped: {1} of {2} thumbnails written, no page written"),
                               {std::to_string(written), std::to_string(total)})};
    }
    return leftOut;
}

void reportLeftOutPictures(const std::vector<LeftOutPicture>& leftOut) {
    for (const LeftOutPicture& picture : leftOut) {
        printMessage(failureText(picture.reason, picture.path));
    }
}

void openPage(const std::string& pagePath) {
    const std::string url = fileUrl(Conventions::host(), pagePath);
    // posix_spawnp takes non-const char pointers, so the program name and the URL are copied into
    // writable buffers.
    char opener[] = "xdg-open";
    std::vector<char> urlText(url.begin(), url.end());
    urlText.push_back('\0');
    char* arguments[] = {opener, urlText.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH for the opener and returns an error number instead of setting
    // errno.
    const int error = posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ);
    if (error != 0) {
        throw Failure(fill(tr("{1} cannot be started: {2}"), {opener, std::strerror(error)}));
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it, so the child's status is not lost.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An opener killed by a signal counts as a failure, the same as one that exits with a nonzero
    // status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw Failure(fill(tr("{1} could not open {2}"), {opener, url}));
    }
}

} // namespace qorvel::cli
