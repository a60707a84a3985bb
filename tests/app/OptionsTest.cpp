#include "grid/USGrid.h"
#include "support/FormFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <filesystem>

namespace qorvel::testing {
namespace {

using OptionsTest = FormFixture;

// All four items start checked, so the handler's first call unchecks each one and the second call
// checks it again.
TEST_F(OptionsTest, EachOptionToggles) {
    for (QAction* item : {form->N15, form->html2, form->N19, form->GET1}) {
        form->N15Click(item);
        EXPECT_FALSE(item->isChecked());
        form->N15Click(item);
        EXPECT_TRUE(item->isChecked());
    }
}

// A checkable action's trigger runs the same handler, and a single trigger leaves the item
// unchecked, so Qt's toggle and the handler do not add up to two flips.
TEST_F(OptionsTest, TheMenuItemTogglesOnceLikeTheHandler) {
    form->html2->trigger();
    EXPECT_FALSE(form->html2->isChecked());
}

// The grid's editing options follow N19: on while it is checked, off while it is not.
TEST_F(OptionsTest, CellEditSwitchesTheGridOptions) {
    EXPECT_TRUE(form->USGrid->editingOptions());
    form->N15Click(form->N19);
    EXPECT_FALSE(form->USGrid->editingOptions());
    form->N15Click(form->N19);
    EXPECT_TRUE(form->USGrid->editingOptions());
}

TEST_F(OptionsTest, LoadedCellEditOffStartsTheGridSelectingRows) {
    folder.write("qorvel.i2", "0\r\n0\r\n1\r\n0\r\n");
    startForm();
    EXPECT_FALSE(form->N19->isChecked());
    EXPECT_FALSE(form->USGrid->editingOptions());
}

TEST_F(OptionsTest, ClosingWritesTheOptionsAndTheNextStartRestoresThem) {
    form->N15Click(form->html2);
    form->N15Click(form->GET1);
    form->close();
    EXPECT_EQ(readBytes(folder.file("qorvel.i2")),
              "0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    startForm();
    EXPECT_TRUE(form->N15->isChecked());
    EXPECT_FALSE(form->html2->isChecked());
    EXPECT_TRUE(form->N19->isChecked());
    EXPECT_FALSE(form->GET1->isChecked());
}

// The title conversion is the fifth item of "設定", off at start, kept in line 5 with "1" for on.
TEST_F(OptionsTest, TheTitleConversionIsOffAtStartAndSurvivesARestart) {
    EXPECT_EQ(form->N14->actions().at(4), form->ConvertTitles1);
    EXPECT_EQ(form->ConvertTitles1->text(), "タイトルの文字コードを変換する");
    EXPECT_FALSE(form->ConvertTitles1->isChecked());

    form->ConvertTitles1->trigger();
    EXPECT_TRUE(form->ConvertTitles1->isChecked());
    form->close();
    EXPECT_EQ(readBytes(folder.file("qorvel.i2")),
              "0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    startForm();
    EXPECT_TRUE(form->ConvertTitles1->isChecked());
    EXPECT_TRUE(form->N15->isChecked());
    EXPECT_TRUE(form->GET1->isChecked());
    form->ConvertTitles1->trigger();
    form->N15Click(form->N15);
    form->close();
    EXPECT_EQ(readBytes(folder.file("qorvel.i2")),
              "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    startForm();
    EXPECT_FALSE(form->ConvertTitles1->isChecked());
    EXPECT_FALSE(form->N15->isChecked());
}

TEST_F(OptionsTest, AFailedSaveIsShownAndTheWindowStillCloses) {
    // A folder under the settings file's name makes the write at close fail.
    std::filesystem::remove(folder.file("qorvel.i2"));
    std::filesystem::create_directory(folder.file("qorvel.i2"));
    form->show();
    // close() still returns true: the failed save is reported in one message but does not stop the
    // window from closing.
    EXPECT_TRUE(form->close());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].caption, "Qorvel");
    EXPECT_EQ(
        services.messages[0].text,
        QString::fromStdString("ファイル " + folder.file("qorvel.i2") + " を作成できません."));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OptionsTest, TheGalleryOptionsLieInASubmenuOfTheOptionsAndStartOff) {
    QMenu* submenu = form->GalleryOptionsMenu;
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), QStringLiteral("画像ギャラリー"));
    // The submenu's own action is the last entry of the options menu N14.
    EXPECT_EQ(form->N14->actions().last(), submenu->menuAction());
    const std::vector<std::pair<QAction*, QString>> items = {
        {form->ExifOrientationItem, QStringLiteral("EXIFの向きに合わせる")},
        {form->SkipUnreadableItem, QStringLiteral("読めない画像を飛ばす")},
        {form->KeepThumbnailsItem, QStringLiteral("サムネイルを作り直さない")},
    };
    ASSERT_EQ(submenu->actions().size(), 3);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* item = items[i].first;
        EXPECT_EQ(submenu->actions().at(static_cast<int>(i)), item);
        EXPECT_EQ(item->text(), items[i].second);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
    }
    // After each item has been triggered once, galleryOptions reports all three as on, in menu
    // order.
    EXPECT_EQ(form->galleryOptions(), (GalleryOptions{true, true, true}));
}

TEST_F(OptionsTest, TheGalleryOptionsAreKeptInLinesSixToEight) {
    struct Case {
        // A pointer to a TForm1 member lets the loop read the same item again from each freshly
        // started form.
        QAction* TForm1::*item;
        std::string settings;
    };
    const std::string firstFive = "0\r\n0\r\n0\r\n0\r\n0\r\n";
    const std::vector<Case> cases = {
        {&TForm1::ExifOrientationItem, firstFive + "1\r\n0\r\n0\r\n0\r\n0\r\n"},
        {&TForm1::SkipUnreadableItem, firstFive + "0\r\n1\r\n0\r\n0\r\n0\r\n"},
        {&TForm1::KeepThumbnailsItem, firstFive + "0\r\n0\r\n1\r\n0\r\n0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Each case starts a new form from the file that the previous step left.
        startForm();
        (form.get()->*c.item)->trigger();
        form->close();
        EXPECT_EQ(readBytes(folder.file("qorvel.i2")), c.settings);

        startForm();
        for (QAction* item :
             {form->ExifOrientationItem, form->SkipUnreadableItem, form->KeepThumbnailsItem}) {
            EXPECT_EQ(item->isChecked(), item == form.get()->*c.item);
        }
        EXPECT_TRUE(form->N15->isChecked());
        form->close();
        EXPECT_EQ(readBytes(folder.file("qorvel.i2")), c.settings);
        // Resets the file so that the next case does not inherit this case's gallery option.
        folder.write("qorvel.i2", allOptionsOnSettings());
    }
}

class SizePresetTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        // A fixed size and an exposed window give the layout real sizes to read back.
        form->resize(1004, 500);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    int browserWidth() const {
        QApplication::processEvents(); // the layout follows
        return form->CppWebBrowser1->widget()->width();
    }
};

TEST_F(SizePresetTest, NextSizeRunsThroughTheThreePresets) {
    // The preset starts at 500, so four Next steps pass through 501, 502 and 500 and end on 501.
    // The widths checked below are 501's: browser 10, column 0 300, column 2 600.
    const std::vector<int> expected = {501, 502, 500, 501};
    for (int preset : expected) {
        form->defaut1Click(form->Nextsize1);
        EXPECT_EQ(form->SizePreset, preset);
    }
    EXPECT_EQ(browserWidth(), 10);
    EXPECT_EQ(form->USGrid->columnWidth(0), 300);
    EXPECT_EQ(form->USGrid->columnWidth(1), 114);
    EXPECT_EQ(form->USGrid->columnWidth(2), 600);
}

TEST_F(SizePresetTest, ChoosingAPresetDirectlyLeavesTheSequenceWhereItWas) {
    // Choosing LIST1 sets 500, and Next then continues from there to 501.
    form->defaut1Click(form->LIST1);
    EXPECT_EQ(form->SizePreset, 500);
    form->defaut1Click(form->Nextsize1);
    EXPECT_EQ(form->SizePreset, 501);
}

TEST_F(SizePresetTest, PreviewSizeKeepsTheTitleColumn) {
    form->defaut1Click(form->LIST1);
    // The preview sets column 0 to 0, leaves column 2 at 600, hides the grid and makes the browser
    // the window's outer width minus 10.
    form->defaut1Click(form->Preview1);
    EXPECT_EQ(form->USGrid->columnWidth(0), 0);
    EXPECT_EQ(form->USGrid->columnWidth(2), 600);
    EXPECT_EQ(browserWidth(), form->frameGeometry().width() - 10);
    EXPECT_FALSE(form->USGrid->isVisible());

    // defaut1 shows the grid again, with the browser at 560 and column 2 at 200.
    form->defaut1Click(form->defaut1);
    EXPECT_EQ(browserWidth(), 560);
    EXPECT_TRUE(form->USGrid->isVisible());
    EXPECT_GT(form->USGrid->width(), 300);
    EXPECT_EQ(form->USGrid->columnWidth(0), 0);
    EXPECT_EQ(form->USGrid->columnWidth(2), 200);
}

TEST_F(OptionsTest, ChoosingAPatternSetsTheExtensionsAndTheFilter) {
    // The first two actions of the pattern menu kaa are the html and jpeg patterns.
    QAction* html = form->kaa->actions().at(0);
    QAction* jpeg = form->kaa->actions().at(1);
    // Choosing jpeg twice shows that a second choice keeps it checked instead of toggling it off,
    // while html stays unchecked.
    for (int time = 0; time < 2; ++time) {
        form->N01Click(jpeg);
        EXPECT_TRUE(jpeg->isChecked());
        EXPECT_FALSE(html->isChecked());
        EXPECT_EQ(form->CurrentExtensions.first, ".jpg");
        EXPECT_EQ(form->CurrentExtensions.second, ".jpeg");
        EXPECT_EQ(form->OpenDialog.filter, "jpeg (*.jpg *.jpeg)");
    }
    // Triggering the html action runs the same handler and switches the extensions and the filter
    // back.
    html->trigger();
    EXPECT_TRUE(html->isChecked());
    EXPECT_FALSE(jpeg->isChecked());
    EXPECT_EQ(form->CurrentExtensions.second, ".html");
    EXPECT_EQ(form->OpenDialog.filter, "html (*.htm *.html)");
}

} // namespace
} // namespace qorvel::testing
