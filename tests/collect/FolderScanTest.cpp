/*
 * Tests the folder walk that reports matching files to a ScanSink. The first tests cover the
 * helpers that find and match extensions and classify entries. Next, ScanFolder runs over scripted
 * listings that fix the order, the failures and the open counts, and finally over real temporary
 * trees with links, hidden entries, hostile names and a lowered descriptor limit. ScanFolder takes
 * path conventions, a DirectoryListing that opens folders, a start path, a mask and an extension
 * pair. It calls appendFile for each matching entry and listingFailed when a folder cannot be
 * opened.
 */
#include "collect/FolderScan.h"
#include "support/HostileNames.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// The pair of extensions the walks accept; matching ignores letter case.
const ExtensionPair defaultExtensions{".htm", ".html"};
// The mask shows up in failure messages, which end with the folder joined to it.
const std::string mask = "*.*";

// Appended paths and failure messages in the order the walk reported them.
struct RecordingSink : ScanSink {
    // Paths and messages share one vector so their order relative to each other is checked; names
    // are kept separately.
    std::vector<std::string> events;
    std::vector<std::string> names;

    void appendFile(const std::string& path, const std::string& name) override {
        events.push_back(path);
        names.push_back(name);
    }
    void listingFailed(const std::string& message) override { events.push_back(message); }
};

// Takes its argument by value and sorts the copy, so real-tree results compare regardless of file
// system order.
std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// ---- Extensions and classification -----------------------------------------------------------

struct ExtensionCase {
    std::string name;
    ExtensionPair extensions;
    std::string extension;
    bool matches;
};

TEST(ScanExtensionTest, ComparesWholeExtensionsIgnoringLetterCase) {
    // An extension runs from the last dot to the end, the dot included. An empty member of the
    // pair matches only names with no extension: README matches {".txt", ""}, but notes., whose
    // extension is a lone dot, does not.
    const std::vector<ExtensionCase> cases = {
        {"INDEX.HTM", defaultExtensions, ".HTM", true},
        {"page.Html", defaultExtensions, ".Html", true},
        {"page.htm.bak", defaultExtensions, ".bak", false},
        {"page.shtml", defaultExtensions, ".shtml", false},
        {"a.tar.htm", defaultExtensions, ".htm", true},
        {".htm", defaultExtensions, ".htm", true},
        {"a.html", {".htm", ""}, ".html", false},
        {"a.htm", {"", ".HTM"}, ".htm", true},
        {"README", defaultExtensions, "", false},
        {"README", {".txt", ""}, "", true},
        {"README", {"", ".txt"}, "", true},
        {"notes.", {".txt", ""}, ".", false},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.name + " with " + c.extensions.first + "|" + c.extensions.second);
        EXPECT_EQ(extensionOf(c.name), c.extension);
        EXPECT_EQ(extensionMatches(c.name, c.extensions), c.matches);
    }
}

TEST(ScanExtensionTest, ShiftJisSecondBytesAreNotFolded) {
    const CodePage shiftJis(Encoding::ShiftJis);
    // 0x83 0x41 and 0x83 0x61 are two different katakana; their second bytes look like A and a.
    EXPECT_FALSE(extensionMatches(shiftJis, "x.\x83\x41", {".\x83\x61", ""}));
    EXPECT_TRUE(extensionMatches(shiftJis, "x.\x83\x41", {".\x83\x41", ""}));
    // A double-byte character before the dot does not disturb finding the extension.
    EXPECT_TRUE(extensionMatches(shiftJis, "\x95\x5C.HTM", defaultExtensions));
}

TEST(ScanEntryKindTest, OnlyPlainFoldersAreWalkedInto) {
    // Only 16 alone classifies as a plain folder; 16 with other bits added, and values without 16,
    // are Other.
    const std::vector<std::pair<std::uint32_t, EntryKind>> attributes = {
        {16, EntryKind::PlainFolder}, {17, EntryKind::Other}, {18, EntryKind::Other},
        {20, EntryKind::Other},       {48, EntryKind::Other}, {1040, EntryKind::Other},
        {32, EntryKind::Other},       {0, EntryKind::Other},
    };
    for (const auto& [bits, kind] : attributes) {
        EXPECT_EQ(classifyByAttributes(bits), kind) << bits;
    }
    // On POSIX a folder named .git is Other, so it is listed but not walked into, and a non-folder
    // is Other whatever its name.
    EXPECT_EQ(classifyPosixEntry("sub", true), EntryKind::PlainFolder);
    EXPECT_EQ(classifyPosixEntry(".git", true), EntryKind::Other);
    EXPECT_EQ(classifyPosixEntry("sub", false), EntryKind::Other);
}

// ---- The walk over a scripted listing ----------------------------------------------------------

ListingEntry file(const std::string& name) {
    return {name, EntryKind::Other};
}
ListingEntry folder(const std::string& name) {
    return {name, EntryKind::PlainFolder};
}

class ScriptedListing : public DirectoryListing {
public:
    // A folder missing from the script cannot be opened.
    std::map<std::string, std::vector<ListingEntry>> folders;
    // Counts every open call per path, including calls that fail.
    std::map<std::string, int> opened;

    std::unique_ptr<FolderListing> open(const std::string& path) override {
        ++opened[path];
        const auto found = folders.find(path);
        if (found == folders.end()) {
            return nullptr;
        }
        // Each open hands out a fresh cursor over a copy of the script, so a folder can be listed
        // again from its start.
        return std::make_unique<Entries>(found->second);
    }

private:
    class Entries : public FolderListing {
    public:
        explicit Entries(std::vector<ListingEntry> entries) : entries_(std::move(entries)) {}
        bool next(ListingEntry& entry) override {
            if (next_ == entries_.size()) {
                return false;
            }
            entry = entries_[next_++];
            return true;
        }

    private:
        std::vector<ListingEntry> entries_;
        std::size_t next_ = 0;
    };
};

TEST(ScanFolderTest, WalksDepthFirstInListingOrder) {
    ScriptedListing listing;
    // The . and .. entries are marked as folders, yet the open counts below show they are never
    // opened.
    listing.folders["/r"] = {folder("."),   folder(".."),     file("a.htm"),
                             folder("sub"), file("skip.txt"), file("z.html")};
    listing.folders["/r/sub"] = {file("b.htm"), folder("deeper"), file("c.txt"), file("d.HTM")};
    listing.folders["/r/sub/deeper"] = {file("e.html")};
    RecordingSink sink;
    ScanFolder(Conventions::posix(), listing, "/r", mask, defaultExtensions, sink);
    // Depth first: sub's files, deeper's included, come between a.htm and z.html, and the .txt
    // files are skipped in both folders.
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"/r/a.htm", "/r/sub/b.htm", "/r/sub/deeper/e.html",
                                        "/r/sub/d.HTM", "/r/z.html"}));
    EXPECT_EQ(sink.names,
              (std::vector<std::string>{"a.htm", "b.htm", "e.html", "d.HTM", "z.html"}));
    // Each folder is opened exactly once.
    EXPECT_EQ(listing.opened,
              (std::map<std::string, int>{{"/r", 1}, {"/r/sub", 1}, {"/r/sub/deeper", 1}}));
}

TEST(ScanFolderTest, FailedSubfolderIsReportedOnceAndTheParentGoesOn) {
    ScriptedListing listing;
    listing.folders["/r"] = {file("a.htm"), folder("bad"), file("b.htm")};
    RecordingSink sink;
    ScanFolder(Conventions::posix(), listing, "/r", mask, defaultExtensions, sink);
    // The missing folder's message falls between its neighbours, so the parent goes on listing
    // after the failure.
    EXPECT_EQ(sink.events, (std::vector<std::string>{"/r/a.htm", "error:/r/bad/*.*", "/r/b.htm"}));
}

TEST(ScanFolderTest, WindowsStyleJoinsAsTheyAreBelowADriveRoot) {
    ScriptedListing listing;
    listing.folders[R"(C:\)"] = {file("a.htm"), folder("sub"), folder("gone"), file("b.txt")};
    listing.folders[R"(C:\\sub)"] = {file("c.HTML")};
    RecordingSink sink;
    ScanFolder(Conventions::windows(), listing, R"(C:\)", mask, defaultExtensions, sink);
    EXPECT_EQ(sink.events, (std::vector<std::string>{R"(C:\\a.htm)", R"(C:\\sub\c.HTML)",
                                                     R"(error:C:\\gone\*.*)"}));
}

// A folder of a million files, each name made up as the walk asks for it and none kept, so that
// the walk is seen to stream.
class MillionFileListing : public DirectoryListing {
public:
    static constexpr std::size_t count = 1'000'000;
    // Each name is its index followed by a hostile name taken in rotation, so every name is
    // distinct and any one can be rebuilt from its index alone.
    static std::string nameAt(std::size_t index) {
        const std::vector<testing::HostileName>& names = testing::hostileNames();
        return std::to_string(index) + names[index % names.size()].name;
    }

    std::unique_ptr<FolderListing> open(const std::string& path) override {
        // Any other path fails to open.
        return path == "/big" ? std::make_unique<Entries>() : nullptr;
    }

private:
    class Entries : public FolderListing {
    public:
        bool next(ListingEntry& entry) override {
            if (next_ == count) {
                return false;
            }
            // Nothing is stored: each entry is built when the walk asks for it.
            entry = file(nameAt(next_++));
            return true;
        }

    private:
        std::size_t next_ = 0;
    };
};

// Checks each file against the listing's name of the same index as it arrives.
struct MillionFileSink : ScanSink {
    std::size_t received = 0;
    std::size_t wrong = 0;
    std::vector<std::string> failures;

    void appendFile(const std::string& path, const std::string& name) override {
        // The index lines up only if entries arrive in listing order; a skipped, repeated or
        // altered name, or a wrongly joined path, counts as wrong.
        const std::string expected = MillionFileListing::nameAt(received++);
        if (name != expected || path != "/big/" + expected) {
            ++wrong;
        }
    }
    void listingFailed(const std::string& message) override { failures.push_back(message); }
};

TEST(ScanFolderTest, AMillionHostileNamesArriveOnceEachInOrderWithTheirBytes) {
    MillionFileListing listing;
    MillionFileSink sink;
    ScanFolder(Conventions::posix(), listing, "/big", mask, defaultExtensions, sink);
    // Every generated entry was delivered, none was wrong, and the single folder never failed.
    EXPECT_EQ(sink.received, MillionFileListing::count);
    EXPECT_EQ(sink.wrong, 0u);
    EXPECT_TRUE(sink.failures.empty());
}

// ---- The walk over real trees -----------------------------------------------------------------

class FolderScanTreeTest : public ::testing::Test {
protected:
    testing::TemporaryFolder temporary_;
    // Members are initialised in declaration order, so temporary_ exists before root_ reads its
    // path.
    std::string root_ = temporary_.path();

    std::string at(const std::string& relative) const { return root_ + "/" + relative; }
    void makeFile(const std::string& relative) const {
        fs::create_directories(fs::path(at(relative)).parent_path());
        // One byte is written, so the file exists with content.
        std::ofstream(at(relative)).put('x');
        ASSERT_TRUE(fs::is_regular_file(at(relative))) << relative;
    }
    void makeFolder(const std::string& relative) const { fs::create_directories(at(relative)); }
    void makeLink(const std::string& target, const std::string& relative) const {
        fs::create_symlink(target, at(relative));
    }

    // Events come back sorted because a real file system's order is not fixed; the sink belongs to
    // the caller so it can be reused or inspected.
    std::vector<std::string> scan(const std::string& start, RecordingSink& sink) const {
        FileSystemListing listing;
        ScanFolder(Conventions::posix(), listing, start, mask, defaultExtensions, sink);
        return sorted(sink.events);
    }
    std::vector<std::string> scan() const {
        RecordingSink sink;
        return scan(root_, sink);
    }
    std::vector<std::string> paths(const std::vector<std::string>& relatives) const {
        std::vector<std::string> result;
        for (const std::string& relative : relatives) {
            result.push_back(at(relative));
        }
        return sorted(result);
    }
};

TEST_F(FolderScanTreeTest, HiddenEntriesAreListedAndOnlyPlainFoldersWalked) {
    makeFile(".hidden.htm");
    makeFile("page.html");
    makeFile("notes.txt");
    makeFile(".config/inner.htm");
    makeFile(".htm/inner.htm");
    makeFile("sub/deep.HTM");
    // x.html links to a folder by absolute path and is listed like a file, not walked. linked, a
    // relative link to sub, has no matching extension, so it is neither walked nor listed.
    makeLink(at("sub"), "x.html");
    makeLink("sub", "linked");
    makeLink("page.html", "file.htm");
    makeLink("missing", "dangling.htm");
    // The .htm folder is listed because its own name matches, but neither .config nor .htm is
    // entered, so no inner.htm appears; notes.txt is filtered out.
    EXPECT_EQ(scan(), paths({".hidden.htm", ".htm", "dangling.htm", "file.htm", "page.html",
                             "sub/deep.HTM", "x.html"}));
}

TEST_F(FolderScanTreeTest, LinkBackToAnAncestorDoesNotLoop) {
    makeFile("a/b/f.htm");
    // up points at the root; following it would loop, and the expected list shows it is neither
    // walked nor, having no extension, listed.
    makeLink(root_, "a/b/up");
    makeLink("..", "a/b/parent.htm");
    EXPECT_EQ(scan(), paths({"a/b/f.htm", "a/b/parent.htm"}));
}

// A walk 200 folders deep, with a file at every level and at the bottom links that loop: to the
// top, to themselves and to each other. The links are listed by name, never followed.
TEST_F(FolderScanTreeTest, ADeepTreeWithLinkLoopsAtItsBottom) {
    std::string deep;
    std::vector<std::string> expected;
    for (int level = 0; level < 200; ++level) {
        deep += "d/";
        makeFile(deep + "f.htm");
        expected.push_back(deep + "f.htm");
    }
    makeLink(root_, deep + "top");
    makeLink("self.htm", deep + "self.htm");
    makeLink("pong", deep + "ping.htm");
    makeLink("ping.htm", deep + "pong");
    // Of the four links, only self.htm and ping.htm end in an accepted extension, so only they are
    // expected.
    expected.push_back(deep + "self.htm");
    expected.push_back(deep + "ping.htm");
    EXPECT_EQ(scan(), paths(expected));
}

// Every name keeps its bytes, in the start folder and in a folder with a hostile name too.
TEST_F(FolderScanTreeTest, HostileNamesKeepTheirBytes) {
    const std::string hostileFolder = "\xff<&#%?\", \r\n";
    std::vector<std::string> expectedPaths;
    std::vector<std::string> expectedNames;
    for (const testing::HostileName& hostile : testing::hostileNames()) {
        // Each hostile name is made both at the root and inside a folder whose own name is
        // hostile, so a bad name as a parent is covered too.
        for (const std::string& relative : {hostile.name, hostileFolder + "/" + hostile.name}) {
            makeFile(relative);
            expectedPaths.push_back(at(relative));
            expectedNames.push_back(hostile.name);
        }
    }
    RecordingSink sink;
    EXPECT_EQ(scan(root_, sink), sorted(expectedPaths));
    EXPECT_EQ(sorted(sink.names), sorted(expectedNames));
}

TEST_F(FolderScanTreeTest, ScanningTwiceListsEveryFileTwice) {
    makeFile("a.htm");
    makeFile("sub/b.html");
    RecordingSink sink;
    scan(root_, sink);
    // The same sink collects both walks, so every file appears twice; the second walk reports them
    // all again.
    EXPECT_EQ(scan(root_, sink), paths({"a.htm", "a.htm", "sub/b.html", "sub/b.html"}));
}

TEST_F(FolderScanTreeTest, StartFolderThatCannotBeListedGivesOneMessage) {
    makeFile("plain.htm");
    const std::vector<std::string> starts = {at("missing"), at("plain.htm"),
                                             at(std::string(300, 'n'))};
    for (const std::string& start : starts) {
        SCOPED_TRACE(start);
        RecordingSink sink;
        // Exactly one event, made of the start, a slash and the mask.
        EXPECT_EQ(scan(start, sink), std::vector<std::string>{"error:" + start + "/*.*"});
    }
}

TEST_F(FolderScanTreeTest, ListingKeepsTheFileSystemOrderAcrossASuspend) {
    for (int i = 0; i < 40; ++i) {
        makeFile(std::to_string(i) + ".txt");
    }
    makeFolder("sub");
    makeFolder(".dot");
    std::vector<std::string> expected;
    // The expected order is read straight from readdir, skipping . and .. as the listing does.
    DIR* dir = opendir(root_.c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* item = readdir(dir)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..") {
            expected.push_back(name);
        }
    }
    closedir(dir);

    FileSystemListing listing;
    const std::unique_ptr<FolderListing> entries = listing.open(root_);
    ASSERT_NE(entries, nullptr);
    std::vector<std::string> names;
    ListingEntry entry;
    while (entries->next(entry)) {
        names.push_back(entry.name);
        // Only sub is a plain folder; .dot is a folder whose name starts with a dot, and every
        // .txt is Other.
        EXPECT_EQ(entry.kind, entry.name == "sub" ? EntryKind::PlainFolder : EntryKind::Other);
        if (names.size() == 10) {
            // Suspending after the tenth entry must not change what follows: the remaining names
            // keep the readdir order.
            entries->suspend();
        }
    }
    EXPECT_EQ(names, expected);
}

// Restores the soft limit of open descriptors when it goes out of scope.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft) {
        // The hard limit is left as saved; only the soft limit changes.
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // Copying is deleted so the saved limit is restored by a single destructor.
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// New descriptors take the lowest free numbers, so this many plus a few leaves only those few.
rlim_t openDescriptorCount() {
    const fs::directory_iterator descriptors("/proc/self/fd");
    return static_cast<rlim_t>(std::distance(fs::begin(descriptors), fs::end(descriptors)));
}

TEST_F(FolderScanTreeTest, DepthIsNotBoundByOpenDescriptors) {
    std::string deep;
    for (int level = 0; level < 64; ++level) {
        deep += "d/";
        makeFile(deep + "f.htm");
    }
    RecordingSink sink;
    {
        // Only eight descriptors are free beyond those already open. A walk that kept one listing
        // open per level would run out near level 8 and report errors long before level 64.
        const DescriptorLimit limit(openDescriptorCount() + 8);
        FileSystemListing listing;
        ScanFolder(Conventions::posix(), listing, root_, mask, defaultExtensions, sink);
    }
    // One event per level: every file arrived and no listing failed.
    EXPECT_EQ(sink.events.size(), 64u);
    EXPECT_EQ(std::count_if(sink.events.begin(), sink.events.end(),
                            [](const std::string& event) { return event.starts_with("error:"); }),
              0);
}

} // namespace
} // namespace qorvel
