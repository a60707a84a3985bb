/*
 * A per-test scratch folder under the system temporary path, plus readers for the bytes and
 * leftover temporary files that tests inspect there.
 */
#include "support/TemporaryFolder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace qorvel::testing {

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    std::filesystem::path candidate;
    do {
        candidate = base / ("qorvel-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(candidate));
    path_ = candidate.string();
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
    const std::string target = file(name);
    // The parent folders are created first, so a name such as "a/b.htm" works.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
    return target;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> temporaryFilesUnder(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // When the folder cannot be opened, the iterator starts at the end and the list comes back
    // empty.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(".~qorvel") && (name.ends_with(".tmp") || name.ends_with(".bak"))) {
            found.push_back(entry->path().string());
        }
    }
    return found;
}

} // namespace qorvel::testing
