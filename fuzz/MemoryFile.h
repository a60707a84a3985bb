#pragma once

// A file in memory that the readers under test open by path, refilled for each input, so that a
// run touches no disk and leaves nothing behind.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace qorvel::fuzzing {

class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("qorvel-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) {
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The file's whole content becomes the bytes.
    const std::string& holding(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0) {
            std::abort();
        }
        for (std::size_t done = 0; done < size;) {
            const ssize_t written =
                ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (written <= 0) {
                std::abort();
            }
            done += static_cast<std::size_t>(written);
        }
        return path_;
    }

private:
    int fd_;
    std::string path_;
};

// The one file of a fuzz target's process.
inline MemoryFile& memoryFile() {
    static MemoryFile file;
    return file;
}

} // namespace qorvel::fuzzing
