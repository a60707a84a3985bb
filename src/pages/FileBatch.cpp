#include "pages/FileBatch.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {
namespace {

// An open file descriptor, closed once.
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

// Linux follows at most this many links in one path.
constexpr int maxLinkHops = 40;

} // namespace

std::optional<std::filesystem::path> pathBehindLinks(const std::string& path) {
    std::filesystem::path target(path);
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

namespace {

std::filesystem::path folderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A fresh hidden file beside the target, created with the target's permission bits when it
// exists, so that it is never readable by more than the file it replaces.
Descriptor createTemporaryBeside(const std::filesystem::path& target, mode_t mode,
                                 std::filesystem::path& temporary) {
    thread_local std::mt19937 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".~qorvel%08x.tmp", static_cast<unsigned>(generator()));
        temporary = folderOf(target) / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return Descriptor(fd);
        }
    }
    return Descriptor(-1);
}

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

} // namespace

void FileBatch::replace(const std::string& path, std::string_view bytes) {
    const std::optional<std::filesystem::path> resolved = pathBehindLinks(path);
    if (!resolved) {
        throw PlatformError(fileCreateMessage(path));
    }
    struct stat existing {};
    const bool exists = ::lstat(resolved->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        writeFileBytes(path, bytes);
        return;
    }
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    std::filesystem::path temporary;
    Descriptor file = createTemporaryBeside(*resolved, mode, temporary);
    if (!file) {
        throw PlatformError(fileCreateMessage(path));
    }
    const bool written =
        (!exists || ::fchmod(file.get(), mode) == 0) && writeAll(file.get(), bytes);
    if (!file.close() || !written) {
        ::unlink(temporary.c_str());
        throw PlatformError(streamWriteMessage());
    }
    if (::rename(temporary.c_str(), resolved->c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw PlatformError(fileCreateMessage(path));
    }
    folders_.push_back(folderOf(*resolved).string());
}

void FileBatch::sync() {
    std::set<std::string> folders(folders_.begin(), folders_.end());
    std::set<dev_t> fileSystems;
    for (const std::string& folder : folders) {
        const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!descriptor || ::fstat(descriptor.get(), &info) != 0) {
            throw PlatformError(streamWriteMessage());
        }
        if (fileSystems.insert(info.st_dev).second && ::syncfs(descriptor.get()) != 0) {
            throw PlatformError(streamWriteMessage());
        }
    }
    // syncfs commits the renames on the file systems seen here; a folder's own sync is what
    // POSIX promises for them everywhere. Some file systems cannot sync a folder: the files are
    // then durable under their names already, so nothing is reported.
    for (const std::string& folder : folders) {
        const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (descriptor) {
            ::fsync(descriptor.get());
        }
    }
}

} // namespace qorvel
