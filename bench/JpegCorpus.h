#pragma once

#include <string>
#include <vector>

namespace qorvel::bench {

// The 200-picture corpus of the JPEG benchmarks, written into the folder: 40 at 4000×3000,
// 80 at 1920×1080, 80 at 640×480, every fourth progressive. The paths in list order.
std::vector<std::string> makeJpegCorpus(const std::string& folder);

} // namespace qorvel::bench
