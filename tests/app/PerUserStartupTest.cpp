#include "app/ApplicationFolderChoice.h"
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "support/FakeServices.h"
#include "support/FormFixture.h"
#include "support/TemporaryFolder.h"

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
