/*
 * Starts the application through runQorvel on temporary folders, with a FakeServices that records
 * each message box, and checks what startup shows. Each failure case writes or leaves out the
 * pattern and settings files. It expects one error box whose text is the case's message placed
 * around the full path of the file it names, and it expects that the callback given to runQorvel
 * never runs. The success tests let the callback inspect the ready form. One test calls
 * prepareApplication alone and checks the icon, the Qt translations and the desktop file name.
 */
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "support/FakeServices.h"
#include "support/FormFixture.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QIcon>
#include <gtest/gtest.h>

namespace qorvel::testing {
namespace {

struct StartupCase {
    const char* name;
    bool writePatterns;
    // A null pointer means no settings file is written at all, which differs from an empty file.
    const char* settings; // nullptr: no settings file
    const char* file;     // the file the message names
    // The expected text is messageBeforePath, then the path, then messageAfterPath. With an empty
    // file name the path is empty, so the text is the two parts alone.
    QString messageBeforePath;
    QString messageAfterPath;
};

class StartupFailureTest : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupFailureTest, ShowsTheFailureBoxAndNeverShowsTheWindow) {
    const StartupCase& c = GetParam();
    TemporaryFolder folder;
    if (c.writePatterns) {
        folder.write("pattern.txt", twoPatterns());
    }
    if (c.settings != nullptr) {
        folder.write("qorvel.i2", c.settings);
    }
    FakeServices services;
    bool windowShown = false;
    // Startup that fails still makes runQorvel return 0.
    EXPECT_EQ(runQorvel(services, folder.path(), [&](TForm1&) { windowShown = true; }), 0);

    EXPECT_FALSE(windowShown);
    ASSERT_EQ(services.messages.size(), 1u);
    const MessageSetup& box = services.messages[0];
    EXPECT_EQ(box.caption, "Qorvel");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, std::vector<QString>{"OK"});
    // The path is built only when the case names a file; messages that name no path compare
    // against an empty path.
    const QString path = c.file[0] != '\0' ? QString::fromStdString(folder.file(c.file)) : "";
    EXPECT_EQ(box.text, c.messageBeforePath + path + c.messageAfterPath);
}

// The lambda at the end gives each case its name as the gtest test name. The "ThreeLines" case
// expects the index message with 3, and the other cases write four lines.
INSTANTIATE_TEST_SUITE_P(
    Startup, StartupFailureTest,
    ::testing::Values(StartupCase{"NoPatternFile", false, "0\r\n0\r\n0\r\n0\r\n", "pattern.txt",
                                  "ファイル ", " は開けません."},
                      // The pattern file is read before the settings file.
                      StartupCase{"NoPatternFileAndUnreadableSettings", false, "yes\r\n",
                                  "pattern.txt", "ファイル ", " は開けません."},
                      StartupCase{"NoSettingsFile", true, nullptr, "qorvel.i2", "ファイル ",
                                  " は開けません."},
                      StartupCase{"ThreeLines", true, "0\r\n0\r\n0\r\n", "",
                                  "リストのインデックスが範囲を超えています (3)", ""},
                      StartupCase{"NoInteger", true, "0\r\nyes\r\n0\r\n0\r\n", "",
                                  "'yes' は整数ではありません.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupTest, RunsTheLoopWithTheReadyWindow) {
    TemporaryFolder folder;
    folder.write("pattern.txt", twoPatterns());
    folder.write("qorvel.i2", "1\r\n0\r\n0\r\n0\r\n");
    FakeServices services;
    bool loopRan = false;
    runQorvel(services, folder.path(), [&](TForm1& form) {
        loopRan = true;
        EXPECT_FALSE(form.N15->isChecked());
        EXPECT_EQ(QApplication::applicationName(), "Qorvel");
        EXPECT_EQ(form.windowTitle(), "Qorvel_Maker");
    });
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(services.messages.empty());
}

// An application folder with the pattern and settings files and no help page.
class ReadyFolderTest : public ::testing::Test {
protected:
    // Both files are written before every test, and no help page is written.
    void SetUp() override {
        folder.write("pattern.txt", twoPatterns());
        folder.write("qorvel.i2", allOptionsOnSettings());
    }
    TemporaryFolder folder;
    FakeServices services;
};

TEST_F(ReadyFolderTest, TheMainWindowIsShownMaximised) {
    bool shown = false;
    runQorvel(services, folder.path(), [&](TForm1& form) {
        showMainWindow(form);
        shown = form.isVisible() && form.windowState().testFlag(Qt::WindowMaximized);
    });
    EXPECT_TRUE(shown);
}

TEST(StartupTest, TheApplicationHasItsIconAndQtsDialogsSpeakJapanese) {
    prepareApplication();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 48}) {
        // The pixmap widths show that the icon gives full-size images at both 16 and 48.
        EXPECT_EQ(icon.pixmap(size, size).width(), size);
    }
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "アドレス:");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.qorvel.Qorvel");
}

TEST_F(ReadyFolderTest, AMissingHelpPageStillShowsTheWindow) {
    bool loopRan = false;
    runQorvel(services, folder.path(), [&](TForm1&) { loopRan = true; });
    EXPECT_TRUE(loopRan);
}

} // namespace
} // namespace qorvel::testing
