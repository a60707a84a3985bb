/*
 * Opens and writes files at the POSIX descriptor level. Regular files are opened for reading only
 * after their type is checked before and after the open; existing files are opened for writing
 * without waiting on the open; hidden, randomly named files are created in a folder. FileHandle
 * holds one descriptor or -1, and its move assignment closes the one it held before taking the
 * other's. Smaller helpers follow symbolic links, name a file's folder, flush a folder's entries,
 * and loop reads and writes until done.
 */
#include "base/FileOpening.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {
namespace {

bool isRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// O_NONBLOCK was only there for the open; later reads and writes wait as usual.
bool clearNonBlocking(int fd) {
    // The other status flags are read first and written back unchanged, with only O_NONBLOCK
    // removed.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this check, self-assignment would close the descriptor and then take back -1.
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release() {
    // The handle is left at -1 and the caller takes over the descriptor.
    return std::exchange(fd_, -1);
}

bool FileHandle::close() {
    const int fd = release();
    // An empty handle counts as closed, so close returns true for it.
    return fd < 0 || ::close(fd) == 0;
}

FileHandle openRegularFileForReading(const std::string& path) {
    // The type is looked at before the open, since opening a device may already act (a tape
    // rewinds, a terminal waits for its line); it is looked at again on what was opened, in case
    // the name was replaced meanwhile.
    if (!isRegular(path)) {
        throw PlatformError(fileOpenMessage(path));
    }
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_NONBLOCK keeps the open
    // of a FIFO from waiting for a writer.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // An open that failed, a name that now points at something other than a regular file, or a
    // failure to clear the flag all raise the same error.
    if (!file || !isRegular(file.get()) || !clearNonBlocking(file.get())) {
        throw PlatformError(fileOpenMessage(path));
    }
    return file;
}

std::FILE* openRegularFileStream(const std::string& path) {
    FileHandle file = openRegularFileForReading(path);
    std::FILE* stream = ::fdopen(file.get(), "rb");
    if (stream == nullptr) {
        throw PlatformError(fileOpenMessage(path));
    }
    // The handle gives up the descriptor only after fdopen succeeded, so afterwards the stream
    // alone owns it.
    file.release();
    return stream;
}

FileHandle openExistingForWriting(const std::string& path, int flags) {
    FileHandle file(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    // On failure the handle is closed but errno is put back, so the caller sees why fcntl failed
    // and gets an empty handle; no file-type check is made here.
    if (file && !clearNonBlocking(file.get())) {
        const int error = errno;
        file.close();
        errno = error;
    }
    return file;
}

FileHandle createFreshFile(const std::filesystem::path& folder, const char* suffix,
                           std::filesystem::path& created) {
    // One generator per thread, seeded once, so threads need no lock around it.
    thread_local std::mt19937 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[64];
        // The leading dot hides the file in listings; eight hex digits come from the generator,
        // followed by the caller's suffix.
        std::snprintf(name, sizeof name, ".~qorvel%08x%s", static_cast<unsigned>(generator()),
                      suffix);
        created = folder / name;
        // O_EXCL makes the open fail instead of reusing a name that already exists; the file
        // starts readable and writable by its owner only.
        FileHandle file(::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        // Any error other than a name collision ends the search at once with an empty handle and
        // errno set; created still holds the last name tried.
        if (file || errno != EEXIST) {
            return file;
        }
    }
    return FileHandle();
}

namespace {

// Linux follows at most this many links in one path.
constexpr int maxLinkHops = 40;

} // namespace

std::optional<std::filesystem::path> pathBehindLinks(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
            return target;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return std::nullopt;
        }
        // A relative target is taken against the link's own folder: a link /a/b pointing at c
        // continues with /a/c.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // A chain longer than the hop limit, such as a loop of links, gives no path.
    return std::nullopt;
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    // A bare file name such as "file.txt" lives in the current folder, ".".
    return folder.empty() ? std::filesystem::path(".") : folder;
}

void syncFolder(const std::filesystem::path& folder) {
    // Flushes the folder's entries, such as a name just renamed into it, to storage; a folder that
    // cannot be opened is skipped, and an fsync failure is ignored.
    const FileHandle descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor) {
        ::fsync(descriptor.get());
    }
}

bool readToEnd(int fd, std::string& bytes) {
    // The bytes are appended to what the string already holds; read errors other than EINTR give
    // false with errno set.
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A short write is continued from where it stopped; a write of zero bytes counts as a
        // failure so the loop cannot spin.
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace qorvel
