#include "app/ApplicationFolderChoice.h"
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "support/FakeServices.h"
#include "support/FormFixture.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace qorvel::testing {
namespace {

// An installed program started from a read-only bin/: root/usr/share/qorvel holds the installed
// files, root/xdg is $XDG_DATA_HOME.
class PerUserStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(facts.executableFolder);
        root.write("usr/share/qorvel/pattern.txt", twoPatterns());
        root.write("usr/share/qorvel/qorvel.i2", installedSettings);
        root.write("usr/share/qorvel/readme.html", "<title>help</title>");
    }

    TemporaryFolder root;
    ApplicationFolderFacts facts{root.path() + "/usr/bin", false, root.path() + "/xdg",
                                 root.path() + "/home"};
    // The first option off.
    const std::string installedSettings = "1\r\n0\r\n0\r\n0\r\n";
    FakeServices services;
};

TEST_F(PerUserStartupTest, StartsInTheSeededFolderAndSavesThereAtClose) {
    const std::string folder = chooseApplicationFolder(facts);
    bool loopRan = false;
    runQorvel(services, folder, [&](TForm1& form) {
        loopRan = true;
        EXPECT_FALSE(form.N15->isChecked());
        EXPECT_TRUE(form.html2->isChecked());
        EXPECT_EQ(services.views.at(0)->urls.at(0), "file://" + folder + "/readme.html");
        form.close();
    });

    ASSERT_TRUE(loopRan);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(readBytes(folder + "/qorvel.i2"),
              "1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(readBytes(root.file("usr/share/qorvel/qorvel.i2")), installedSettings);
}

// An upgraded package brings a new help page: the user's copy follows it, while the user's
// patterns, settings and lists stay as the user left them.
TEST_F(PerUserStartupTest, AnUpgradeReplacesTheHelpPageAndKeepsTheUsersFiles) {
    const std::string folder = chooseApplicationFolder(facts);
    root.write("xdg/qorvel/pattern.txt", "mine .a .b;\r\n");
    root.write("xdg/qorvel/qorvel.i2", "0\r\n0\r\n0\r\n0\r\n");
    root.write("xdg/qorvel/my.LST", "a list\r\n");
    root.write("usr/share/qorvel/pattern.txt", "new .c .d;\r\n");
    root.write("usr/share/qorvel/qorvel.i2", "1\r\n1\r\n1\r\n1\r\n");
    root.write("usr/share/qorvel/readme.html", "<title>help, version 2</title>");

    EXPECT_EQ(chooseApplicationFolder(facts), folder);
    EXPECT_EQ(readBytes(folder + "/readme.html"), "<title>help, version 2</title>");
    EXPECT_EQ(readBytes(folder + "/pattern.txt"), "mine .a .b;\r\n");
    EXPECT_EQ(readBytes(folder + "/qorvel.i2"), "0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(readBytes(folder + "/my.LST"), "a list\r\n");

    // An unchanged help page is left as it is: the start does not write it again.
    const auto written = std::filesystem::last_write_time(folder + "/readme.html");
    std::filesystem::last_write_time(folder + "/readme.html", written - std::chrono::hours(1));
    chooseApplicationFolder(facts);
    EXPECT_EQ(std::filesystem::last_write_time(folder + "/readme.html"),
              written - std::chrono::hours(1));
}

// Something else the user put under the help page's name is the user's.
TEST_F(PerUserStartupTest, AHelpPageThatIsNoPlainFileIsLeftAlone) {
    const std::string mine = root.write("home/my-help.html", "my own help");
    std::filesystem::create_directories(root.file("xdg/qorvel"));
    std::filesystem::create_symlink(mine, root.file("xdg/qorvel/readme.html"));

    const std::string folder = chooseApplicationFolder(facts);
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/readme.html"));
    EXPECT_EQ(readBytes(mine), "my own help");
}

TEST_F(PerUserStartupTest, AFolderThatCannotBeMadeEndsWithThePatternFileOpenError) {
    root.write("xdg/qorvel", "a file where the folder belongs");
    const std::string folder = chooseApplicationFolder(facts);
    bool windowShown = false;
    runQorvel(services, folder, [&](TForm1&) { windowShown = true; });

    EXPECT_FALSE(windowShown);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "ファイル " + QString::fromStdString(folder) + "/pattern.txt は開けません.");
}

} // namespace
} // namespace qorvel::testing
