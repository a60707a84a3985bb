#pragma once

// Many small files replaced one after another and made durable together, for a gallery's
// thumbnails: a sync per file costs a disk flush each (several milliseconds, far more on a USB
// stick), one sync for the whole batch costs about one.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

class FileBatch {
public:
    // Replaces the file's content at once: the bytes go to a temporary file beside it, which is
    // renamed over the file without waiting for the disk. Readers then find the new content whole
    // under the name, but a power cut before sync() may leave the file empty or cut. A replaced
    // file keeps its permission bits (the temporary file is never more open than the file it
    // replaces); a symbolic link stays a link and its target is replaced; a target that is not a
    // regular file goes to writeFileBytes. The failures are writeFileBytes's, and leave the old
    // file and no temporary file.
    void replace(const std::string& path, std::string_view bytes);

    // Makes every file replaced so far durable, with the renames: one syncfs for each file system
    // that holds them, then an fsync of each of their folders. syncfs writes the other dirty
    // files of that file system too, but as one journal commit instead of one per file, and
    // reports a writeback failure of any of them: "ストリームへの書き込みエラー".
    void sync();

    std::size_t size() const { return folders_.size(); }

private:
    // The folder of each file replaced, in order; the same folder may come many times.
    std::vector<std::string> folders_;
};

} // namespace qorvel
