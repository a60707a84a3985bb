#pragma once

// JPEG pictures made with libjpeg for the tests and the benchmark, and what a JPEG file holds.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qorvel::testing {

// How a colour picture's components are stored: YCbCr in a JFIF file, or four components in an
// Adobe file, CMYK as they are or transformed to YCCK.
enum class StoredColours { ycbcr, cmyk, ycck };

// The scans of a progressive picture: libjpeg's standard script; the finest spectral selection,
// every coefficient of every component in a scan of its own (bandPerCoefficient); all
// coefficients sent ten bits short and refined bit by bit, the deepest refinement libjpeg writes
// (deepestRefinement); or, for a colour picture whose luminance is sampled 4×2 times as densely as
// its chrominance, a script ending with a refinement scan of the last component alone, which
// covers a tenth of the picture's blocks (smallLastScan).
enum class ProgressiveScript { standard, bandPerCoefficient, deepestRefinement, smallLastScan };

struct PictureSpec {
    std::uint32_t width = 64;
    std::uint32_t height = 48;
    bool greyscale = false;
    StoredColours stored = StoredColours::ycbcr;
    bool progressive = false;
    ProgressiveScript script = ProgressiveScript::standard;
    // Restart markers every this many MCU rows; 0 for none.
    int restartRows = 0;
    int quality = 90;
    // Amplitude of the pixel noise over the smooth gradients; photos have plenty.
    int noise = 24;
    std::uint32_t seed = 1;
};

// The picture's JPEG bytes: gradients with noise, colour in 4:2:0 or greyscale.
std::string makeJpeg(const PictureSpec& spec);

// Damaged and doctored files made from such bytes:
// the frame header (SOFn) claiming a picture of width × height;
std::string claimingSize(std::string jpeg, std::uint32_t width, std::uint32_t height);
// the frame header made an extended sequential one (SOF1) of 12-bit samples;
std::string claimingTwelveBits(std::string jpeg);
// the headers up to the first scan's entropy-coded data, then that many bytes of it.
std::string headersAndData(const std::string& jpeg, std::size_t dataBytes);
// a progressive picture whose last scan (a refinement scan) follows itself that many times more;
std::string withLastScanRepeated(const std::string& jpeg, int extraCopies);
// The rows (RGB triples, all of one width) encoded with the program's encoding settings.
std::string jpegOfRows(std::uint32_t width, const std::vector<std::vector<unsigned char>>& rows);
// An APP1 segment with the content inserted right after SOI, as cameras write their EXIF block.
std::string withApp1Segment(const std::string& jpeg, const std::string& content);
// The content of an EXIF APP1 segment whose first IFD holds one entry: the Orientation tag
// (0x0112) of the given type (3 = SHORT), count and value, in Motorola or Intel byte order.
std::string exifOrientationBlock(int value, bool bigEndian = true, int type = 3, int count = 1);
// Bytes of the test's noise generator.
std::string randomBytes(std::size_t count, std::uint32_t seed);

// What the markers of a JPEG file say.
struct JpegFacts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int frameMarker = 0; // 0xC0 for a baseline frame, 0xC2 for a progressive one
    int scanCount = 0;
    // Horizontal and vertical sampling factor of each component.
    std::vector<std::array<int, 2>> sampling;
    // The quantisation tables in natural (row by row) order, by table number.
    std::vector<std::array<int, 64>> quantTables;
};
JpegFacts readJpegFacts(const std::string& bytes);

// The JPEG standard's example tables (luminance, chrominance) in natural order.
const std::array<int, 64>& standardLuminanceTable();
const std::array<int, 64>& standardChrominanceTable();

// The file decoded whole with the program's settings, each row as RGB triples.
std::vector<std::vector<unsigned char>> decodeWholeRgb(const std::string& path);

// The picture turned upright as an EXIF orientation (1 to 8) says, done the plain way: a
// transposition first where the orientation has one (5 to 8), then mirroring.
std::vector<std::vector<unsigned char>>
turnedUpright(const std::vector<std::vector<unsigned char>>& rows, int orientation);

// The scaling done the plain way: decode every row into memory first, turn the picture upright,
// then sample and encode.
std::string scaledFromWholeDecode(const std::string& path, std::int32_t height,
                                  int orientation = 1);

} // namespace qorvel::testing
