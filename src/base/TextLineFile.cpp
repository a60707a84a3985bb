#include "base/TextLineFile.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An open file descriptor, closed once; close() reports what the kernel said.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::filesystem::path nativePath(const std::string& path) {
    return std::filesystem::path(path);
}

bool isOtherThanRegularFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(nativePath(path), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

// Linux follows at most this many links in one path.
constexpr int maxLinkHops = 40;

// The file a write lands in: symbolic links are followed one by one to the name that is not a
// link, so that the link stays a link even when that name does not exist yet. None for a link
// that cannot be read or a loop.
std::optional<std::filesystem::path> writeTarget(const std::string& path) {
    std::filesystem::path target = nativePath(path);
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
            return target;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return std::nullopt;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::nullopt;
}

// The folder that holds the target; "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A short hidden name in the target's folder: a name of its own, so that a target whose name is
// already near the 255-byte limit can still be replaced, and in the same folder, so that the
// rename stays on one file system.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& target) {
    static std::mt19937 generator{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".~qorvel%08x.tmp", static_cast<unsigned>(generator()));
    return target.parent_path() / name;
}

// Creates a fresh temporary file beside the target; a name that happens to exist is skipped.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryNameBeside(target);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The replacement keeps the replaced file's permission bits.
void copyPermissions(const std::filesystem::path& from, int to) {
    struct stat info {};
    if (::stat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(to, info.st_mode & 07777);
    }
}

// False when any byte could not be written.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A device takes the bytes as they come: no temporary file, nothing to sync.
void writeInPlace(const std::string& path, std::string_view bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!file) {
        throw PlatformError(fileCreateMessage(path));
    }
    if (!writeAll(file.get(), bytes) || !file.close()) {
        throw PlatformError(streamWriteMessage());
    }
}

// Makes the rename survive a power cut. Some file systems cannot sync a folder; the new content
// is then complete under the name already, so nothing is reported.
void syncFolder(const std::filesystem::path& folder) {
    const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor) {
        ::fsync(descriptor.get());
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
    std::error_code error;
    if (std::filesystem::is_directory(nativePath(path), error)) {
        throw PlatformError(fileOpenMessage(path));
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw PlatformError(fileOpenMessage(path));
    }
    std::string bytes;
    // Room for the whole file at once; a file that grows meanwhile is still read whole.
    const std::uintmax_t size = std::filesystem::file_size(nativePath(path), error);
    if (!error) {
        bytes.reserve(static_cast<std::size_t>(size));
    }
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) {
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
    const std::optional<std::filesystem::path> resolved = writeTarget(path);
    if (!resolved) {
        throw PlatformError(fileCreateMessage(path));
    }
    const std::filesystem::path& target = *resolved;
    std::filesystem::path temporary;
    Descriptor file(createTemporaryBeside(target, temporary));
    if (!file) {
        throw PlatformError(fileCreateMessage(path));
    }
    copyPermissions(target, file.get());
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
