/*
 * Tests the main window's resize tab. Action N12 brings the chosen list entry into LabeledEdit1
 * and the before view. Button1 scales the JPEG named there to the height in LabeledEdit2 and
 * writes the result to tmp.jpg in the test folder. Button2 copies that scratch file to the path
 * the save dialog returns. Failures show up as message boxes recorded by the fake services, and
 * the before and after views record every URL they are sent.
 */
#include "pages/JpegScaling.h"
#include "pages/JpegTestPictures.h"
#include "pages/SideTabFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

#include <jerror.h>

namespace qorvel::testing {
namespace {

class ResizeTabTest : public SideTabFixture {
protected:
    std::string picture(const std::string& name, std::uint32_t width, std::uint32_t height) {
        // Writes a generated JPEG of the given size into the test folder and returns its path.
        return folder.write(name, makeJpeg({.width = width, .height = height}));
    }
    // Fills both edits directly and clicks convert, without going through a list entry.
    void convert(const std::string& source, const QString& height) {
        setText(form->LabeledEdit1, QString::fromStdString(source));
        setText(form->LabeledEdit2, height);
        form->Button1->click();
    }
    std::string scratch() const { return folder.file("tmp.jpg"); }
    bool scratchExists() const { return std::filesystem::exists(scratch()); }
};

TEST_F(ResizeTabTest, BringingAnEntryShowsItBeforeWithoutSwitchingTheTab) {
    const std::string source = picture("cat.jpg", 640, 480);
    chooseEntry(source);
    form->N12->trigger();
    EXPECT_EQ(text(form->LabeledEdit1).toStdString(), source);
    ASSERT_EQ(beforeView().urls.size(), 1u);
    EXPECT_EQ(beforeView().urls.back(), "file://" + source);
    EXPECT_TRUE(afterView().urls.empty());
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
}

TEST_F(ResizeTabTest, ConvertWritesTheScratchPictureAndShowsItsPlainPathEachTime) {
    const std::string source = picture("cat.jpg", 640, 480);
    chooseEntry(source);
    form->N12->trigger();
    setText(form->LabeledEdit2, "300");
    form->Button1->click();
    EXPECT_EQ(failureText(), QString());
    JpegFacts facts = readJpegFacts(readBytes(scratch()));
    // Scaling keeps the aspect ratio: 640x480 at height 300 gives 640*300/480 = 400 wide.
    EXPECT_EQ(facts.width, 400u);
    EXPECT_EQ(facts.height, 300u);
    EXPECT_EQ(afterView().urls, std::vector<std::string>{scratch()});

    // A second convert overwrites the same scratch file and sends its path to the after view
    // again. The 97x97 square at height 100 is fixed at exactly 99 wide.
    convert(picture("sq.jpg", 97, 97), "100");
    facts = readJpegFacts(readBytes(scratch()));
    EXPECT_EQ(facts.width, 99u);
    EXPECT_EQ(afterView().urls, (std::vector<std::string>{scratch(), scratch()}));
    EXPECT_EQ(beforeView().urls.size(), 1u);
}

TEST_F(ResizeTabTest, ConvertFollowsTheExifOrientationOnlyWhenTheOptionIsOn) {
    const std::string jpeg = makeJpeg({.width = 640, .height = 480});
    const std::string sideways =
        folder.write("sideways.jpg", withApp1Segment(jpeg, exifOrientationBlock(6)));
    convert(sideways, "320");
    // With the option off, the orientation block is ignored, so the output matches scaling the
    // same JPEG without it.
    EXPECT_EQ(readBytes(scratch()), scaledJpeg(folder.write("plain.jpg", jpeg), 320));

    // With the option on, orientation 6 turns the picture so that 640x480 becomes 480 wide and 640
    // tall. Height 320 then gives width 240, and the bytes must match scaling from a whole decode
    // with that orientation.
    form->ExifOrientationItem->trigger();
    convert(sideways, "320");
    EXPECT_EQ(failureText(), QString());
    const JpegFacts facts = readJpegFacts(readBytes(scratch()));
    EXPECT_EQ(facts.width, 240u);
    EXPECT_EQ(facts.height, 320u);
    EXPECT_EQ(readBytes(scratch()), scaledFromWholeDecode(sideways, 320, 6));
}

TEST_F(ResizeTabTest, TheHeightIsReadByThePlatformsIntegerRules) {
    const std::string source = picture("cat.jpg", 640, 480);
    struct Case {
        QString height;
        bool accepted;
    };
    // A leading space is accepted, while a trailing space, a unit suffix and an empty field are
    // rejected. $12C and 0x12C are hex forms of 300, so they give the same 400 width.
    for (const Case& c : {Case{" 300", true}, Case{"300 ", false}, Case{"300px", false},
                          Case{"$12C", true}, Case{"0x12C", true}, Case{"", false}}) {
        SCOPED_TRACE(c.height.toStdString());
        // The scratch file is removed each round so that rejected cases can show nothing was
        // written.
        std::filesystem::remove(scratch());
        services.messages.clear();
        convert(source, c.height);
        if (c.accepted) {
            EXPECT_EQ(failureText(), QString());
            EXPECT_EQ(readJpegFacts(readBytes(scratch())).width, 400u);
        } else {
            EXPECT_EQ(failureText(), shown(notAnIntegerMessage(c.height.toStdString())));
            EXPECT_FALSE(scratchExists());
        }
    }
}

TEST_F(ResizeTabTest, TheSourceIsCheckedBeforeTheHeight) {
    const std::string page = folder.write("page.html", "<HTML>");
    const std::string missing = folder.file("missing.jpg");
    struct Case {
        std::string source;
        std::string message;
    };
    // The height "300px" is invalid in every case, yet each message is about the source, which
    // proves the source is opened and checked first. An HTML file fails the JPEG read with the
    // no-SOI error.
    for (const Case& c : {Case{missing, fileOpenMessage(missing)}, Case{"", fileOpenMessage("")},
                          Case{page, jpegErrorMessage(JERR_NO_SOI)}}) {
        SCOPED_TRACE(c.source);
        convert(c.source, "300px");
        EXPECT_EQ(failureText(), shown(c.message));
        EXPECT_FALSE(scratchExists());
        EXPECT_TRUE(afterView().urls.empty());
    }
}

TEST_F(ResizeTabTest, AScratchPictureThatCannotBeCreatedIsReported) {
    // A directory at the scratch path makes creating the scratch file fail.
    std::filesystem::create_directory(scratch());
    convert(picture("cat.jpg", 640, 480), "300");
    EXPECT_EQ(failureText(), shown(fileCreateMessage(scratch())));
    EXPECT_TRUE(afterView().urls.empty());
}

TEST_F(ResizeTabTest, SaveCopiesTheScratchPictureByteForByte) {
    convert(picture("cat.jpg", 640, 480), "300");
    const std::string target = folder.file("saved.jpg");
    services.saveAnswers.push_back(target);
    form->Button2->click();
    EXPECT_EQ(failureText(), QString());
    ASSERT_EQ(services.saveSetups.size(), 1u);
    EXPECT_EQ(services.saveSetups[0].defaultSuffix, "jpg");
    // The JPEG save dialog gets a jpg default suffix and no filter, unlike the html page dialog.
    EXPECT_EQ(services.saveSetups[0].filter, QString());
    EXPECT_EQ(readBytes(target), readBytes(scratch()));
}

TEST_F(ResizeTabTest, SaveBeforeAnyConvertReportsTheMissingScratchPicture) {
    const std::string target = folder.file("saved.jpg");
    // No answer is queued, so the fake cancels and no box appears.
    form->Button2->click(); // cancelled
    EXPECT_EQ(failureText(), QString());
    services.saveAnswers.push_back(target);
    form->Button2->click();
    // With no earlier convert there is no scratch file, so the copy reports an open failure for it
    // and the target is never created.
    EXPECT_EQ(failureText(), shown(fileOpenMessage(scratch())));
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace qorvel::testing
