#include "pages/FileBatch.h"

#include "base/FileMetadata.h"
#include "base/FileOpening.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {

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
    const mode_t mode = exists ? (existing.st_mode & 07777) : newFileMode();
    std::filesystem::path temporary;
    FileHandle file = createFreshFile(folderOf(*resolved), ".tmp", temporary);
    if (!file) {
        throw PlatformError(fileCreateMessage(path));
    }
    // Made readable by its owner only, then given the mode of the file it replaces, so that it is
    // never more open than that file.
    const bool written = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), bytes);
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
        const FileHandle descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
        syncFolder(folder);
    }
}

} // namespace qorvel
