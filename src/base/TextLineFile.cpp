#include "base/TextLineFile.h"

#include "base/FileMetadata.h"
#include "base/FileOpening.h"
#include "base/InPlaceWrite.h"
#include "base/Messages.h"
#include "base/PlatformError.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {
namespace {

std::filesystem::path nativePath(const std::string& path) {
    return std::filesystem::path(path);
}

bool isOtherThanRegularFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(path), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

// A device or a pipe takes the bytes as they come: no temporary file, nothing to sync. A pipe
// that no one reads is refused at once instead of holding the window.
void writeInPlace(const std::string& path, std::string_view bytes) {
    FileHandle file = openExistingForWriting(path, O_WRONLY | O_TRUNC);
    if (!file) {
        throw PlatformError(fileCreateMessage(path));
    }
    if (!writeAll(file.get(), bytes) || !file.close()) {
        throw PlatformError(streamWriteMessage());
    }
}

} // namespace

std::vector<std::string_view> splitLineViews(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string_view> lines;
    // The next CR and the next LF, each found again only once passed, so that the text is
    // searched (with memchr) once for each of them.
    std::size_t nextCr = bytes.find('\r');
    std::size_t nextLf = bytes.find('\n');
    std::size_t start = 0;
    while (start < bytes.size()) {
        if (nextCr < start) {
            nextCr = bytes.find('\r', start);
        }
        if (nextLf < start) {
            nextLf = bytes.find('\n', start);
        }
        const std::size_t end = std::min(nextCr, nextLf);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (end == nextCr && end + 1 == nextLf ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> splitLines(std::string_view bytes) {
    const std::vector<std::string_view> views = splitLineViews(bytes);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string readFileBytes(const std::string& path) {
    const FileHandle file = openRegularFileForReading(path);
    std::string bytes;
    // Room for the whole file at once; a file that grows meanwhile is still read whole.
    struct stat info {};
    if (::fstat(file.get(), &info) == 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    if (!readToEnd(file.get(), bytes)) {
        throw PlatformError(fileOpenMessage(path));
    }
    return bytes;
}

std::vector<std::string> readLines(const std::string& path) {
    return splitLines(readFileBytes(path));
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    if (isOtherThanRegularFile(path)) {
        writeInPlace(path, bytes);
        return;
    }
    const std::optional<std::filesystem::path> resolved = pathBehindLinks(nativePath(path));
    if (!resolved) {
        throw PlatformError(fileCreateMessage(path));
    }
    const std::filesystem::path& target = *resolved;
    struct stat info {};
    const bool replaces = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // A rename would split a hard-linked file from its other names.
    if (replaces && info.st_nlink > 1) {
        writeInPlaceBehindBackup(path, target, bytes);
        return;
    }
    std::filesystem::path temporary;
    FileHandle file = createFreshFile(folderOf(target), ".tmp", temporary);
    // The temporary file stays private until it has what the replaced file had.
    const bool sameForTheUser =
        file && (replaces ? copyFileMetadata(target.string(), info, file.get())
                          : ::fchmod(file.get(), newFileMode()) == 0);
    if (!sameForTheUser) {
        if (file) {
            file.close();
            ::unlink(temporary.c_str());
        }
        if (replaces) {
            writeInPlaceBehindBackup(path, target, bytes);
            return;
        }
        throw PlatformError(fileCreateMessage(path));
    }
    // The content reaches the disk before the name points at it, so a power cut leaves either
    // the old file or the whole new one.
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (!file.close() || !written) {
        ::unlink(temporary.c_str());
        throw PlatformError(streamWriteMessage());
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw PlatformError(fileCreateMessage(path));
    }
    syncFolder(folderOf(target));
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    writeFileBytes(path, bytes);
}

} // namespace qorvel
