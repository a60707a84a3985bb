/*
 * Checks FileBatch. Each replace is expected to make the new contents readable at once, keep the
 * file's permissions and symlinks, and count every call, including a repeated path. Once sync has
 * run, no temporary files may remain under the folder. A failed replace must raise PlatformError
 * with the create or write message. It must also leave the path as it was and not add to the
 * batch's size.
 */
#include "pages/FileBatch.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace qorvel::testing {
namespace {

// The stat result is not checked; if stat fails, info stays zeroed and 0 is returned.
mode_t permissionsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The 07777 mask keeps the permission and special bits and drops the file-type bits.
    return info.st_mode & 07777;
}

TEST(FileBatchTest, ReplacedFilesAreCompleteAtOnceAndSyncedTogether) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.file("other"));
    const std::string fresh = folder.file("fresh.jpg");
    const std::string kept = folder.write("kept.jpg", "old");
    ::chmod(kept.c_str(), 0640);
    const std::string target = folder.write("target.jpg", "old target");
    std::filesystem::create_symlink("target.jpg", folder.file("link.jpg"));
    const std::string elsewhere = folder.file("other/x.jpg");

    FileBatch batch;
    batch.replace(fresh, "one");
    batch.replace(kept, "two");
    // Writing through the link must change its target and leave the link itself a symlink.
    batch.replace(folder.file("link.jpg"), "three");
    batch.replace(elsewhere, "four");
    // A second replace of the same path counts again, which is why the size is 5 for four files.
    batch.replace(fresh, "five");
    EXPECT_EQ(readBytes(fresh), "five");
    EXPECT_EQ(readBytes(kept), "two");
    EXPECT_EQ(permissionsOf(kept), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.jpg")));
    EXPECT_EQ(readBytes(target), "three");
    EXPECT_EQ(readBytes(elsewhere), "four");
    EXPECT_EQ(batch.size(), 5u);
    batch.sync();
    // The check covers the subfolder too, so the replace made there must also leave nothing
    // behind.
    EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
}

TEST(FileBatchTest, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    TemporaryFolder folder;
    folder.write("file", "a file where a folder should be");
    std::filesystem::create_directory(folder.file("folder.jpg"));
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.file("missing/a.jpg"), fileCreateMessage(folder.file("missing/a.jpg"))},
        {folder.file("file/a.jpg"), fileCreateMessage(folder.file("file/a.jpg"))},
        {folder.file(std::string(300, 'n')), fileCreateMessage(folder.file(std::string(300, 'n')))},
        {folder.file("folder.jpg"), fileCreateMessage(folder.file("folder.jpg"))},
        {"/dev/full", streamWriteMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileBatch batch;
        try {
            batch.replace(c.path, std::string(10000, 'x'));
            ADD_FAILURE() << "no failure";
        } catch (const PlatformError& failure) {
            EXPECT_EQ(failure.what(), c.message);
        }
        // A failed replace must not be counted in the batch.
        EXPECT_EQ(batch.size(), 0u);
    }
    // The directory standing where the file should be survives the failed replace.
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder.jpg")));
    EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
}

} // namespace
} // namespace qorvel::testing
