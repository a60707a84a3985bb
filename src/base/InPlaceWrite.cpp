/*
 * Writes new bytes over an existing regular file in place while a synced copy of its old content
 * waits in a backup file. writeInPlaceBehindBackup opens the target read-write, reads the old
 * bytes, and asks backupIn for a copy, first in the target's folder and then in
 * backupFolderElsewhere(). overwrite then rewrites the file from offset 0. The backup is removed
 * once the file holds either the new or the restored old content; otherwise it is kept and named
 * in the error.
 */
#include "base/InPlaceWrite.h"

#include "base/FileOpening.h"
#include "base/Messages.h"
#include "base/PlatformError.h"

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qorvel {
namespace {

// A synced copy of the bytes in the folder; none when the folder takes no file or the copy
// cannot be made whole.
std::optional<std::filesystem::path> backupIn(const std::filesystem::path& folder,
                                              std::string_view bytes) {
    std::filesystem::path backup;
    FileHandle file = createFreshFile(folder, ".bak", backup);
    if (!file) {
        return std::nullopt;
    }
    // The fsync comes before close so the copy is on disk before the original is touched; a
    // failing close also counts, since it can report a deferred write error.
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (!file.close() || !written) {
        ::unlink(backup.c_str());
        return std::nullopt;
    }
    // Syncs the folder so the backup's name, not only its bytes, survives a power cut.
    syncFolder(folder);
    return backup;
}

// The bytes at the start of the file and nothing after them, synced.
bool overwrite(int fd, std::string_view bytes) {
    // The seek is needed because readToEnd left the position at the end. The truncate drops any
    // tail: 10 new bytes over 30 old leave exactly 10.
    return ::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

void removeBackup(const std::filesystem::path& backup) {
    ::unlink(backup.c_str());
    syncFolder(folderOf(backup));
}

} // namespace

std::filesystem::path backupFolderElsewhere() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : std::filesystem::path("/var/tmp");
}

void writeInPlaceBehindBackup(const std::string& path, const std::filesystem::path& target,
                              std::string_view bytes) {
    FileHandle file = openExistingForWriting(target.string(), O_RDWR);
    struct stat info {};
    std::string old;
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !readToEnd(file.get(), old)) {
        throw PlatformError(fileCreateMessage(path));
    }
    std::optional<std::filesystem::path> backup = backupIn(folderOf(target), old);
    if (!backup) {
        backup = backupIn(backupFolderElsewhere(), old);
    }
    if (!backup) {
        throw PlatformError(fileCreateMessage(path));
    }
    if (overwrite(file.get(), bytes)) {
        removeBackup(*backup);
        return;
    }
    // The first overwrite may have stopped anywhere, so the old bytes are written back from offset
    // 0 the same way.
    if (overwrite(file.get(), old)) {
        removeBackup(*backup);
        throw PlatformError(streamWriteMessage());
    }
    throw PlatformError(oldContentKeptMessage(streamWriteMessage(), backup->string()));
}

} // namespace qorvel
