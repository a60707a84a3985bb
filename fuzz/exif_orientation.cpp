// The EXIF block of an APP1 segment: any bytes give an orientation of 1 to 8, never a crash, a
// leak or a read outside the block; bytes without the EXIF header give 1.

#include "pages/ExifOrientation.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that AddressSanitizer sees any read past it.
    const std::vector<unsigned char> block(data, data + size);
    const int orientation = qorvel::exifOrientationOfSegment(block.data(), block.size());
    if (orientation < 1 || orientation > 8) {
        std::abort();
    }
    if ((size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0) && orientation != 1) {
        std::abort();
    }
    return 0;
}
