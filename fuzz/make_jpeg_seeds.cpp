// Writes the JPEG seeds of fuzz/corpus/jpeg_scaling: tiny pictures of each kind the scaling
// reads. Run by hand when the seeds change: make_jpeg_seeds <folder>.

#include "pages/JpegTestPictures.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    using qorvel::testing::PictureSpec;
    const struct {
        const char* name;
        PictureSpec spec;
    } seeds[] = {
        {"baseline_16x8.jpg", {.width = 16, .height = 8, .noise = 0}},
        {"progressive_16x16.jpg", {.width = 16, .height = 16, .progressive = true, .noise = 0}},
        {"greyscale_8x8.jpg", {.width = 8, .height = 8, .greyscale = true, .noise = 0}},
        {"restarts_16x32.jpg", {.width = 16, .height = 32, .restartRows = 1, .noise = 0}},
        {"odd_3x5.jpg", {.width = 3, .height = 5, .noise = 0}},
    };
    for (const auto& seed : seeds) {
        const std::string bytes = qorvel::testing::makeJpeg(seed.spec);
        std::ofstream(std::string(argv[1]) + "/" + seed.name, std::ios::binary) << bytes;
    }
    // Pictures stored turned, with their EXIF block.
    for (const int orientation : {3, 6}) {
        const std::string bytes = qorvel::testing::withApp1Segment(
            qorvel::testing::makeJpeg({.width = 16, .height = 8, .noise = 0}),
            qorvel::testing::exifOrientationBlock(orientation));
        std::ofstream(std::string(argv[1]) + "/oriented_" + std::to_string(orientation) +
                          "_16x8.jpg",
                      std::ios::binary)
            << bytes;
    }
    return 0;
}
