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

// The program's own files that an installation supplies.
constexpr const char* suppliedFiles[] = {"pattern.txt", "qorvel.i2", "readme.html"};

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

// Copied whole and renamed into place, so that a failed copy leaves no partial file behind
// for the next start to take as the user's.
void seedFile(const std::string& sourceFolder, const std::string& targetFolder,
              const std::string& name) {
    const std::string source = joinPath(Conventions::posix(), sourceFolder, name);
    const std::string target = joinPath(Conventions::posix(), targetFolder, name);
    if (entryExists(target) || !entryExists(source)) {
        return;
    }
    try {
        writeFileBytes(target, readFileBytes(source));
    } catch (const PlatformError&) {
        // The start reports the missing file when it reads it.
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
    for (const char* name : suppliedFiles) {
        seedFile(source, folder, name);
    }
    return folder;
}

} // namespace qorvel
