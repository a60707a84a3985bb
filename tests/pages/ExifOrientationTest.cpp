/*
 * Checks how the EXIF Orientation tag is read from a JPEG's APP1 segment and how scaling turns the
 * picture upright. Pictures are built in memory with makeJpeg or jpegOfRows and tagged through
 * withApp1Segment with an exifOrientationBlock. Results are compared by decoding them, by reading
 * their size with readJpegFacts, or byte for byte against scaledFromWholeDecode. The true flag
 * passed to scaledJpeg and JpegPicture turns use of the tag on. Without it the tag is ignored and
 * the orientation reads as 1.
 */
#include "pages/ExifOrientation.h"
#include "pages/JpegScaling.h"
#include "pages/OrientedSampling.h"

#include "pages/JpegTestPictures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

using Rows = std::vector<std::vector<unsigned char>>;

enum class Side { top, bottom, left, right };

// What the EXIF Orientation tag says of the stored picture: the side of the upright picture that
// its first row shows, and the side that its first column shows.
struct StoredSides {
    Side firstRow;
    Side firstColumn;
};
// The table is indexed by tag value 1 to 8; entry 0 lets the value index the table directly.
constexpr std::array<StoredSides, 9> storedSides = {{
    {Side::top, Side::left}, // unused
    {Side::top, Side::left},
    {Side::top, Side::right},
    {Side::bottom, Side::right},
    {Side::bottom, Side::left},
    {Side::left, Side::top},
    {Side::right, Side::top},
    {Side::right, Side::bottom},
    {Side::left, Side::bottom},
}};

constexpr std::uint32_t uprightW = 48;
constexpr std::uint32_t uprightH = 32;
// Corner squares are 16 pixels, so the two top corners of a 48-pixel-wide picture stay apart, with
// 16 blue pixels between them.
constexpr std::uint32_t mark = 16;
constexpr std::array<unsigned char, 3> red = {255, 0, 0};
constexpr std::array<unsigned char, 3> green = {0, 255, 0};
constexpr std::array<unsigned char, 3> blue = {0, 0, 255};

// The stored picture of an upright 48×32 picture, blue with a red top-left and a green top-right
// corner, as a camera holding it turned or mirrored would store it.
Rows storedMarkedPicture(int orientation) {
    // at() throws for any value outside 0 to 8.
    const StoredSides sides = storedSides.at(static_cast<std::size_t>(orientation));
    // For orientations 5 to 8 the stored rows run down the upright picture, so the stored picture
    // is 32 wide and 48 tall.
    const bool rowsRunAcross = sides.firstRow == Side::top || sides.firstRow == Side::bottom;
    const std::uint32_t width = rowsRunAcross ? uprightW : uprightH;
    const std::uint32_t height = rowsRunAcross ? uprightH : uprightW;
    Rows rows(height, std::vector<unsigned char>(std::size_t{width} * 3));
    for (auto& row : rows) {
        for (std::size_t x = 0; x < width; ++x) {
            std::copy(blue.begin(), blue.end(), row.begin() + static_cast<std::ptrdiff_t>(x * 3));
        }
    }
    // An upright corner lies on the stored first row when that row shows one of its two sides,
    // and likewise on the stored first column.
    const auto paint = [&](Side vertical, Side horizontal, const std::array<unsigned char, 3>& c) {
        // Example, orientation 6, red corner: the first row shows the right side, which is neither
        // top nor left, so the square goes to y 32 to 47. The first column shows the top, so it
        // goes to x 0 to 15.
        const bool firstRow = sides.firstRow == vertical || sides.firstRow == horizontal;
        const bool firstColumn = sides.firstColumn == vertical || sides.firstColumn == horizontal;
        const std::uint32_t top = firstRow ? 0 : height - mark;
        const std::uint32_t left = firstColumn ? 0 : width - mark;
        for (std::uint32_t y = top; y < top + mark; ++y) {
            for (std::uint32_t x = left; x < left + mark; ++x) {
                std::copy(c.begin(), c.end(), rows[y].begin() + static_cast<std::ptrdiff_t>(x * 3));
            }
        }
    };
    paint(Side::top, Side::left, red);
    paint(Side::top, Side::right, green);
    return rows;
}

// The strongest of the pixel's three colours: 0 red, 1 green, 2 blue.
int strongest(const Rows& rows, std::uint32_t x, std::uint32_t y) {
    const unsigned char* pixel = rows.at(y).data() + std::size_t{x} * 3;
    // Ties fall to the later colour, so a pixel with equal red and green counts as green or blue.
    return pixel[0] > pixel[1] && pixel[0] > pixel[2] ? 0 : (pixel[1] > pixel[2] ? 1 : 2);
}

class ExifOrientationTest : public ::testing::Test {
protected:
    std::string tagged(const std::string& name, const std::string& jpeg, int orientation) const {
        // The picture is written with an APP1 segment that carries the given orientation.
        return folder.write(name, withApp1Segment(jpeg, exifOrientationBlock(orientation)));
    }
    TemporaryFolder folder;
};

TEST_F(ExifOrientationTest, EachOrientationStandsTheMarkedCornersUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Rows stored = storedMarkedPicture(orientation);
        const std::string jpeg =
            jpegOfRows(static_cast<std::uint32_t>(stored[0].size() / 3), stored);
        const std::string path = tagged("marked.jpg", jpeg, orientation);
        EXPECT_EQ(JpegPicture(path, true).orientation(), orientation);

        // Scaling to the upright height of 32 should give back the upright 48×32 size, whatever
        // the stored shape.
        const std::string upright = folder.write("upright.jpg", scaledJpeg(path, uprightH, true));
        const Rows result = decodeWholeRgb(upright);
        ASSERT_EQ(result.size(), uprightH);
        ASSERT_EQ(result[0].size(), uprightW * 3);
        // Each sample point is 8 pixels in from a corner, the centre of its corner square.
        const std::uint32_t near = mark / 2;
        EXPECT_EQ(strongest(result, near, near), 0);
        EXPECT_EQ(strongest(result, uprightW - near, near), 1);
        // The bottom corners were never painted, so they must still read as blue.
        EXPECT_EQ(strongest(result, near, uprightH - near), 2);
        EXPECT_EQ(strongest(result, uprightW - near, uprightH - near), 2);
    }
}

TEST_F(ExifOrientationTest, SamplesAsIfTheUprightPictureWereDecodedWhole) {
    struct Case {
        const char* label;
        PictureSpec spec;
        std::int32_t height;
    };
    // The heights reduce, enlarge or keep the upright size. The cases cover greyscale and
    // progressive coding and a one-pixel-wide picture.
    const std::vector<Case> cases = {
        {"reduced", {.width = 64, .height = 48}, 50 / 2},
        {"thumbnail of a tall stored picture", {.width = 40, .height = 96}, 50},
        {"enlarged", {.width = 24, .height = 16}, 50},
        {"greyscale", {.width = 64, .height = 48, .greyscale = true}, 30},
        {"progressive", {.width = 64, .height = 48, .progressive = true}, 30},
        {"one pixel wide", {.width = 1, .height = 40}, 50},
    };
    for (const Case& c : cases) {
        const std::string jpeg = makeJpeg(c.spec);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(c.label) + ", orientation " + std::to_string(orientation));
            const std::string path = tagged("p.jpg", jpeg, orientation);
            // Byte-for-byte equality with the whole-decode reference, for every orientation of
            // each case.
            EXPECT_EQ(scaledJpeg(path, c.height, true),
                      scaledFromWholeDecode(path, c.height, orientation));
        }
    }
}

TEST_F(ExifOrientationTest, TheWidthRuleAppliesToTheUprightPicture) {
    const std::string path =
        tagged("phone.jpg", makeJpeg({.width = 4000, .height = 3000, .noise = 0}), 6);
    // With orientation 6 the 4000×3000 picture is 3000×4000 upright. Height 50 gives a width of 50
    // × 3000 / 4000 = 37.5, stored as 37.
    const JpegFacts facts = readJpegFacts(scaledJpeg(path, 50, true));
    EXPECT_EQ(facts.width, 37u);
    EXPECT_EQ(facts.height, 50u);
    // With the tag ignored the picture stays 4000×3000, so 50 × 4000 / 3000 = 66.7 gives 66. Both
    // widths are truncated.
    EXPECT_EQ(readJpegFacts(scaledJpeg(path, 50)).width, 66u);
}

TEST_F(ExifOrientationTest, TheTagIgnoredGivesTheBytesOfTheUntaggedPicture) {
    const std::string jpeg = makeJpeg({.width = 64, .height = 48});
    const std::string plain = folder.write("plain.jpg", jpeg);
    // The untagged picture scaled with the tag ignored is the reference for every tagged variant.
    const std::string expected = scaledJpeg(plain, 50);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string path = tagged("p.jpg", jpeg, orientation);
        EXPECT_EQ(scaledJpeg(path, 50), expected);
        EXPECT_EQ(JpegPicture(path).orientation(), 1);
    }
    // Turning use of the tag on for an untagged picture changes nothing.
    EXPECT_EQ(scaledJpeg(plain, 50, true), expected);
}

TEST_F(ExifOrientationTest, ADamagedOrOddBlockCountsAsUpright) {
    const std::string good = exifOrientationBlock(6);
    struct Case {
        const char* label;
        std::string block;
    };
    const std::vector<Case> cases = {
        {"cut inside the entry", good.substr(0, 20)},
        {"cut after the header", good.substr(0, 10)},
        {"no byte order", std::string("Exif\0\0XX", 8) + good.substr(8)},
        {"first IFD beyond the block",
         [&] {
             std::string block = good;
             block[13] = '\x7F';
             return block;
         }()},
        {"value 0", exifOrientationBlock(0)},
        {"value 9", exifOrientationBlock(9)},
        {"value 0xFFFF", exifOrientationBlock(0xFFFF)},
        {"a LONG value", exifOrientationBlock(6, true, 4)},
        {"two values", exifOrientationBlock(6, true, 3, 2)},
        {"noise after the header", std::string("Exif\0\0", 6) + randomBytes(300, 7)},
        {"no EXIF header", "http://ns.adobe.com/xap/1.0/" + good},
    };
    const std::string jpeg = makeJpeg({.width = 64, .height = 48});
    const std::string expected = scaledJpeg(folder.write("plain.jpg", jpeg), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each block is checked twice: directly through the segment parser, and through a full
        // tagged scale that must match the untagged bytes.
        EXPECT_EQ(exifOrientationOfSegment(reinterpret_cast<const unsigned char*>(c.block.data()),
                                           c.block.size()),
                  1);
        const std::string path = folder.write("damaged.jpg", withApp1Segment(jpeg, c.block));
        EXPECT_EQ(scaledJpeg(path, 50, true), expected);
    }
}

TEST_F(ExifOrientationTest, IntelOrderAndALaterExifBlockAreRead) {
    const std::string jpeg = makeJpeg({.width = 64, .height = 48});
    EXPECT_EQ(JpegPicture(tagged("p.jpg", jpeg, 8), true).orientation(), 8);
    const std::string intel =
        folder.write("intel.jpg", withApp1Segment(jpeg, exifOrientationBlock(3, false)));
    EXPECT_EQ(JpegPicture(intel, true).orientation(), 3);
    // An XMP packet in an APP1 segment before the EXIF block is passed over.
    const std::string afterXmp = folder.write(
        "xmp.jpg", withApp1Segment(withApp1Segment(jpeg, exifOrientationBlock(5)),
                                   std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)));
    EXPECT_EQ(JpegPicture(afterXmp, true).orientation(), 5);
}

TEST(OrientedSamplingTest, KeepsOnlyTheSamplesTheTargetShows) {
    // A 4000×3000 photo stored sideways, as a 37×50 thumbnail: 37 stored rows are read, and 50
    // samples of each are kept.
    const OrientedSampling sampling(6, 4000, 3000, 37, 50);
    EXPECT_EQ(sampling.storedRows().size(), 37u);
    EXPECT_TRUE(std::is_sorted(sampling.storedRows().begin(), sampling.storedRows().end()));
    // Orientation 6 maps the upright top-left pixel to the stored bottom-left, which matches
    // storedSides[6].
    EXPECT_EQ(storedPixel(6, 0, 0, 4000, 3000), (StoredPixel{0, 2999}));
    EXPECT_EQ(storedPixel(8, 0, 0, 4000, 3000), (StoredPixel{3999, 0}));
    // Orientation 5 transposes, so upright (7, 3) is stored at (3, 7).
    EXPECT_EQ(storedPixel(5, 7, 3, 4000, 3000), (StoredPixel{3, 7}));
    // Orientation 7 sends the upright origin to the far stored corner.
    EXPECT_EQ(storedPixel(7, 0, 0, 4000, 3000), (StoredPixel{3999, 2999}));
}

} // namespace
} // namespace qorvel::testing
