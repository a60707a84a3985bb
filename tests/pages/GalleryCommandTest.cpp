/*
 * Drives the thumbnail gallery command end to end through the form, using real JPEG files in a
 * temporary folder. Each test lists pictures in the grid with addEntry. writeGallery then queues
 * the save-dialog answer and triggers the command. The checks read back the page, the thumbnails
 * under out/Thumb, the list view's navigations, the shell opens, and any message box or failure
 * text. Options are turned on by triggering their menu items before the command runs. Cancelling
 * is done from a timer that fires while the command's progress dialog is up.
 */
#include "pages/JpegGallery.h"
#include "pages/JpegLibrary.h"
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/SideTabFixture.h"

#include <QAction>
#include <QProgressDialog>
#include <QTimer>

#include <jerror.h>

#include <filesystem>

namespace qorvel::testing {
namespace {

class GalleryCommandTest : public SideTabFixture {
protected:
    // Both folders must exist before any test: pictures are written into pics, and the page and
    // its Thumb folder go into out.
    void SetUp() override {
        SideTabFixture::SetUp();
        std::filesystem::create_directory(folder.file("pics"));
        std::filesystem::create_directory(folder.file("out"));
    }
    std::string picture(const std::string& name, std::uint32_t width, std::uint32_t height) {
        // Each picture is a freshly encoded JPEG of the given size, so the thumbnail widths
        // checked below follow from these numbers.
        return folder.write("pics/" + name, makeJpeg({.width = width, .height = height}));
    }
    void addEntry(const std::string& path, const std::string& title = "") {
        // chooseEntry adds the path as a new row, and the title then goes into column 2 of row
        // FileCount, the row that add has just made.
        chooseEntry(path);
        form->USGrid->grid().setCell(2, form->FileCount, title);
    }
    // Chooses the page in the dialog and runs the command.
    void writeGallery() {
        // The answer must be queued before the trigger, because the save dialog takes it while the
        // command runs; the page always lands at out/gal.html.
        services.saveAnswers.push_back(pagePath());
        form->html3->trigger();
    }
    std::string pagePath() const { return folder.file("out/gal.html"); }
    std::string thumbnail(const std::string& name) const {
        // A thumbnail is named TH_ plus the picture's file name in upper case, in a Thumb folder
        // beside the page; callers pass the name already upper-cased.
        return folder.file("out/Thumb/TH_" + name);
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
};

TEST_F(GalleryCommandTest, TheWorkedExampleWithRealFiles) {
    const std::string cat = picture("Cat.jpg", 640, 480);
    const std::string square = picture("sq.jpg", 97, 97);
    addEntry(cat, "My cat");
    addEntry(square);
    writeGallery();
    EXPECT_EQ(failureText(), QString());
    // Cat.jpg gives CAT.JPG: only the thumbnail name is upper-cased, while the bold name on the
    // page keeps the original case.
    const std::string catThumbnail = thumbnail("CAT.JPG");
    const std::string squareThumbnail = thumbnail("SQ.JPG");
    // Each entry gives a title line (a bare <BR> when the title is empty), a link to the picture
    // wrapping its thumbnail, and the file name in bold, with every line ending in CRLF.
    EXPECT_EQ(readBytes(pagePath()),
              galleryPageHeading(Conventions::host()) + "\r\n" + "My cat<BR>\r\n" +
                  "<A href=\"file://" + cat + "\">\r\n" + "<IMG SRC=\"file://" + catThumbnail +
                  "\"></A><BR>\r\n" + "<B>Cat.jpg</B><BR><BR>\r\n" + "<BR>\r\n" +
                  "<A href=\"file://" + square + "\">\r\n" + "<IMG SRC=\"file://" +
                  squareThumbnail + "\"></A><BR>\r\n" + "<B>sq.jpg</B><BR><BR>\r\n");
    EXPECT_EQ(readBytes(catThumbnail), scaledJpeg(cat, 50));
    // A 640 by 480 picture scaled to 50 high gives 640 * 50 / 480 = 66.7, kept as 66.
    EXPECT_EQ(readJpegFacts(readBytes(catThumbnail)).width, 66u);
    EXPECT_EQ(readJpegFacts(readBytes(squareThumbnail)).width, 49u);
    // After writing, the page is shown in the list view and opened exactly once through the shell.
    EXPECT_EQ(listView().urls.back(), "file://" + pagePath());
    EXPECT_EQ(services.shellUrls, std::vector<std::string>{"file://" + pagePath()});
}

TEST_F(GalleryCommandTest, AnEmptyListStillCreatesTheThumbnailFolder) {
    writeGallery();
    // With no entries the page is the heading line alone, yet the Thumb folder is still created.
    EXPECT_EQ(readBytes(pagePath()), galleryPageHeading(Conventions::host()) + "\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("out/Thumb")));
}

TEST_F(GalleryCommandTest, TwoPicturesWithOneFileNameShareTheirThumbnail) {
    std::filesystem::create_directory(folder.file("pics/b"));
    const std::string first = picture("a.jpg", 640, 480);
    // a.jpg and b/A.JPG both map to TH_A.JPG. The second is written later and overwrites the
    // first, so both entries on the page point at that one file.
    const std::string second = picture("b/A.JPG", 100, 100);
    addEntry(first);
    addEntry(second);
    writeGallery();
    EXPECT_EQ(readBytes(thumbnail("A.JPG")), scaledJpeg(second, 50));
    const std::string page = readBytes(pagePath());
    const std::string source = "<IMG SRC=\"file://" + thumbnail("A.JPG") + "\">";
    // find and rfind differ only when the same IMG source appears at least twice.
    EXPECT_NE(page.find(source), page.rfind(source));
}

TEST_F(GalleryCommandTest, AListedPageEndsTheCommandBeforeThePageIsWritten) {
    addEntry(picture("one.jpg", 64, 48));
    // The HTML file fails to decode as a JPEG (no start-of-image marker) and ends the whole
    // command. one.jpg, listed before it, already has its thumbnail, the six after it get none,
    // and the page is neither written, shown nor opened.
    addEntry(folder.write("pics/page.html", "<HTML>"));
    for (int i = 0; i < 6; ++i) {
        addEntry(picture("later" + std::to_string(i) + ".jpg", 64, 48));
    }
    // Counted before the command, so the check afterwards proves the command made no new
    // navigation.
    const std::size_t navigations = listView().urls.size();
    writeGallery();
    EXPECT_EQ(failureText(), shown(jpegErrorMessage(JERR_NO_SOI)));
    EXPECT_TRUE(exists(thumbnail("ONE.JPG")));
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(exists(thumbnail("LATER" + std::to_string(i) + ".JPG"))) << i;
    }
    EXPECT_FALSE(exists(pagePath()));
    EXPECT_EQ(listView().urls.size(), navigations);
    EXPECT_TRUE(services.shellUrls.empty());
}

TEST_F(GalleryCommandTest, AThumbnailFolderThatCannotBeMadeShowsAtTheFirstThumbnail) {
    // A plain file named Thumb blocks the folder. The failure shows only when the first thumbnail
    // is created inside it, and the message names that thumbnail.
    folder.write("out/Thumb", "a file where the folder should be");
    addEntry(picture("cat.jpg", 64, 48));
    writeGallery();
    EXPECT_EQ(failureText(), shown(fileCreateMessage(thumbnail("CAT.JPG"))));
    EXPECT_FALSE(exists(pagePath()));
}

TEST_F(GalleryCommandTest, SkippingUnreadablePicturesShowsThePageThenOneBoxNamingThem) {
    // Triggering the item turns skipping on. The bad picture is dropped from the page and gets no
    // thumbnail, the page is still shown, and a single warning box names the skipped path with its
    // reason.
    form->SkipUnreadableItem->trigger();
    const std::string first = picture("first.jpg", 64, 48);
    const std::string bad = folder.write("pics/bad.jpg", "not a picture");
    const std::string last = picture("last.jpg", 48, 64);
    for (const std::string& path : {first, bad, last}) {
        addEntry(path);
    }
    writeGallery();
    const std::string page = readBytes(pagePath());
    EXPECT_NE(page.find("<B>first.jpg</B>"), std::string::npos);
    // The pictures that stay keep their list order on the page.
    EXPECT_LT(page.find("<B>first.jpg</B>"), page.find("<B>last.jpg</B>"));
    EXPECT_EQ(page.find("bad.jpg"), std::string::npos);
    EXPECT_FALSE(exists(thumbnail("BAD.JPG")));
    EXPECT_EQ(listView().urls.back(), "file://" + pagePath());
    ASSERT_EQ(services.messages.size(), 1u);
    const MessageSetup& box = services.messages[0];
    EXPECT_EQ(box.caption, QStringLiteral("Qorvel"));
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_TRUE(
        box.text.contains(QString::fromStdString(bad + ": " + jpegErrorMessage(JERR_NO_SOI))));
}

TEST_F(GalleryCommandTest, TurnedPicturesStandUprightAndCurrentThumbnailsAreKept) {
    // With both options on, the phone picture carries orientation 6 and is turned to 480 by 640,
    // so its 50-high thumbnail is 480 * 50 / 640 = 37.5, kept as 37 wide.
    form->ExifOrientationItem->trigger();
    form->KeepThumbnailsItem->trigger();
    const std::string phone =
        folder.write("pics/phone.jpg", withApp1Segment(makeJpeg({.width = 640, .height = 480}),
                                                       exifOrientationBlock(6)));
    addEntry(phone);
    writeGallery();
    EXPECT_EQ(failureText(), QString());
    EXPECT_EQ(readJpegFacts(readBytes(thumbnail("PHONE.JPG"))).width, 37u);
    // Whole seconds, which every file system keeps exactly.
    const auto past = std::chrono::floor<std::chrono::seconds>(
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // The picture is two hours old and its thumbnail one hour old. The thumbnail is newer and 50
    // high, so the second run keeps it and its time stays exactly past.
    std::filesystem::last_write_time(phone, past - std::chrono::hours(1));
    std::filesystem::last_write_time(thumbnail("PHONE.JPG"), past);
    writeGallery();
    EXPECT_EQ(std::filesystem::last_write_time(thumbnail("PHONE.JPG")), past);
    // Nothing was skipped, so no message box appears on either run.
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(GalleryCommandTest, CancellingEndsTheCommandWithoutAMessage) {
    const std::string cat = picture("cat.jpg", 64, 48);
    // Forty entries of the same picture make the progress dialog's maximum 40, the entry count.
    for (int i = 0; i < 40; ++i) {
        addEntry(cat);
    }
    const std::size_t navigations = listView().urls.size();
    bool cancelled = false;
    // The zero-delay timer runs only once events are processed during the command, and it cancels
    // from inside the command.
    QTimer::singleShot(0, form.get(), [this, &cancelled] {
        auto* progress = form->findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->maximum(), 40);
        progress->cancel();
        cancelled = true;
    });
    writeGallery();
    // cancelled being true proves the timer ran during the command. Cancelling shows no message,
    // writes no page, adds no navigation and leaves no progress dialog behind.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(exists(pagePath()));
    EXPECT_EQ(listView().urls.size(), navigations);
    EXPECT_EQ(form->findChild<QProgressDialog*>(), nullptr);
}

TEST_F(GalleryCommandTest, CancellingStopsAPictureBeingDecoded) {
    // Refinement scans over a large picture, as many as allowed: seconds of decoding.
    const std::string slow = folder.write(
        "pics/slow.jpg",
        withLastScanRepeated(
            makeJpeg({.width = 2048, .height = 2048, .greyscale = true, .progressive = true}),
            maxJpegPasses - 6));
    addEntry(slow);
    addEntry(picture("after.jpg", 64, 48));
    QTimer::singleShot(200, form.get(), [this] {
        auto* progress = form->findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        progress->cancel();
    });
    writeGallery();
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(failureText(), QString());
    // Cancelled mid-decode, the picture leaves no thumbnail, no page is written, and the cancel is
    // not reported as a failure.
    EXPECT_FALSE(exists(thumbnail("SLOW.JPG")));
    EXPECT_FALSE(exists(pagePath()));
}

TEST_F(GalleryCommandTest, APictureOfTooManyScansEndsTheGalleryWithItsMessage) {
    // libjpeg's grey script has 6 scans, each over the whole picture.
    addEntry(folder.write("pics/scans.jpg",
                          withLastScanRepeated(makeJpeg({.greyscale = true, .progressive = true}),
                                               maxJpegPasses + 1 - 6)));
    writeGallery();
    EXPECT_EQ(failureText(), shown(tooManyPassesMessage()));
    EXPECT_FALSE(exists(pagePath()));
}

} // namespace
} // namespace qorvel::testing
