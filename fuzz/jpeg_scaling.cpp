// The JPEG scaling on any bytes at a small height, ignoring and following the EXIF orientation:
// the platform's error or a picture, never a crash or a leak. scaledJpeg is ScaleJpegToHeight
// without the atomic write of its result.

#include "MemoryFile.h"
#include "base/PlatformError.h"
#include "pages/JpegScaling.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr std::int32_t height = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = qorvel::fuzzing::memoryFile().holding(data, size);
    for (const bool followExifOrientation : {false, true}) {
        try {
            const std::string scaled = qorvel::scaledJpeg(path, height, followExifOrientation);
            // A picture is a JPEG stream: from its start marker to its end marker.
            if (scaled.size() < 4 || scaled.compare(0, 2, "\xFF\xD8") != 0 ||
                scaled.compare(scaled.size() - 2, 2, "\xFF\xD9") != 0) {
                std::abort();
            }
        } catch (const qorvel::PlatformError&) {
        }
    }
    return 0;
}
