/*
 * Tests the gallery run without the form. writeJpegGallery is called directly, with POSIX
 * conventions, on a grid built from paths with empty titles. The tests check the list of left-out
 * pictures it returns, the files it writes, and the (done, total) progress pairs it reports.
 * pageOf gives the page that the pure jpegGalleryPage builds, so a written page can be compared
 * with the page of just the pictures that stayed. Other tests cover the text naming left-out
 * pictures, when an existing thumbnail counts as current, shared thumbnails, and turning
 * thumbnails by orientation.
 */
#include "pages/JpegGalleryRun.h"

#include "base/CodePage.h"
#include "base/Messages.h"
#include "base/PlatformError.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/PageTestLists.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qorvel::testing {
namespace fs = std::filesystem;
namespace {

// All runs and expected pages here use POSIX conventions, matching the real absolute paths of the
// temporary folder.
const Conventions& conventions = Conventions::posix();

class GalleryRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder.file("pics"));
        fs::create_directory(folder.file("out"));
    }
    // The default 64 by 48 size serves tests where the thumbnail's dimensions are not checked.
    std::string picture(const std::string& name, std::uint32_t width = 64,
                        std::uint32_t height = 48) {
        return folder.write("pics/" + name, makeJpeg({.width = width, .height = height}));
    }
    std::string pagePath() const { return folder.file("out/gal.html"); }
    std::string thumbnail(const std::string& name) const {
        return folder.file("out/Thumb/TH_" + name);
    }
    // Runs the gallery of the paths and records the progress reported.
    std::vector<LeftOutPicture> run(const std::vector<std::string>& paths,
                                    const GalleryOptions& options) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& path : paths) {
            // Titles are left empty, so each entry's title line is a bare <BR> on both the written
            // and the expected page.
            entries.emplace_back(path, "");
        }
        // Each run replaces the grid and clears the reports, so reports holds only the latest
        // run's progress.
        grid = listOf(entries);
        reports.clear();
        return writeJpegGallery(
            conventions, grid, pagePath(), options, 2,
            [this](std::size_t done, std::size_t total) { reports.emplace_back(done, total); });
    }
    // The page the gallery writes for the paths as they are when nothing is left out.
    std::string pageOf(const std::vector<std::string>& paths) const {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& path : paths) {
            entries.emplace_back(path, "");
        }
        // Builds the expected page in memory, without writing the page or any thumbnail.
        return jpegGalleryPage(conventions, listOf(entries), pagePath()).bytes();
    }

    TemporaryFolder folder;
    StringGrid grid;
    // The progress pairs of the latest run, as (done, total).
    std::vector<std::pair<std::size_t, std::size_t>> reports;
};

TEST_F(GalleryRunTest, WithEveryOptionOffTheGalleryIsAsItWas) {
    const std::vector<std::string> paths = {picture("a.jpg", 640, 480), picture("b.jpg", 97, 97)};
    // With default options nothing is left out, the page equals the pure page, and the last
    // progress report is (2, 2).
    EXPECT_TRUE(run(paths, {}).empty());
    EXPECT_EQ(readBytes(pagePath()), pageOf(paths));
    EXPECT_EQ(readBytes(thumbnail("A.JPG")), scaledJpeg(paths[0], 50));
    EXPECT_EQ(readBytes(thumbnail("B.JPG")), scaledJpeg(paths[1], 50));
    EXPECT_EQ(reports.back(), (std::pair<std::size_t, std::size_t>{2, 2}));
}

TEST_F(GalleryRunTest, AnUnreadablePictureEndsTheGalleryUnlessSkipped) {
    const std::string first = picture("first.jpg");
    const std::string bad = folder.write("pics/bad.jpg", "no picture at all");
    const std::string missing = folder.file("pics/missing.jpg");
    const std::string last = picture("last.jpg");
    const std::vector<std::string> paths = {first, bad, missing, last};

    try {
        // Without skipping, the decode error at bad throws GalleryPictureError carrying libjpeg's
        // message and the path. The first picture's thumbnail is already written, nothing after
        // bad is, and no page exists.
        run(paths, {});
        FAIL() << "no failure raised";
    } catch (const GalleryPictureError& error) {
        EXPECT_EQ(error.what(), jpegErrorMessage(JERR_NO_SOI));
        EXPECT_EQ(error.path(), bad);
    }
    EXPECT_FALSE(fs::exists(pagePath()));
    EXPECT_TRUE(fs::exists(thumbnail("FIRST.JPG")));
    EXPECT_FALSE(fs::exists(thumbnail("LAST.JPG")));

    // With skipping, both failures are collected in list order: bad fails to decode at index 1 and
    // missing fails to open at index 2. The page is then the one for first and last alone.
    const std::vector<LeftOutPicture> leftOut = run(paths, {.skipUnreadablePictures = true});
    ASSERT_EQ(leftOut.size(), 2u);
    EXPECT_EQ(leftOut[0].index, 1u);
    EXPECT_EQ(leftOut[0].path, bad);
    EXPECT_EQ(leftOut[0].reason, jpegErrorMessage(JERR_NO_SOI));
    EXPECT_EQ(leftOut[1].index, 2u);
    EXPECT_EQ(leftOut[1].reason, fileOpenMessage(missing));
    EXPECT_EQ(readBytes(pagePath()), pageOf({first, last}));
    EXPECT_EQ(readBytes(thumbnail("LAST.JPG")), scaledJpeg(last, 50));
    EXPECT_FALSE(fs::exists(thumbnail("BAD.JPG")));
    // Skipped entries still count toward progress, so the last report is (4, 4), not (2, 2).
    EXPECT_EQ(reports.back(), (std::pair<std::size_t, std::size_t>{4, 4}));
}

TEST_F(GalleryRunTest, AThumbnailThatCannotBeWrittenStillEndsASkippingGallery) {
    // Skipping covers only pictures that cannot be read. Failing to create a thumbnail is a
    // PlatformError that still ends the run, and no page is written.
    folder.write("out/Thumb", "a file where the folder should be");
    try {
        run({picture("a.jpg")}, {.skipUnreadablePictures = true});
        FAIL() << "no failure raised";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.what(), fileCreateMessage(thumbnail("A.JPG")));
    }
    EXPECT_FALSE(fs::exists(pagePath()));
}

TEST_F(GalleryRunTest, TheMessageNamesTwentyPicturesAndCountsTheRest) {
    std::vector<LeftOutPicture> leftOut;
    for (std::size_t i = 0; i < 25; ++i) {
        // Twenty-five entries, with paths /p/0.jpg to /p/24.jpg and reasons why 0 to why 24.
        leftOut.push_back({i, "/p/" + std::to_string(i) + ".jpg", "why " + std::to_string(i)});
    }
    const std::string text = leftOutPicturesText(leftOut);
    const CodePage& host = CodePage::host();
    // The first line states the total count, 25.
    EXPECT_EQ(text.substr(0, text.find('\n')),
              host.fromUtf8("次の 25 件の画像は読めないため、ギャラリーに入れませんでした。"));
    // Each named picture is a line of "path: reason". The first twenty, 0 to 19, are named, and 20
    // onward are not.
    EXPECT_NE(text.find("\n/p/0.jpg: why 0\n"), std::string::npos);
    EXPECT_NE(text.find("\n/p/19.jpg: why 19\n"), std::string::npos);
    EXPECT_EQ(text.find("/p/20.jpg"), std::string::npos);
    // The text ends with a line counting the five not named, 25 - 20.
    EXPECT_TRUE(text.ends_with(host.fromUtf8("\nほか 5 件\n")));

    // With exactly twenty pictures none are left over, so the closing count line is absent.
    leftOut.resize(20);
    EXPECT_EQ(leftOutPicturesText(leftOut).find(CodePage::host().fromUtf8("ほか")),
              std::string::npos);
}

// Now less the offset, in whole seconds, which every file system keeps exactly.
fs::file_time_type secondsAgo(std::chrono::seconds offset) {
    return std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - offset);
}

// Gives the file the modification time now + offset.
void setTime(const std::string& path, std::chrono::seconds offset) {
    // Unlike secondsAgo this is not rounded, so it is used only where the exact time is never
    // compared for equality.
    fs::last_write_time(path, fs::file_time_type::clock::now() + offset);
}

TEST_F(GalleryRunTest, KeepingThumbnailsMakesOnlyTheChangedPictureAgain) {
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i) {
        // Widths 64 to 68 make every picture, and so every thumbnail, different.
        paths.push_back(picture("p" + std::to_string(i) + ".jpg", 64 + i, 48));
    }
    run(paths, {.keepCurrentThumbnails = true});
    const std::vector<std::string> names = {"P0.JPG", "P1.JPG", "P2.JPG", "P3.JPG", "P4.JPG"};
    // The pictures an hour old, their thumbnails half an hour; then one picture touched.
    const fs::file_time_type kept = secondsAgo(std::chrono::minutes(30));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        fs::last_write_time(paths[i], kept - std::chrono::minutes(30));
        fs::last_write_time(thumbnail(names[i]), kept);
    }
    // p2 becomes newer than its thumbnail, so it is the only stale one.
    setTime(paths[2], std::chrono::seconds(0));
    // The page is removed so the next run must be seen writing it again.
    fs::remove(pagePath());

    EXPECT_TRUE(run(paths, {.keepCurrentThumbnails = true}).empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Only index 2 gets a new time, while the other four keep exactly kept. All five still
        // hold the correctly scaled bytes.
        EXPECT_EQ(fs::last_write_time(thumbnail(names[i])) == kept, i != 2);
        EXPECT_EQ(readBytes(thumbnail(names[i])), scaledJpeg(paths[i], 50));
    }
    EXPECT_EQ(readBytes(pagePath()), pageOf(paths));
    // The four kept count as done before any picture is made.
    EXPECT_EQ(reports.front(), (std::pair<std::size_t, std::size_t>{4, 5}));
    // Once p2 is made, the last report is (5, 5).
    EXPECT_EQ(reports.back(), (std::pair<std::size_t, std::size_t>{5, 5}));

    // Off, every thumbnail is made again.
    run(paths, {});
    for (const std::string& name : names) {
        EXPECT_NE(fs::last_write_time(thumbnail(name)), kept) << name;
    }
}

TEST_F(GalleryRunTest, ASkippedPictureAfterKeptThumbnailsIsNamedByItsPlaceInTheList) {
    const std::string first = picture("first.jpg");
    const std::string bad = folder.write("pics/bad.jpg", "no picture at all");
    const std::string last = picture("last.jpg");
    // The first run makes both thumbnails. Then first is two hours old with a thumbnail one hour
    // old, so it is current, while last is made newer than its thumbnail.
    run({first, last}, {});
    setTime(first, std::chrono::hours(-2));
    setTime(thumbnail("FIRST.JPG"), std::chrono::hours(-1));
    setTime(last, std::chrono::seconds(0));

    const GalleryOptions options{.skipUnreadablePictures = true, .keepCurrentThumbnails = true};
    const std::vector<LeftOutPicture> leftOut = run({first, bad, last}, options);
    ASSERT_EQ(leftOut.size(), 1u);
    // Index 1 is bad's place in the whole list, counted even though first was kept without being
    // decoded.
    EXPECT_EQ(leftOut[0].index, 1u);
    EXPECT_EQ(leftOut[0].path, bad);
    EXPECT_EQ(readBytes(pagePath()), pageOf({first, last}));
    try {
        // Keeping thumbnails does not imply skipping, so bad still throws.
        run({first, bad, last}, {.keepCurrentThumbnails = true});
        FAIL() << "no failure raised";
    } catch (const GalleryPictureError& error) {
        EXPECT_EQ(error.path(), bad);
    }
}

TEST_F(GalleryRunTest, WhichThumbnailsAreCurrent) {
    const std::string source = picture("a.jpg");
    const std::string thumb = thumbnail("A.JPG");
    // The Thumb folder exists, so each case only writes or removes the thumbnail file.
    fs::create_directory(folder.file("out/Thumb"));
    const std::string fifty = scaledJpeg(source, 50);
    struct Case {
        const char* label;
        std::string thumbnailBytes; // empty: no thumbnail
        std::chrono::seconds thumbnailAge;
        bool current;
    };
    // A thumbnail counts as current only when it exists, is strictly newer than its picture, is a
    // JPEG and is 50 high. Every other case breaks exactly one of these conditions.
    const std::vector<Case> cases = {
        {"newer and 50 high", fifty, std::chrono::seconds(10), true},
        {"missing", "", std::chrono::seconds(10), false},
        {"older than its picture", fifty, std::chrono::seconds(-10), false},
        {"as old as its picture", fifty, std::chrono::seconds(0), false},
        {"49 high", scaledJpeg(source, 49), std::chrono::seconds(10), false},
        {"no JPEG", "<HTML>", std::chrono::seconds(10), false},
    };
    const fs::file_time_type pictureTime = secondsAgo(std::chrono::hours(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The thumbnail is removed before every case, so the missing case really has none left
        // over from the one before.
        fs::remove(thumb);
        if (!c.thumbnailBytes.empty()) {
            folder.write("out/Thumb/TH_A.JPG", c.thumbnailBytes);
            fs::last_write_time(thumb, pictureTime + c.thumbnailAge);
        }
        fs::last_write_time(source, pictureTime);
        EXPECT_EQ(thumbnailIsCurrent({source, thumb}), c.current);
    }
    // A picture that does not exist gives false rather than an error.
    EXPECT_FALSE(thumbnailIsCurrent({folder.file("pics/missing.jpg"), thumb}));
}

TEST_F(GalleryRunTest, AThumbnailSharedByTwoEntriesIsAlwaysMadeAgain) {
    fs::create_directory(folder.file("pics/b"));
    const std::string first = picture("a.jpg", 640, 480);
    const std::string second = picture("b/A.JPG", 100, 100);
    // Both entries map to the thumbnail TH_A.JPG.
    run({first, second}, {.keepCurrentThumbnails = true});
    setTime(first, std::chrono::hours(-2));
    setTime(second, std::chrono::hours(-2));
    setTime(thumbnail("A.JPG"), std::chrono::hours(-1));
    // keptThumbnails returns one flag per entry. A thumbnail path shared by two entries is kept
    // for neither, even though the thumbnail is newer than both pictures.
    EXPECT_EQ(keptThumbnails({{first, thumbnail("A.JPG")}, {second, thumbnail("A.JPG")}}),
              (std::vector<bool>{false, false}));
    // The first picture changed: a run that kept the thumbnail from the second would not show it.
    setTime(first, std::chrono::seconds(0));
    run({first, second}, {.keepCurrentThumbnails = true});
    // After the run the shared thumbnail holds the second picture's scaled bytes, because the last
    // entry written wins.
    EXPECT_EQ(readBytes(thumbnail("A.JPG")), scaledJpeg(second, 50));
}

TEST_F(GalleryRunTest, FollowingTheOrientationTurnsTheThumbnails) {
    const std::string phone =
        folder.write("pics/phone.jpg", withApp1Segment(makeJpeg({.width = 640, .height = 480}),
                                                       exifOrientationBlock(6)));
    // Orientation 6 turns 640 by 480 into 480 by 640, so the 50-high thumbnail is 480 * 50 / 640 =
    // 37.5, kept as 37.
    run({phone}, {.followExifOrientation = true});
    EXPECT_EQ(readJpegFacts(readBytes(thumbnail("PHONE.JPG"))).width, 37u);
    EXPECT_EQ(readBytes(thumbnail("PHONE.JPG")), scaledJpeg(phone, 50, true));
    run({phone}, {});
    // Without the option the picture is not turned: 640 * 50 / 480 = 66.7, kept as 66.
    EXPECT_EQ(readJpegFacts(readBytes(thumbnail("PHONE.JPG"))).width, 66u);
}

} // namespace
} // namespace qorvel::testing
