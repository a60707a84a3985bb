/*
 * Tests the helpers used when a fresh file replaces another. copyFileMetadata must give the fresh
 * file the old file's mode, owner, group and extended attributes, including the access ACL, and
 * must drop attributes the fresh file carried before the copy. newFileMode must follow the process
 * umask. The first test is skipped where the file system takes no user attributes or ACLs.
 */
#include "base/FileMetadata.h"
#include "base/FileOpening.h"
#include "support/FileAttributes.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qorvel {
namespace {

namespace fs = std::filesystem;
using testing::accessAclLettingRead;
using testing::accessAclName;
using testing::extendedAttribute;
using testing::setExtendedAttribute;

// A failed stat is reported as a test failure, and the zeroed structure is still returned.
struct stat statusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info;
}

TEST(FileMetadataTest, AFreshFileTakesTheOwnerAttributesAndModeOfTheFileItReplaces) {
    const testing::TemporaryFolder folder;
    const std::string original = folder.write("page.html", "old");
    // Only root may change the owner. Otherwise the owner stays the test's own, and the fresh file
    // is compared only against the original.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(original.c_str(), 12345, 12346), 0);
    }
    // Set after the owner, whose change clears the set-user-ID bit.
    ASSERT_EQ(::chmod(original.c_str(), 04640), 0);
    if (!setExtendedAttribute(original, "user.note", "kept") ||
        !setExtendedAttribute(original, accessAclName, accessAclLettingRead(4242))) {
        GTEST_SKIP() << "no extended attributes or ACLs here";
    }
    // Read before the copy, so the ACL can be compared byte for byte afterwards.
    const std::string acl = *extendedAttribute(original, accessAclName);

    fs::path fresh;
    const FileHandle file = createFreshFile(folder.path(), ".tmp", fresh);
    ASSERT_TRUE(file);
    // Inherited or left over: the replacement must not carry it.
    ASSERT_TRUE(setExtendedAttribute(fresh.string(), "user.stale", "x"));
    ASSERT_TRUE(copyFileMetadata(original, statusOf(original), file.get()));

    const struct stat before = statusOf(original);
    const struct stat after = statusOf(fresh.string());
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, 12345u);
    }
    ExtendedAttributes kept;
    ASSERT_TRUE(readExtendedAttributes(fresh.string(), kept));
    ExtendedAttributes expected;
    ASSERT_TRUE(readExtendedAttributes(original, expected));
    // Both lists are sorted because the test assumes no order of listing.
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(extendedAttribute(fresh.string(), "user.note"), "kept");
    EXPECT_EQ(extendedAttribute(fresh.string(), accessAclName), acl);
    EXPECT_EQ(extendedAttribute(fresh.string(), "user.stale"), std::nullopt);
}

// Worked example: with mask 022, 0666 & ~022 = 0644; with mask 0777, nothing is left, so the mode
// is 0.
TEST(FileMetadataTest, ANewFileModeIsWhatTheUmaskLeavesOf0666) {
    const std::vector<std::pair<mode_t, mode_t>> cases = {
        {022, 0644}, {077, 0600}, {0, 0666}, {027, 0640}, {0777, 0}};
    // umask returns the mask it replaces, which is saved here and restored at the end so later
    // tests keep their mask.
    const mode_t previous = ::umask(022);
    for (const auto& [mask, mode] : cases) {
        ::umask(mask);
        EXPECT_EQ(newFileMode(), mode) << std::oct << mask;
    }
    ::umask(previous);
}

} // namespace
} // namespace qorvel
