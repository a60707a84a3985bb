#include "base/FileMetadata.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qorvel {
namespace {

// Calls fill(buffer, size) with a buffer that grows until what it returns fits; the size it
// returns for (nullptr, 0) is only a hint, since the value may grow in between.
template <typename Fill> bool readSized(std::string& out, Fill fill) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t needed = fill(nullptr, 0);
        if (needed < 0) {
            return false;
        }
        out.resize(static_cast<std::size_t>(needed));
        const ssize_t got = fill(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}

bool unsupported(int error) {
    return error == ENOTSUP;
}

// The names of a NUL-separated list.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find('\0', start), list.size());
        if (end > start) {
            names.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

bool namesOf(int fd, std::vector<std::string>& names) {
    std::string list;
    if (!readSized(list, [fd](char* buffer, std::size_t size) {
            return ::flistxattr(fd, buffer, size);
        })) {
        return unsupported(errno);
    }
    names = splitNames(list);
    return true;
}

bool copyOwner(const struct stat& fromInfo, int to) {
    struct stat toInfo {};
    if (::fstat(to, &toInfo) != 0) {
        return false;
    }
    if (toInfo.st_uid == fromInfo.st_uid && toInfo.st_gid == fromInfo.st_gid) {
        return true;
    }
    return ::fchown(to, fromInfo.st_uid, fromInfo.st_gid) == 0;
}

// Attributes the fresh file inherited (a folder's default ACL) that the old file did not have are
// removed, so that the replacement grants no more than the old file did.
bool copyAttributes(const std::string& from, int to) {
    ExtendedAttributes attributes;
    std::vector<std::string> present;
    if (!readExtendedAttributes(from, attributes) || !namesOf(to, present)) {
        return false;
    }
    for (const std::string& name : present) {
        const bool kept = std::any_of(attributes.begin(), attributes.end(),
                                      [&name](const auto& entry) { return entry.first == name; });
        if (!kept && ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    for (const auto& [name, value] : attributes) {
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Linux shows the umask in the process's status; reading it there leaves it alone for the other
// threads, where setting and restoring it would not.
std::optional<mode_t> umaskFromStatus() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            char* end = nullptr;
            const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
            if (end != line.c_str() + 6 && mask <= 0777) {
                return static_cast<mode_t>(mask);
            }
        }
    }
    return std::nullopt;
}

mode_t currentUmask() {
    if (const std::optional<mode_t> mask = umaskFromStatus()) {
        return *mask;
    }
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

} // namespace

bool readExtendedAttributes(const std::string& path, ExtendedAttributes& attributes) {
    attributes.clear();
    std::string list;
    if (!readSized(list, [&path](char* buffer, std::size_t size) {
            return ::listxattr(path.c_str(), buffer, size);
        })) {
        return unsupported(errno);
    }
    for (const std::string& name : splitNames(list)) {
        std::string value;
        if (!readSized(value, [&](char* buffer, std::size_t size) {
                return ::getxattr(path.c_str(), name.c_str(), buffer, size);
            })) {
            // Removed since it was listed.
            if (errno == ENODATA) {
                continue;
            }
            return false;
        }
        attributes.emplace_back(name, std::move(value));
    }
    return true;
}

bool copyFileMetadata(const std::string& from, const struct stat& fromInfo, int to) {
    return copyOwner(fromInfo, to) && copyAttributes(from, to) &&
           ::fchmod(to, fromInfo.st_mode & 07777) == 0;
}

mode_t newFileMode() {
    return 0666 & ~currentUmask();
}

} // namespace qorvel
