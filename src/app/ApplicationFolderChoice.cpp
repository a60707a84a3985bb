#include "app/ApplicationFolderChoice.h"

#include "base/Conventions.h"
#include "base/PathRules.h"
#include "base/PlatformError.h"
#include "base/TextLineFile.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// The program's own files that an installation supplies. The user's patterns and settings are
// the user's once copied; the help page is the program's and follows the installed one, so that
// an upgraded package shows its own help.
struct SuppliedFile {
    const char* name;
    bool followsInstalled;
};
constexpr SuppliedFile suppliedFiles[] = {
    {"pattern.txt", false}, {"qorvel.i2", false}, {"readme.html", true}};

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFolder() {
    std::string home = environmentValue("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    return home;
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Anything under the name counts as the user's, a dangling symbolic link included.
bool entryExists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Copied whole and renamed into place, so that a failed copy leaves no partial file behind
// for the next start to take as the user's. A file that follows the installed one is replaced
// when its content differs from it (the package was upgraded); only a plain file is replaced,
// never a link or anything else the user put under the name.
void seedFile(const std::string& sourceFolder, const std::string& targetFolder,
              const SuppliedFile& file) {
    const std::string source = joinPath(Conventions::posix(), sourceFolder, file.name);
    const std::string target = joinPath(Conventions::posix(), targetFolder, file.name);
    if (!entryExists(source)) {
        return;
    }
    const bool present = entryExists(target);
    if (present && !(file.followsInstalled && isRegularFile(target))) {
        return;
    }
    try {
        const std::string bytes = readFileBytes(source);
        if (present && readFileBytes(target) == bytes) {
            return;
        }
        writeFileBytes(target, bytes);
    } catch (const PlatformError&) {
        // The start reports the missing file when it reads it; an old help page stays.
    }
}

} // namespace

ApplicationFolderFacts hostApplicationFolderFacts(const std::string& executablePath) {
    ApplicationFolderFacts facts;
    facts.executableFolder = applicationFolder(Conventions::host(), executablePath);
    facts.executableFolderWritable = access(facts.executableFolder.c_str(), W_OK | X_OK) == 0;
    facts.xdgDataHome = environmentValue("XDG_DATA_HOME");
    facts.home = homeFolder();
    return facts;
}

std::string installedDataFolder(const std::string& executableFolder) {
    return (fs::path(executableFolder).parent_path() / "share" / "qorvel").string();
}

std::string perUserApplicationFolder(const ApplicationFolderFacts& facts) {
    const bool usable = !facts.xdgDataHome.empty() && facts.xdgDataHome.front() == '/';
    const std::string dataHome = usable ? facts.xdgDataHome : facts.home + "/.local/share";
    return joinPath(Conventions::posix(), dataHome, "qorvel");
}

std::string chooseApplicationFolder(const ApplicationFolderFacts& facts) {
    const std::string installedData = installedDataFolder(facts.executableFolder);
    const bool installed = isFolder(installedData);
    if (facts.executableFolderWritable && !installed) {
        return facts.executableFolder;
    }
    const std::string folder = perUserApplicationFolder(facts);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const std::string source = installed ? installedData : facts.executableFolder;
    for (const SuppliedFile& file : suppliedFiles) {
        seedFile(source, folder, file);
    }
    return folder;
}

} // namespace qorvel
