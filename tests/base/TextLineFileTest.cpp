/*
 * Tests splitLines, which cuts bytes into lines, and the file helpers writeLines, readLines and
 * readFileBytes, each test working in its own temporary folder. The cases expect every written
 * line to end in CR LF, and reading to split on CR LF, CR or LF and to stop at a NUL byte. The
 * fixture lists the folder after writes to catch leftover temporary files, and checks the exact
 * message of each PlatformError raised. The remaining cases cover replacing a file: through
 * symbolic links, with permissions, hard links and identity kept, and with the old content back
 * after a write cut short by a size limit.
 */
#include "base/TextLineFile.h"
#include "support/FileAttributes.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include "base/Messages.h"
#include "base/PlatformError.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Shift-JIS 表 and ソ: their second byte is 0x5C.
const std::string sjisLine = "\x95\x5C\x83\x5C,x";

TEST(SplitLinesTest, BreaksAndTheEndOfText) {
    // A final break adds no empty line. "a\r\r\nb" gives a, "", b because the lone CR ends "a" and
    // the CR LF pair ends an empty line. "\n\r" gives two empty lines, since LF then CR is not a
    // pair. Text ends at the first NUL: "a\0b\r\nc" gives only "a", and "\0a" gives no lines at
    // all. The Shift_JIS trail bytes 0x5C are kept as they are.
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
        {"\n\r", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {" a \t\r\n", {" a \t"}},
        {"a\0b\r\nc"s, {"a"}},
        {"ab\r\n\0\r\nc"s, {"ab"}},
        {"\0a"s, {}},
        {sjisLine + "\r\n" + sjisLine, {sjisLine, sjisLine}},
    };
    for (const auto& [bytes, lines] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        EXPECT_EQ(splitLines(bytes), lines);
    }
}

using testing::FileSizeLimit;

class TextLineFileTest : public ::testing::Test {
protected:
    testing::TemporaryFolder temporary_;
    // Declared after temporary_, so member order guarantees the folder exists before its path is
    // read.
    fs::path folder_ = temporary_.path();

    // Joins a name onto the test's folder.
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    // The names in the folder, sorted: shows a temporary file left behind.
    Lines entries() const {
        Lines names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string readRaw(const std::string& path) {
        // Binary mode returns the bytes exactly as stored, CR LF included.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeRaw(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next call.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Fails the test if no error is raised. An exception of any other type is not caught here and
    // ends the test as an error.
    static void expectFailure(const std::function<void()>& action, const std::string& message) {
        try {
            action();
            ADD_FAILURE() << "no failure raised";
        } catch (const PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
};

TEST_F(TextLineFileTest, WritesEveryLineFollowedByCrLfAndReadsItBack) {
    const std::vector<std::pair<Lines, std::string>> cases = {
        {{}, ""},
        {{"a"}, "a\r\n"},
        {{""}, "\r\n"},
        {{"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {{"a", ""}, "a\r\n\r\n"},
        {{" x ", sjisLine}, " x \r\n" + sjisLine + "\r\n"},
    };
    // Every case writes the same path, so each one also replaces the previous case's file. The
    // entries check shows nothing else was left in the folder.
    for (const auto& [lines, bytes] : cases) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const std::string path = file("list.ini");
        writeLines(path, lines);
        EXPECT_EQ(readRaw(path), bytes);
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(readLines(path), lines);
        EXPECT_EQ(entries(), Lines{"list.ini"});
    }
}

TEST_F(TextLineFileTest, ReadsTheWholeFile) {
    std::string bytes;
    // Builds more than 200000 bytes that cycle through CR LF, CR and LF endings.
    for (int i = 0; bytes.size() < 200000; ++i) {
        bytes += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    }
    const std::string path = file("big.txt");
    // readFileBytes returns the NUL and the tail, but readLines stops at the NUL, so its lines
    // match splitLines of the part before it.
    writeRaw(path, bytes + "\0tail\r\n"s);
    EXPECT_EQ(readFileBytes(path), bytes + "\0tail\r\n"s);
    const Lines lines = readLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines, splitLines(bytes));
    EXPECT_EQ(lines.front(), "line 0");
}

TEST_F(TextLineFileTest, RewriteReplacesTheContent) {
    const std::string path = file("a.ini");
    // The thousand-line file must shrink to the new content, with no old tail left after it.
    writeLines(path, Lines(1000, "a long line of the first content"));
    writeLines(path, {"b"});
    EXPECT_EQ(readRaw(path), "b\r\n");
    writeLines(path, {});
    EXPECT_EQ(readRaw(path), "");
    EXPECT_EQ(entries(), Lines{"a.ini"});
}

TEST_F(TextLineFileTest, ReplacesAFileWhoseNameHasTheLongestLength) {
    // 255 bytes is the name limit on common Linux file systems, so no longer name can be made next
    // to this one. Replacing the file must still work and leave only this name.
    const std::string name(255, 'n');
    const std::string path = file(name);
    writeLines(path, {"one"});
    writeLines(path, {"two"});
    EXPECT_EQ(readRaw(path), "two\r\n");
    EXPECT_EQ(entries(), Lines{name});
}

TEST_F(TextLineFileTest, ReplacedFileKeepsItsPermissions) {
    const std::string path = file("a.ini");
    writeRaw(path, "old\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeLines(path, {"new"});
    EXPECT_EQ(readRaw(path), "new\r\n");
    EXPECT_EQ(static_cast<int>(fs::status(path).permissions() & fs::perms::all), 0640);
}

// A write through a link lands where the link points and the link stays as it was; a link that
// leads nowhere a file can be made fails like any name that cannot be created.
TEST_F(TextLineFileTest, WritingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    struct Case {
        const char* name;
        std::string linkText;
        std::string landsIn; // empty: the write fails
    };
    const std::vector<Case> cases = {
        {"absolute, to a file", file("real/a.LST"), file("real/a.LST")},
        {"relative, to a file", "real/a.LST", file("real/a.LST")},
        {"to a link to a file", "hop.LST", file("real/a.LST")},
        {"to a name not made yet", "real/new.LST", file("real/new.LST")},
        {"into a missing folder", "gone/a.LST", ""},
        {"to itself", "link.LST", ""},
    };
    fs::create_directory(folder_ / "real");
    // A relative link into real/, used by the case whose link points at another link.
    fs::create_symlink("real/a.LST", folder_ / "hop.LST");
    const std::string link = file("link.LST");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the target, removes real/new.LST and remakes the link, so no case
        // depends on the one before it.
        writeRaw(file("real/a.LST"), "old\r\n");
        fs::remove(file("real/new.LST"));
        fs::remove(link);
        fs::create_symlink(c.linkText, link);
        if (c.landsIn.empty()) {
            // A link into a missing folder, or to itself, fails with the create message under the
            // link's own name, and the real file keeps its old content.
            expectFailure([&] { writeLines(link, {"new"}); }, fileCreateMessage(link));
            EXPECT_EQ(readRaw(file("real/a.LST")), "old\r\n");
        } else {
            writeLines(link, {"new"});
            EXPECT_EQ(readRaw(c.landsIn), "new\r\n");
        }
        // The link text is the same after every case, so a write never replaces the link with a
        // regular file.
        EXPECT_EQ(fs::read_symlink(link), c.linkText);
        EXPECT_EQ(entries(), (Lines{"hop.LST", "link.LST", "real"}));
        EXPECT_EQ(testing::temporaryFilesUnder(temporary_.path()), Lines{});
        // A failed write must not create the missing folder the link points into.
        EXPECT_FALSE(fs::exists(folder_ / "gone"));
    }
}

TEST_F(TextLineFileTest, ReadingWhatCannotBeOpenedRaisesTheOpenError) {
    writeRaw(file("plain"), "x");
    fs::create_directory(folder_ / "dir");
    for (const std::string& path : {file("missing.ini"), file("missing/a.ini"), file("plain/a.ini"),
                                    file("dir"), file(std::string(256, 'n'))}) {
        SCOPED_TRACE(path);
        expectFailure([&] { readLines(path); }, fileOpenMessage(path));
        EXPECT_EQ(fileOpenMessage(path), "ファイル " + path + " は開けません");
    }
}

TEST_F(TextLineFileTest, WritingWhereNoFileCanBeMadeRaisesTheCreateError) {
    writeRaw(file("plain"), "x");
    fs::create_directory(folder_ / "dir");
    for (const std::string& path :
         {file("missing/a.ini"), file("plain/a.ini"), file("dir"), file(std::string(256, 'n'))}) {
        SCOPED_TRACE(path);
        expectFailure([&] { writeLines(path, {"a"}); }, fileCreateMessage(path));
        EXPECT_EQ(entries(), (Lines{"dir", "plain"}));
        EXPECT_TRUE(fs::is_empty(folder_ / "dir"));
        EXPECT_EQ(readRaw(file("plain")), "x");
    }
}

TEST_F(TextLineFileTest, AFullDeviceRaisesTheWriteErrorAndStaysADevice) {
    // On Linux every write to this device fails for lack of space; it must raise the write error
    // and leave the device node in place.
    const std::string device = "/dev/full";
    if (!fs::is_character_file(device)) {
        GTEST_SKIP() << "no " << device;
    }
    expectFailure([&] { writeLines(device, {"a", "b"}); }, streamWriteMessage());
    EXPECT_TRUE(fs::is_character_file(device));
}

TEST_F(TextLineFileTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string existing = file("a.ini");
    writeRaw(existing, "old line\r\n");
    // About a megabyte of lines, far past the 4096-byte limit set below, so the write fails
    // part-way.
    const Lines bigLines(20000, "a line of text that is long enough to pass the limit");
    // The existing file must keep its content; for the new name nothing may be left behind.
    for (const std::string& path : {existing, file("new.ini")}) {
        SCOPED_TRACE(path);
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            expectFailure([&] { writeLines(path, bigLines); }, streamWriteMessage());
        }
        EXPECT_EQ(readRaw(existing), "old line\r\n");
        EXPECT_EQ(entries(), Lines{"a.ini"});
    }
}

// Saving over a user's file changes its bytes only. Where a rename keeps everything the file is
// replaced; a file with other names, or in a folder that takes no new file, is written in place.
TEST_F(TextLineFileTest, SavingOverAUsersFileKeepsWhatTheUserHad) {
    // A backup that cannot lie beside the file goes here, checked to be left empty.
    const testing::TemporaryFolder backups;
    // The value is copied to a string before setenv, which may change the storage getenv's pointer
    // refers to; afterwards the pointer is only tested for null.
    const char* previousTmpdir = std::getenv("TMPDIR");
    const std::string previous = previousTmpdir ? previousTmpdir : "";
    ::setenv("TMPDIR", backups.path().c_str(), 1);
    for (const testing::UserFileKind& kind : testing::userFileKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string path = file("page.html");
        writeRaw(path, "old\r\n");
        ::chmod(path.c_str(), 0640);
        std::unique_ptr<testing::ImmutableFolder> immutable;
        // Some kinds cannot be set up on every system; those are reported and passed over.
        if (!kind.prepare(path, immutable)) {
            std::cout << "skipped: " << kind.name << " cannot be made here\n";
        } else {
            const testing::FileIdentity before = testing::identityOf(path);
            const ino_t inode = testing::inodeOf(path);
            writeLines(path, {"new"});
            EXPECT_EQ(readRaw(path), "new\r\n");
            EXPECT_EQ(testing::identityOf(path), before);
            // The inode stays the same exactly when this kind is expected to be written in place
            // rather than replaced.
            EXPECT_EQ(testing::inodeOf(path) == inode, kind.writtenInPlace);
            if (fs::exists(testing::secondLinkOf(path))) {
                EXPECT_EQ(readRaw(testing::secondLinkOf(path)), "new\r\n");
            }
            // No temporary file may remain beside the file, and no backup in the TMPDIR folder.
            EXPECT_EQ(testing::temporaryFilesUnder(folder_.string()), Lines{});
            EXPECT_TRUE(fs::is_empty(backups.path()));
        }
        // Reset before the removals, so whatever prepare set up is undone before the files are
        // deleted.
        immutable.reset();
        fs::remove(path);
        fs::remove(testing::secondLinkOf(path));
    }
    // Restores TMPDIR as it was, or removes it if it was unset.
    if (previousTmpdir) {
        ::setenv("TMPDIR", previous.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

// Written in place, a failure part-way puts the old content back under the name.
TEST_F(TextLineFileTest, AnInPlaceWriteThatFailsPartWayPutsTheOldContentBack) {
    const std::string path = file("page.html");
    writeRaw(path, "old line\r\n");
    // The second name makes this a file with other names, which the comment above says is written
    // in place.
    fs::create_hard_link(path, file("link.html"));
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        expectFailure([&] { writeLines(path, Lines(20000, "a line long enough")); },
                      streamWriteMessage());
    }
    EXPECT_EQ(readRaw(path), "old line\r\n");
    // Both names must still refer to the one file, so the old content was put back in place rather
    // than under a new file.
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(entries(), (Lines{"link.html", "page.html"}));
}

TEST_F(TextLineFileTest, ANewFileGetsTheModeOfTheUmask) {
    // Umask 027 clears group write and every bit for others; the test expects owner read and write
    // plus group read to be what remains.
    const mode_t previous = ::umask(027);
    writeLines(file("new.html"), {"a"});
    ::umask(previous);
    EXPECT_EQ(fs::status(file("new.html")).permissions() & fs::perms::all,
              static_cast<fs::perms>(0640));
}

} // namespace
} // namespace qorvel
