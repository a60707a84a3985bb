/*
 * Generates the JPEG benchmark corpus: for each group in turn, it makes count pictures of one size
 * from a spec, writes each as a file in the folder and returns their paths in the order made.
 */
#include "JpegCorpus.h"

#include "base/TextLineFile.h"
#include "pages/JpegTestPictures.h"

#include <cstdint>

namespace qorvel::bench {
namespace {

// One size class: how many pictures to make at that width and height.
struct CorpusGroup {
    int count;
    std::uint32_t width;
    std::uint32_t height;
};

} // namespace

std::vector<std::string> makeJpegCorpus(const std::string& folder) {
    const std::vector<CorpusGroup> groups = {{40, 4000, 3000}, {80, 1920, 1080}, {80, 640, 480}};
    std::vector<std::string> paths;
    for (const CorpusGroup& group : groups) {
        for (int i = 0; i < group.count; ++i) {
            // The index runs across all groups. It names the file (p0.jpg to p199.jpg), gives
            // seeds 1 to 200, and makes pictures 3, 7, 11 and so on progressive.
            const std::size_t index = paths.size();
            const testing::PictureSpec spec{.width = group.width,
                                            .height = group.height,
                                            .progressive = index % 4 == 3,
                                            .quality = 90,
                                            .noise = 24,
                                            .seed = static_cast<std::uint32_t>(index + 1)};
            const std::string path = folder + "/p" + std::to_string(index) + ".jpg";
            writeFileBytes(path, testing::makeJpeg(spec));
            paths.push_back(path);
        }
    }
    return paths;
}

} // namespace qorvel::bench
