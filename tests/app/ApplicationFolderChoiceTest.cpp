/*
 * Checks chooseApplicationFolder against a folder tree built under a temporary root. Each
 * FolderCase sets whether the executable's folder is writable, whether installed data lies beside
 * bin/, the XDG_DATA_HOME value, and what already sits at the per-user folder. It then expects one
 * chosen folder and the place its files were copied from. Two further tests read the host facts
 * from the real environment and derive the installed data folder from bin/.
 */
#include "app/ApplicationFolderChoice.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace qorvel {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;

// Every case checks each of these files in the chosen folder.
constexpr const char* ownFiles[] = {"pattern.txt", "qorvel.i2", "readme.html"};

// The order indexes xdgValues in facts(), so a value added here needs a matching entry there.
enum class XdgDataHome { Unset, Absolute, Empty, Relative };
// The order matches expected[] in the test body.
enum class Chosen { ExecutableFolder, XdgFolder, HomeFolder };
// Where the chosen folder's files come from.
enum class Seed { Nothing, InstalledData, BesideExecutable };

struct FolderCase {
    const char* name;
    bool executableFolderWritable;
    bool installedLayout; // share/qorvel beside the executable's bin/
    XdgDataHome xdg;
    const char* userSettings; // qorvel.i2 already in the per-user folder; nullptr: none
    bool fileInPlaceOfFolder; // a plain file where the per-user folder would be made
    Chosen chosen;
    Seed seed;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

// root/usr/bin holds the executable and, for a portable copy, its files; root/usr/share/qorvel
// the installed data; root/home and root/xdg the user's folders.
class ApplicationFolderChoiceTest : public ::testing::TestWithParam<FolderCase> {
protected:
    testing::TemporaryFolder root_;
    std::string bin_ = root_.path() + "/usr/bin";
    std::string home_ = root_.path() + "/home";
    std::string xdg_ = root_.path() + "/xdg";

    ApplicationFolderFacts facts(const FolderCase& c) const {
        // Unset and Empty both pass an empty string, so those two cases differ only in name. The
        // writable flag is passed on as given and is not checked on disk.
        const char* xdgValues[] = {"", xdg_.c_str(), "", "relative/xdg"};
        return {bin_, c.executableFolderWritable, xdgValues[static_cast<int>(c.xdg)], home_};
    }
};

// Each seed gives distinct content, so reading a file shows which folder it was copied from.
// Seed::Nothing is never read, because its case returns before the check loop.
std::string sourceContent(Seed seed, const std::string& name) {
    return (seed == Seed::InstalledData ? "installed " : "beside ") + name;
}

TEST_P(ApplicationFolderChoiceTest, ChoosesAndSeedsTheFolder) {
    const FolderCase& c = GetParam();
    for (const char* name : ownFiles) {
        root_.write(std::string("usr/bin/") + name, sourceContent(Seed::BesideExecutable, name));
        if (c.installedLayout) {
            root_.write(std::string("usr/share/qorvel/") + name,
                        sourceContent(Seed::InstalledData, name));
        }
    }
    const std::string xdgFolder = xdg_ + "/qorvel";
    const std::string homeFolder = home_ + "/.local/share/qorvel";
    // Only an absolute XDG_DATA_HOME leads to the XDG folder; unset, empty and relative values all
    // lead to the home folder.
    const std::string perUser = c.xdg == XdgDataHome::Absolute ? xdgFolder : homeFolder;
    if (c.userSettings != nullptr) {
        // The root prefix and its slash are cut off because write takes a path relative to the
        // root.
        root_.write(perUser.substr(root_.path().size() + 1) + "/qorvel.i2", c.userSettings);
    }
    if (c.fileInPlaceOfFolder) {
        root_.write(perUser.substr(root_.path().size() + 1), "blocker");
    }

    const std::string folder = chooseApplicationFolder(facts(c));

    const std::string expected[] = {bin_, xdgFolder, homeFolder};
    ASSERT_EQ(folder, expected[static_cast<int>(c.chosen)]);
    if (c.chosen == Chosen::ExecutableFolder) {
        // A usable portable copy creates neither per-user folder.
        EXPECT_FALSE(fs::exists(xdgFolder));
        EXPECT_FALSE(fs::exists(homeFolder));
    }
    if (c.fileInPlaceOfFolder) {
        // The blocking file is still returned as the folder, and its content is left unchanged.
        EXPECT_EQ(readBytes(folder), "blocker");
        return;
    }
    for (const char* name : ownFiles) {
        // Only a settings file already present is kept. In ExistingUserFileIsKept, qorvel.i2 stays
        // as given while pattern.txt reads "installed pattern.txt".
        const bool keptByUser = c.userSettings != nullptr && std::string(name) == "qorvel.i2";
        EXPECT_EQ(readBytes(folder + "/" + name),
                  keptByUser ? c.userSettings : sourceContent(c.seed, name))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ApplicationFolderChoiceTest,
    ::testing::Values(
        FolderCase{"WritablePortableCopyIsUsedAsIs", true, false, XdgDataHome::Absolute, nullptr,
                   false, Chosen::ExecutableFolder, Seed::BesideExecutable},
        FolderCase{"ReadOnlyInstallWithXdgDataHome", false, true, XdgDataHome::Absolute, nullptr,
                   false, Chosen::XdgFolder, Seed::InstalledData},
        FolderCase{"ReadOnlyInstallWithoutXdgDataHome", false, true, XdgDataHome::Unset, nullptr,
                   false, Chosen::HomeFolder, Seed::InstalledData},
        FolderCase{"EmptyXdgDataHomeMeansUnset", false, true, XdgDataHome::Empty, nullptr, false,
                   Chosen::HomeFolder, Seed::InstalledData},
        FolderCase{"RelativeXdgDataHomeIsIgnored", false, true, XdgDataHome::Relative, nullptr,
                   false, Chosen::HomeFolder, Seed::InstalledData},
        FolderCase{"ExistingUserFileIsKept", false, true, XdgDataHome::Absolute, "1\r\n1\r\n",
                   false, Chosen::XdgFolder, Seed::InstalledData},
        // Root, or an install into a prefix the user owns: the bin/ folder is writable.
        FolderCase{"WritableInstallUsesThePerUserFolder", true, true, XdgDataHome::Unset, nullptr,
                   false, Chosen::HomeFolder, Seed::InstalledData},
        FolderCase{"ReadOnlyPortableCopyIsSeededFromBesideIt", false, false, XdgDataHome::Unset,
                   nullptr, false, Chosen::HomeFolder, Seed::BesideExecutable},
        FolderCase{"FolderThatCannotBeMade", false, true, XdgDataHome::Absolute, nullptr, true,
                   Chosen::XdgFolder, Seed::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

void setOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

// Sets an environment variable (nullptr: unsets it) for one test and restores it afterwards.
class ScopedEnvironment {
public:
    // The old value is copied, since a later setenv may overwrite the storage getenv returned.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setOrUnset(name, value);
    }
    // A variable that was unset before the test is unset again.
    ~ScopedEnvironment() { setOrUnset(name_, old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationFolderChoice, HostFactsComeFromTheEnvironment) {
    testing::TemporaryFolder folder;
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", "/data");
        ScopedEnvironment home("HOME", "/home/user");
        const ApplicationFolderFacts facts = hostApplicationFolderFacts(folder.file("qorvel"));
        EXPECT_EQ(facts.executableFolder, folder.path());
        // The executable sits directly in the existing temporary folder, so that folder counts as
        // writable. Under "missing/" the folder does not exist, so the flag is false.
        EXPECT_TRUE(facts.executableFolderWritable);
        EXPECT_EQ(facts.xdgDataHome, "/data");
        EXPECT_EQ(facts.home, "/home/user");
    }
    ScopedEnvironment xdg("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", nullptr);
    const ApplicationFolderFacts facts = hostApplicationFolderFacts(folder.file("missing/qorvel"));
    EXPECT_FALSE(facts.executableFolderWritable);
    EXPECT_EQ(facts.xdgDataHome, "");
    // The password entry's home folder.
    EXPECT_EQ(facts.home, getpwuid(geteuid())->pw_dir);
}

TEST(ApplicationFolderChoice, InstalledDataFolderLiesBesideBin) {
    // The installed data folder is share/qorvel under the parent of bin/, whatever the prefix.
    EXPECT_EQ(installedDataFolder("/usr/bin"), "/usr/share/qorvel");
    EXPECT_EQ(installedDataFolder("/tmp/root/opt/q/bin"), "/tmp/root/opt/q/share/qorvel");
}

} // namespace
} // namespace qorvel
