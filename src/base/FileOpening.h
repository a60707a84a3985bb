#pragma once

// Opening files without ever waiting: a listed pipe without a writer, or a page name that is a pipe
// without a reader, must not hold the window.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qorvel {

// An open file descriptor, closed once; close() reports what the kernel said.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) noexcept : fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over; the handle no longer closes it.
    int release();
    bool close();

private:
    int fd_;
};

// Opens a regular file for reading. Anything else (a pipe, a socket, a device, a folder) is
// refused with "ファイル %s は開けません" without being opened in a way that waits or has an
// effect; reads from the descriptor then behave as for any regular file.
FileHandle openRegularFileForReading(const std::string& path);
// The same as a stdio stream, for libraries that read through one; the caller closes it.
std::FILE* openRegularFileStream(const std::string& path);

// Opens an existing file for writing (flags: O_WRONLY or O_RDWR and any of O_TRUNC) without
// waiting: a pipe that no one reads fails at once with ENXIO. An invalid handle, with errno set,
// when it cannot be opened. Writes then block as usual.
FileHandle openExistingForWriting(const std::string& path, int flags);

// Creates a file of a fresh hidden name (".~qorvel" + 8 hex digits + suffix) in the folder,
// readable and writable by its owner only, and sets created to its path. A short name of its own,
// so that a file whose name is near the 255-byte limit can still have one beside it. An invalid
// handle, with errno set, when the folder takes no new file.
FileHandle createFreshFile(const std::filesystem::path& folder, const char* suffix,
                           std::filesystem::path& created);

// The name a write lands in: symbolic links are followed one by one to the name that is not a
// link, so that a link stays a link even when that name does not exist yet. None for a link that
// cannot be read or a loop.
std::optional<std::filesystem::path> pathBehindLinks(const std::filesystem::path& path);

// The folder that holds the file; "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file);
// Makes a change of the folder's names (a rename, a new or removed file) survive a power cut. Some
// file systems cannot sync a folder; the names are then as they will stay, so nothing is reported.
void syncFolder(const std::filesystem::path& folder);

// Every byte from the descriptor's position to its end; false on a read error.
bool readToEnd(int fd, std::string& bytes);
// False when any byte could not be written.
bool writeAll(int fd, std::string_view bytes);

} // namespace qorvel
