// qorvel-cli run as a user runs it: each subcommand on a small tree, a pipeline, failures.
#include "cli/CliRun.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"
#include "grid/FileList.h"
#include "lists/ListFile.h"
#include "pages/FramePages.h"
#include "pages/ImageGalleryPage.h"
#include "pages/JpegGallery.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/ListPage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace qorvel::testing {
namespace {

namespace fs = std::filesystem;

// The lines of a list, sorted, for walks whose order is the file system's.
std::vector<std::string> sortedLines(const std::string& list) {
    // Scan walks folders in the file system's order, so tests compare sorted lines and not the raw
    // output.
    std::vector<std::string> lines = splitLines(list);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The grid a list file's bytes give, as the window loads it.
StringGrid gridOf(const std::string& list) {
    StringGrid grid;
    std::int32_t count = 0;
    // The count starts at zero, so the bytes fill a grid that has no entries yet, the way a
    // freshly loaded list starts.
    appendListFileBytes(grid, count, list);
    return grid;
}

// The message the core raises for the work, or "" when it succeeds.
std::string coreFailure(const std::function<void()>& work) {
    try {
        // Only a PlatformError becomes a message; any other exception leaves this helper and fails
        // the test.
        work();
    } catch (const PlatformError& error) {
        return error.what();
    }
    return "";
}

class CliCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree holds a nested folder whose page scan must find and a hidden folder whose page
        // it must skip.
        fs::create_directories(folder.file("web/sub"));
        fs::create_directories(folder.file("web/.hidden"));
        fs::create_directories(folder.file("pics"));
        // Names and titles run in opposite orders, a.html with Zebra and b.htm with Apple, so
        // sorting by name and sorting by title give different orders.
        zebra = folder.write("web/a.html", "<html><head><title>Zebra</title></head></html>");
        // Upper-case tags and spaces around the title check that the title is found regardless of
        // case and comes back trimmed, as "Apple".
        apple = folder.write("web/sub/b.htm", "<TITLE> Apple </TITLE>");
        // A .txt file, left out of the default scan, and listed only when an extension or pattern
        // asks for it.
        folder.write("web/c.txt", "text");
        folder.write("web/.hidden/d.html", "<title>hidden</title>");
    }
    std::string web() const { return folder.file("web"); }
    std::string line(const std::string& path, const std::string& title = "") const {
        // One list line in the program's three fields, full path, file name and title; an empty
        // title leaves the line ending in a comma.
        return path + "," + fs::path(path).filename().string() + "," + title;
    }
    std::string picture(const std::string& name, std::uint32_t width = 64,
                        std::uint32_t height = 48) const {
        // Writes a generated JPEG of the given size into pics and returns its full path.
        return folder.write("pics/" + name, makeJpeg({.width = width, .height = height}));
    }

    TemporaryFolder folder;
    std::string zebra;
    std::string apple;
};

TEST_F(CliCommandsTest, ScanListsTheWindowsFirstPairAndLeavesHiddenFoldersOut) {
    // Scan with no options lists the html and htm pages, but neither c.txt nor the page inside
    // .hidden.
    const CliOutcome outcome = runCli({"scan", web()});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(sortedLines(outcome.out), (std::vector<std::string>{line(zebra), line(apple)}));
    // Each line ends with an empty title field and a CR LF pair, the window's line end.
    EXPECT_TRUE(outcome.out.ends_with(",\r\n"));
}

TEST_F(CliCommandsTest, ScanTakesGivenExtensionsOrANamedPattern) {
    const std::string patterns = folder.write("patterns.txt", "html .htm .html;\r\ntext .txt;\r\n");
    const std::string text = line(folder.file("web/c.txt"));
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> lines;
    };
    // ".TXT" matching c.txt shows that extensions compare without regard to case, and --patterns
    // is accepted before the subcommand as well as after it.
    const Case cases[] = {
        {{"scan", web(), "--ext", ".TXT"}, {text}},
        {{"scan", web(), "--ext", ".txt", "--ext", ".htm"}, {apple + ",b.htm,", text}},
        {{"scan", "--patterns", patterns, web(), "--pattern", "text"}, {text}},
        {{"--patterns", patterns, "scan", web(), "--pattern", "html"}, {line(zebra), line(apple)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CliOutcome outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        std::vector<std::string> expected = c.lines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedLines(outcome.out), expected);
    }
    // A pattern name missing from the patterns file is a run-time failure with status 1, not a
    // usage error with status 2.
    const CliOutcome unknown = runCli({"scan", web(), "--patterns", patterns, "--pattern", "nope"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "qorvel-cli: no pattern named nope in " + patterns + "\n");
}

TEST_F(CliCommandsTest, AddListsNamedFilesWithTheirFullPaths) {
    CliRun run{{"add", "web/a.html", folder.file("web/sub/b.htm"), "-o", "added.LST"}};
    // The relative page path and the relative -o both resolve against this folder; the list still
    // holds full paths.
    run.workingFolder = folder.path();
    const CliOutcome outcome = runCliAs(run);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readBytes(folder.file("added.LST")), line(zebra) + "\r\n" + line(apple) + "\r\n");
}

TEST_F(CliCommandsTest, TitlesReadsEveryTitleOrFromTheGivenEntry) {
    const std::string list = line(zebra) + "\r\n" + line(apple) + "\r\n";
    // With no LIST argument the list is read from standard input and written to standard output.
    const CliOutcome all = runCliAs({{"titles"}, list});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, line(zebra, "Zebra") + "\r\n" + line(apple, "Apple") + "\r\n");

    const std::string listFile = folder.write("in.LST", list);
    // Only the entry in row 2 has its title read, and with -o naming the input file the list is
    // rewritten in place, leaving standard output empty.
    const CliOutcome second = runCli({"titles", listFile, "--from-row", "2", "-o", listFile});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "");
    // The first entry's empty title loaded as a single space, as the window loads it.
    EXPECT_EQ(readBytes(listFile), line(zebra, "\" \"") + "\r\n" + line(apple, "Apple") + "\r\n");
}

TEST_F(CliCommandsTest, SortOrdersByNameOrByTitle) {
    const std::string list = line(zebra, "Apple") + "\r\n" + line(apple, "Zebra") + "\r\n";
    // Sorting by name keeps this order because a.html comes before b.htm, even though the paths'
    // titles run the other way.
    EXPECT_EQ(runCliAs({{"sort", "--by", "name"}, list}).out,
              line(zebra, "Apple") + "\r\n" + line(apple, "Zebra") + "\r\n");
    // "-" names standard input explicitly; the result matches the case with no list argument.
    const CliOutcome byTitle = runCliAs({{"sort", "-", "--by", "title"}, list});
    EXPECT_EQ(byTitle.status, 0) << byTitle.err;
    EXPECT_EQ(byTitle.out, line(zebra, "Apple") + "\r\n" + line(apple, "Zebra") + "\r\n");
    // Given in reverse title order, sort by title puts the Apple entry first.
    EXPECT_EQ(runCliAs({{"sort", "--by", "title"},
                        line(apple, "Zebra") + "\r\n" + line(zebra, "Apple") + "\r\n"})
                  .out,
              line(zebra, "Apple") + "\r\n" + line(apple, "Zebra") + "\r\n");
}

TEST_F(CliCommandsTest, APipelineThroughStandardStreamsWritesTheTitledSortedListPage) {
    const std::string page = folder.file("web/index.html");
    const std::string program = cliPath();
    // The four commands are joined by a shell pipe, so each one reads the previous one's standard
    // output as its list.
    const std::string pipeline = program + " scan " + web() + " | " + program + " titles | " +
                                 program + " sort --by title | " + program + " page list -o " +
                                 page;
    // std::system returns the shell's status, which for a pipeline is the status of its last
    // command.
    ASSERT_EQ(std::system(pipeline.c_str()), 0);
    const std::string expected = std::string(listPageHeading()) +
                                 "\r\nApple<BR>\r\n<A href=\"file://" + apple + "\">" + apple +
                                 "</A><BR><BR>\r\nZebra<BR>\r\n" + "<A href=\"file://" + zebra +
                                 "\">" + zebra + "</A><BR><BR>\r\n";
    EXPECT_EQ(readBytes(page), expected);

    // index does the same in one step, on a folder given relative to the working folder.
    fs::remove(page);
    // index combines the scan, titles, sort and page steps; --titles and --sort title stand for
    // the middle two stages of the pipeline.
    CliRun index{{"index", "web", "-o", "again.html", "--titles", "--sort", "title"}};
    index.workingFolder = folder.path();
    const CliOutcome outcome = runCliAs(index);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readBytes(folder.file("again.html")), expected);
}

TEST_F(CliCommandsTest, PageWritesEachKindAsTheCoreWriterDoes) {
    const std::string cat = picture("cat.jpg");
    const std::string listText = line(cat, "A cat") + "\r\n" + line(zebra, "Zebra") + "\r\n";
    // The file list holds the picture only, since the JPEG gallery reads each entry as a picture
    // while the other kinds also take the html page.
    const std::string listFile = folder.write("pics.LST", line(cat, "A cat") + "\r\n");
    const StringGrid grid = gridOf(listText);
    const Conventions& host = Conventions::host();

    const std::string listPagePath = folder.file("list.html");
    EXPECT_EQ(runCliAs({{"page", "list", "-o", listPagePath}, listText}).status, 0);
    // Each kind is checked byte for byte against the core writer given the same grid and the
    // host's conventions.
    EXPECT_EQ(readBytes(listPagePath), listPage(host, grid).bytes());

    const std::string framePath = folder.file("frame.html");
    EXPECT_EQ(runCliAs({{"page", "frame", "-o", framePath}, listText}).status, 0);
    // The frame kind writes more than one file, so each file the core writer would produce is read
    // back from its path.
    for (const PageFile& file : framePages(host, grid, framePath)) {
        EXPECT_EQ(readBytes(file.path), file.page.bytes()) << file.path;
    }

    const std::string imagesPath = folder.file("images.html");
    EXPECT_EQ(runCliAs({{"page", "images", "-o", imagesPath}, listText}).status, 0);
    EXPECT_EQ(readBytes(imagesPath), imageGalleryPage(host, grid).bytes());

    const std::string galleryPath = folder.file("out/gallery.html");
    // The gallery writes its thumbnails in a Thumb folder beside the page, so the page goes to its
    // own folder.
    fs::create_directories(folder.file("out"));
    const CliOutcome gallery = runCli({"page", "jpeg", listFile, "-o", galleryPath, "--jobs", "2"});
    EXPECT_EQ(gallery.status, 0) << gallery.err;
    EXPECT_EQ(gallery.err, "");
    EXPECT_EQ(readBytes(galleryPath),
              jpegGalleryPage(host, gridOf(readBytes(listFile)), galleryPath).bytes());
    // The thumbnail is named TH_ plus the picture's name in capitals, and holds the picture scaled
    // to the gallery's thumbnail height.
    EXPECT_EQ(readBytes(folder.file("out/Thumb/TH_CAT.JPG")), scaledJpeg(cat, thumbnailHeight));
}

TEST_F(CliCommandsTest, OpenHandsTheWrittenPageToTheDesktopsOpener) {
    // An opener of our own that notes what it was given.
    fs::create_directories(folder.file("bin"));
    const std::string opener = folder.write(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    // The script must be executable to be found and run through PATH.
    fs::permissions(opener, fs::perms::owner_all);
    const std::string page = folder.file("web/index.html");
    CliRun run{{"index", web(), "-o", page, "--open"}};
    // The folder with the script comes first in PATH, so this xdg-open is found before any system
    // one.
    run.environment = {{"PATH", folder.file("bin") + ":/usr/bin:/bin"}};
    const CliOutcome outcome = runCliAs(run);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The script wrote its first argument to the file opened beside it, so the link handed over
    // can be read back exactly.
    EXPECT_EQ(readBytes(folder.file("bin/opened")), "file://" + page);

    // An opener that fails is reported; the page stays written.
    folder.write("bin/xdg-open", "#!/bin/sh\nexit 3\n");
    // The trailing "-" takes the list from standard input, which the next line fills.
    run.arguments = {"page", "list", "-o", page, "--open", "-"};
    run.input = line(zebra) + "\r\n";
    const CliOutcome failed = runCliAs(run);
    // The opener's own exit status of 3 is not passed on; any failure to open ends with status 1.
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "qorvel-cli: xdg-open could not open file://" + page + "\n");
    EXPECT_NE(readBytes(page).find(zebra), std::string::npos);
}

TEST_F(CliCommandsTest, ResizeScalesToTheTypedHeight) {
    const std::string cat = picture("cat.jpg", 640, 480);
    // The leading space in " 120" is accepted as a height, not rejected as a non-integer.
    const CliOutcome outcome =
        runCli({"resize", cat, "--height", " 120", "-o", folder.file("small.jpg")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readBytes(folder.file("small.jpg")), scaledJpeg(cat, 120));
}

TEST_F(CliCommandsTest, ListsMadeHereLoadAsTheWindowLoadsThemAndTheWindowsListsFeedIt) {
    const CliOutcome titled = runCliAs({{"titles"}, line(zebra) + "\r\n"});
    // One titled entry loads into the grid the window uses.
    const StringGrid loaded = gridOf(titled.out);
    EXPECT_EQ(loaded.rowCount(), 3);
    // The entry's path, file name and title sit in row 1, in columns 0, 1 and 2.
    EXPECT_EQ(loaded.cell(0, 1), zebra);
    EXPECT_EQ(loaded.cell(1, 1), "a.html");
    EXPECT_EQ(loaded.cell(2, 1), "Zebra");

    // A list the window saved, its empty title a single space after loading.
    StringGrid windowList;
    std::int32_t count = 0;
    AppendEntry(windowList, count, apple, "b.htm");
    // Sets the title in column 2 of row 1, the first entry appended; the second entry keeps an
    // empty title.
    windowList.setCell(2, 1, "Apple, red");
    AppendEntry(windowList, count, zebra, "a.html");
    const std::string saved = folder.file("window.LST");
    saveListFile(windowList, saved);
    const CliOutcome sorted = runCli({"sort", saved, "--by", "name"});
    EXPECT_EQ(sorted.status, 0) << sorted.err;
    // Sorting by name puts a.html before b.htm; the empty title is written as a quoted space and
    // the title holding a comma is quoted whole.
    EXPECT_EQ(sorted.out, zebra + ",a.html,\" \"\r\n" + apple + ",b.htm,\"Apple, red\"\r\n");
}

// A failure: the status, and standard error in English and under a Japanese locale.
struct FailureCase {
    // Each case shows its name in the trace, the arguments and standard input for the run, the
    // status expected, and standard error in both locales.
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string english;
    std::string japanese;
};

TEST_F(CliCommandsTest, FailuresShowTheWindowsTextsAndEndWithStatusOne) {
    const std::string missing = folder.file("missing");
    const std::string damaged = folder.write("pics/damaged.jpg", "not a picture at all");
    // The core's own message for the damaged file gives the JPEG error number, so the expected
    // texts do not depend on the library's code.
    const std::string jpegFailure = coreFailure([&damaged] { JpegPicture picture(damaged); });
    // The code is what follows the first '#', for instance "42" out of a message ending "#42" (an
    // illustrative value).
    const std::string jpegCode = jpegFailure.substr(jpegFailure.find('#') + 1);
    const std::string cat = picture("cat.jpg");
    const std::string out = folder.file("out.jpg");
    // The missing-folder case expects the same English text in both locales, while the others
    // expect the window's message text converted for display under the Japanese locale.
    const FailureCase cases[] = {
        {"missing folder",
         {"scan", missing},
         "",
         1,
         "qorvel-cli: error:" + missing + "/*.*\n",
         "qorvel-cli: error:" + missing + "/*.*\n"},
        {"folder as list",
         {"sort", web(), "--by", "name"},
         "",
         1,
         "qorvel-cli: file " + web() + " cannot be opened.\n",
         "qorvel-cli: " + displayText(fileOpenMessage(web())) + "\n"},
        {"missing list",
         {"titles", missing},
         "",
         1,
         "qorvel-cli: file " + missing + " cannot be opened.\n",
         "qorvel-cli: " + displayText(fileOpenMessage(missing)) + "\n"},
        {"missing page in list",
         {"titles"},
         line(missing) + "\r\n",
         1,
         "qorvel-cli: file " + missing + " cannot be opened.\n",
         "qorvel-cli: " + displayText(fileOpenMessage(missing)) + "\n"},
        {"height not a number",
         {"resize", cat, "--height", "tall", "-o", out},
         "",
         1,
         "qorvel-cli: 'tall' is not an integer.\n",
         "qorvel-cli: " + displayText(notAnIntegerMessage("tall")) + "\n"},
        {"height zero",
         {"resize", cat, "--height", "0", "-o", out},
         "",
         1,
         "qorvel-cli: the picture height 0 must be 1 or more.\n",
         "qorvel-cli: " + displayText(heightNotPositiveMessage(0)) + "\n"},
        {"damaged picture",
         {"resize", damaged, "--height", "50", "-o", out},
         "",
         1,
         "qorvel-cli: " + damaged + ": JPEG error #" + jpegCode + ".\n",
         "qorvel-cli: " + displayText(damaged + ": " + jpegFailure) + "\n"},
        {"page in a missing folder",
         {"page", "list", "-o", missing + "/p.html"},
         line(zebra),
         1,
         "qorvel-cli: file " + missing + "/p.html cannot be created.\n",
         "qorvel-cli: " + displayText(fileCreateMessage(missing + "/p.html")) + "\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutcome english = runCliAs({c.arguments, c.input});
        EXPECT_EQ(english.status, c.status);
        EXPECT_EQ(english.err, c.english);
        // A failing command writes nothing to standard output.
        EXPECT_EQ(english.out, "");
        // Same run with LC_ALL set to the Japanese locale; only the text on standard error may
        // differ.
        const CliOutcome japanese = runCliAs({c.arguments, c.input, "ja_JP.UTF-8"});
        EXPECT_EQ(japanese.status, c.status);
        EXPECT_EQ(japanese.err, c.japanese);
    }
    // None of the resize failures, including the damaged picture, leaves an output file behind.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(CliCommandsTest, AFolderThatCannotBeListedLeavesTheOthersWalked) {
    const std::string missing = folder.file("missing");
    // The missing folder comes first, yet the web folder after it is still walked and listed in
    // full.
    const CliOutcome outcome = runCli({"scan", missing, web()});
    // One folder failing is enough for status 1 even when other folders were listed.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "qorvel-cli: error:" + missing + "/*.*\n");
    EXPECT_EQ(sortedLines(outcome.out), (std::vector<std::string>{line(zebra), line(apple)}));
}

TEST_F(CliCommandsTest, AGalleryStopsAtADamagedPictureNamingItAndWritesNoPage) {
    const std::string first = picture("first.jpg");
    const std::string damaged = folder.write("pics/damaged.jpg", "not a picture at all");
    const std::string last = picture("last.jpg");
    const std::string list = line(first) + "\r\n" + line(damaged) + "\r\n" + line(last) + "\r\n";
    const std::string page = folder.file("pics/gallery.html");
    // With one job the pictures are done in list order: the first thumbnail is made, the damaged
    // picture stops the run, and the last picture is never reached.
    const CliOutcome outcome = runCliAs({{"page", "jpeg", "-o", page, "--jobs", "1"}, list});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("qorvel-cli: " + damaged + ": JPEG error #"))
        << outcome.err;
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(fs::exists(folder.file("pics/Thumb/TH_FIRST.JPG")));
    EXPECT_FALSE(fs::exists(folder.file("pics/Thumb/TH_LAST.JPG")));
    // Stopping leaves no temporary file anywhere in the test folder.
    EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
}

TEST_F(CliCommandsTest, KeepGoingLeavesADamagedPictureOutListsItAndEndsWithStatusOne) {
    const std::string first = picture("first.jpg");
    const std::string damaged = folder.write("pics/damaged.jpg", "not a picture at all");
    const std::string last = picture("last.jpg");
    const std::string list = line(first) + "\r\n" + line(damaged) + "\r\n" + line(last) + "\r\n";
    const std::string page = folder.file("pics/gallery.html");
    const CliOutcome outcome =
        runCliAs({{"page", "jpeg", "-o", page, "--jobs", "2", "--keep-going"}, list});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("qorvel-cli: " + damaged + ": JPEG error #"))
        << outcome.err;
    // Only the damaged picture is named on standard error; the good ones are not mentioned.
    EXPECT_EQ(outcome.err.find(first), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find(last), std::string::npos) << outcome.err;
    // The page equals a gallery of a list with only the good pictures, so the damaged entry leaves
    // no trace in it.
    EXPECT_EQ(readBytes(page),
              jpegGalleryPage(Conventions::host(),
                              gridOf(line(first) + "\r\n" + line(last) + "\r\n"), page)
                  .bytes());
    EXPECT_EQ(readBytes(folder.file("pics/Thumb/TH_LAST.JPG")), scaledJpeg(last, thumbnailHeight));
    EXPECT_FALSE(fs::exists(folder.file("pics/Thumb/TH_DAMAGED.JPG")));
}

TEST_F(CliCommandsTest, IncrementalKeepsTheThumbnailOfAnUntouchedPicture) {
    const std::string kept = picture("kept.jpg");
    const std::string changed = picture("changed.jpg");
    const std::string list = line(kept) + "\r\n" + line(changed) + "\r\n";
    const std::string page = folder.file("pics/gallery.html");
    ASSERT_EQ(runCliAs({{"page", "jpeg", "-o", page}, list}).status, 0);
    // Whole seconds, so that a file system with coarse times compares them as set.
    const auto now = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
    const std::string keptThumbnail = folder.file("pics/Thumb/TH_KEPT.JPG");
    const std::string changedThumbnail = folder.file("pics/Thumb/TH_CHANGED.JPG");
    // Both pictures are set two hours back and both thumbnails one hour back, so each thumbnail
    // starts out newer than its picture.
    for (const std::string& path : {kept, changed}) {
        fs::last_write_time(path, now - std::chrono::hours(2));
    }
    for (const std::string& path : {keptThumbnail, changedThumbnail}) {
        fs::last_write_time(path, now - std::chrono::hours(1));
    }
    // Now the changed picture is newer than its thumbnail, so only its thumbnail counts as out of
    // date.
    fs::last_write_time(changed, now);
    const CliOutcome outcome = runCliAs({{"page", "jpeg", "-o", page, "--incremental"}, list});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The kept thumbnail still has the time set above, so it was not written again.
    EXPECT_EQ(fs::last_write_time(keptThumbnail), now - std::chrono::hours(1));
    EXPECT_NE(fs::last_write_time(changedThumbnail), now - std::chrono::hours(1));
    EXPECT_TRUE(fs::exists(page));

    // Without the option every thumbnail is made again.
    fs::last_write_time(keptThumbnail, now - std::chrono::hours(1));
    ASSERT_EQ(runCliAs({{"page", "jpeg", "-o", page}, list}).status, 0);
    EXPECT_NE(fs::last_write_time(keptThumbnail), now - std::chrono::hours(1));
}

TEST_F(CliCommandsTest, ExifOrientationStandsAPictureStoredSidewaysUpright) {
    // A 4000 by 3000 picture whose EXIF block marks it as stored sideways.
    const std::string phone = folder.write(
        "pics/phone.jpg", withApp1Segment(makeJpeg({.width = 4000, .height = 3000, .noise = 0}),
                                          exifOrientationBlock(6)));
    const std::string page = folder.file("pics/gallery.html");
    const std::string thumbnail = folder.file("pics/Thumb/TH_PHONE.JPG");
    struct Case {
        std::vector<std::string> options;
        std::uint32_t width;
        std::uint32_t height;
    };
    // With a thumbnail height of 50, the picture taken as 4000 wide gives 4000 × 50 / 3000 =
    // 66.67, and taken upright as 3000 wide gives 3000 × 50 / 4000 = 37.5; the expected 66 and 37
    // both match rounding down.
    const Case cases[] = {{{"--exif-orientation"}, 37, 50}, {{}, 66, 50}};
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"page", "jpeg", "-o", page};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliOutcome outcome = runCliAs({arguments, line(phone) + "\r\n"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The same thumbnail path is used in both cases, so each run's result is read right after
        // that run.
        const JpegFacts facts = readJpegFacts(readBytes(thumbnail));
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
    }
}

TEST_F(CliCommandsTest, TheGalleryOptionsApplyToTheJpegGalleryOnly) {
    for (const char* option : {"--exif-orientation", "--keep-going", "--incremental"}) {
        SCOPED_TRACE(option);
        // The empty input never matters, since the option is rejected as a usage error with status
        // 2 before any list is read.
        const CliOutcome outcome = runCliAs({{"page", "list", "-o", "x.html", option}, ""});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.starts_with("qorvel-cli: " + std::string(option) +
                                            " applies to the jpeg gallery only"))
            << outcome.err;
    }
    // x.html is relative to the test process's own working folder, which runCliAs passes on by
    // default.
    EXPECT_FALSE(fs::exists("x.html"));
}

TEST_F(CliCommandsTest, WrongCommandLinesEndWithStatusTwoAndAUsageLine) {
    // Among these: no subcommand, an unknown one, page without -o, an unknown page kind, --jobs on
    // a list page, an unknown sort key, row 0, resize without --height, and a third --ext where
    // two are accepted.
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"page", "list"},
        {"page", "pdf", "-o", "x.html"},
        {"page", "list", "-o", "x.html", "--jobs", "2"},
        {"sort", "--by", "size"},
        {"titles", "--from-row", "0"},
        {"resize", "cat.jpg", "-o", "x.jpg"},
        {"scan", web(), "--ext", ".a", "--ext", ".b", "--ext", ".c"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.front());
        const CliOutcome outcome = runCli(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.starts_with("qorvel-cli: ")) << outcome.err;
        // The usage line starts on a line of its own after the message.
        EXPECT_NE(outcome.err.find("\nusage: qorvel-cli "), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists("x.html"));
}

TEST_F(CliCommandsTest, HelpFollowsTheLocale) {
    const CliOutcome english = runCli({"--help"});
    EXPECT_EQ(english.status, 0);
    EXPECT_NE(english.out.find("Write an index page or a picture gallery of a list"),
              std::string::npos);
    // The Japanese help is asked of the page subcommand, so subcommand help is also translated.
    const CliOutcome japanese = runCliAs({{"page", "--help"}, "", "ja_JP.UTF-8"});
    EXPECT_EQ(japanese.status, 0);
    EXPECT_NE(japanese.out.find("書き込むページ"), std::string::npos) << japanese.out;
}

TEST_F(CliCommandsTest, CtrlCEndsAGalleryKeepingItsThumbnailsWithoutPageOrTemporaryFile) {
    std::string list;
    // Forty pictures at 1600 by 1200 keep one job busy long enough for the signal to land while
    // thumbnails are still being made.
    for (int k = 0; k < 40; ++k) {
        list += line(picture("p" + std::to_string(k) + ".jpg", 1600, 1200)) + "\r\n";
    }
    const std::string page = folder.file("pics/gallery.html");
    const std::string thumbnails = folder.file("pics/Thumb");
    // The run is stopped once the first thumbnail exists, so at least one is kept and most are
    // still to do.
    const auto firstWritten = [&thumbnails] { return fs::exists(thumbnails + "/TH_P0.JPG"); };
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Thumbnails from the previous signal's run are removed, so firstWritten only sees this
        // run's file.
        fs::remove_all(thumbnails);
        const CliOutcome outcome =
            runCliUntil({{"page", "jpeg", "-o", page, "--jobs", "1"}, list}, firstWritten, signal);
        // Whether the program exits on its own with this status or the signal ends it, runCliUntil
        // reports 128 plus the signal number.
        EXPECT_EQ(outcome.status, 128 + signal);
        EXPECT_TRUE(outcome.err.starts_with("qorvel-cli: stopped: ")) << outcome.err;
        EXPECT_FALSE(fs::exists(page));
        EXPECT_TRUE(fs::exists(thumbnails + "/TH_P0.JPG"));
        // With one job working in list order, the fortieth thumbnail is never reached before the
        // signal.
        EXPECT_FALSE(fs::exists(thumbnails + "/TH_P39.JPG"));
        EXPECT_EQ(temporaryFilesUnder(folder.path()), std::vector<std::string>{});
    }
}

TEST_F(CliCommandsTest, AProgressBarShowsOnATerminalOnlyAndQuietSilencesIt) {
    std::string list;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        list += line(picture(name)) + "\r\n";
    }
    const std::string listFile = folder.write("pics.LST", list);
    const std::string page = folder.file("pics/gallery.html");
    const std::string shown = runCliOnTerminal({"page", "jpeg", listFile, "-o", page});
    // Three pictures give a full bar at 3/3; the "/s" check expects a rate shown as well.
    EXPECT_NE(shown.find("3/3 thumbnails [########################]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/s"), std::string::npos) << shown;
    // The bar is cleared at the end, so the prompt comes back on an empty line.
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << shown;
    EXPECT_TRUE(fs::exists(page));

    // On a terminal, --quiet leaves the terminal with no output at all.
    EXPECT_EQ(runCliOnTerminal({"page", "jpeg", listFile, "-o", page, "--quiet"}), "");
    // Not a terminal: nothing on standard error.
    EXPECT_EQ(runCli({"page", "jpeg", listFile, "-o", page}).err, "");
}

TEST_F(CliCommandsTest, AListCommandDoesNotWaitForAListTypedOnTheTerminal) {
    // The terminal serves as standard input too, so without a LIST the command would otherwise
    // wait on it.
    const std::string shown = runCliOnTerminal({"titles"});
    EXPECT_TRUE(shown.starts_with("qorvel-cli: no LIST given, and standard input is a terminal"))
        << shown;
    EXPECT_NE(shown.find("usage: qorvel-cli titles [OPTIONS] [LIST]"), std::string::npos) << shown;
}

TEST_F(CliCommandsTest, ItLinksNoQtLibrary) {
    const std::string command = "ldd " + cliPath();
    // pclose is the deleter, so the pipe is closed and ldd waited for when the test ends, even on
    // an early return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string libraries;
    char block[4096];
    // fread returns 0 at the end of ldd's output, which ends the loop.
    while (const std::size_t count = std::fread(block, 1, sizeof block, pipe.get())) {
        libraries.append(block, count);
    }
    // libjpeg showing up proves ldd's output was read at all, so the missing libQt check that
    // follows is meaningful.
    EXPECT_NE(libraries.find("libjpeg"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

} // namespace
} // namespace qorvel::testing
