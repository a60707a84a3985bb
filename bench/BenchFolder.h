#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace qorvel::bench {

// A fresh folder for a benchmark's files; the benchmark removes it at its end.
inline std::string makeBenchFolder() {
    std::string root = (std::filesystem::temp_directory_path() / "qorvel-bench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return root;
}

} // namespace qorvel::bench
