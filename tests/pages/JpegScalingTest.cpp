/*
 * Checks the JPEG scaler: scaledWidth and nearestSource give the output size and the source row
 * behind each output row, and ScaleJpegToHeight reads a file and writes a baseline picture of the
 * requested height. JpegPicture splits that work: its constructor reads the header, scaledToHeight
 * decodes and encodes, cancelWhen can stop a decode, and decodingMemory estimates the memory a
 * decode needs. The tests compare streamed output with scaledFromWholeDecode and pin exact failure
 * messages. They also check that a failure leaves the destination untouched.
 */
#include "pages/JpegScaling.h"

#include "base/Messages.h"
#include "base/PlatformError.h"
#include "pages/JpegLibrary.h"
#include "pages/JpegTestPictures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <jerror.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qorvel::testing {
namespace {

// The expected width is signed and wide, so a zero result compares plainly.
struct WidthCase {
    std::int32_t height;
    std::uint32_t sourceWidth;
    std::uint32_t sourceHeight;
    std::int64_t width;
};

TEST(ScaledWidthTest, DividesFirstThenMultipliesInExtendedPrecision) {
    // The expectations fit height / sourceHeight taken first, then times sourceWidth, truncated:
    // 50/480 × 640 = 66.67 gives 66, and 50/51 × 1 gives 0. For 97×97, 149×149 and 3-high 15-wide
    // sources the quotient's rounding leaves the product just under a whole number, giving 49 and
    // 249.
    const std::vector<WidthCase> cases = {
        {50, 640, 480, 66},   {50, 1600, 1200, 66},  {50, 480, 640, 37}, {50, 100, 100, 50},
        {50, 300, 300, 50},   {50, 97, 97, 49},      {50, 149, 149, 49}, {50, 15, 3, 249},
        {300, 640, 480, 400}, {300, 1024, 768, 400}, {100, 97, 97, 99},  {480, 640, 480, 640},
        {50, 20, 20, 50},     {50, 1, 50, 1},        {50, 1, 51, 0},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(scaledWidth(c.height, c.sourceWidth, c.sourceHeight), c.width)
            << c.sourceWidth << "x" << c.sourceHeight << " @" << c.height;
    }
}

// The expected rows are the source row under each output row's centre, floor((2·row + 1) ·
// sourceRows / (2 · rows)). Row 1 of 2 from 4 gives 3·4/4 = 3, and 3 rows enlarged to 7 repeat
// rows 0, 1 and 2 two, three and two times.
TEST(NearestSourceTest, DropsOrRepeatsWholeRows) {
    EXPECT_EQ(nearestSource(0, 2, 4), 1u);
    EXPECT_EQ(nearestSource(1, 2, 4), 3u);
    const std::vector<std::uint32_t> enlarged = {0, 0, 1, 1, 1, 2, 2};
    for (std::uint32_t row = 0; row < enlarged.size(); ++row) {
        EXPECT_EQ(nearestSource(row, 7, 3), enlarged[row]) << row;
    }
    EXPECT_EQ(nearestSource(5, 6, 6), 5u);
}

class JpegScalingTest : public ::testing::Test {
protected:
    std::string picture(const std::string& name, const PictureSpec& spec) const {
        return folder.write(name, makeJpeg(spec));
    }
    TemporaryFolder folder;
};

TEST_F(JpegScalingTest, WritesABaselineQuality50ColourPictureOfTheComputedSize) {
    struct Case {
        const char* name;
        PictureSpec spec;
        std::int32_t height;
        std::uint32_t width;
    };
    // Whatever the source, grey, progressive or quality 100, the output is one baseline scan
    // (marker 0xC0) with 2×2 luminance and 1×1 chrominance sampling. It uses libjpeg's standard
    // tables, which quality 50 leaves unscaled. An unchanged height of 48 keeps width 64.
    const std::vector<Case> cases = {
        {"colour", {.width = 640, .height = 480}, 50, 66},
        {"grey", {.width = 97, .height = 97, .greyscale = true}, 50, 49},
        {"progressive", {.width = 480, .height = 640, .progressive = true}, 50, 37},
        {"enlarged", {.width = 20, .height = 20, .quality = 100}, 50, 50},
        {"unchanged", {.width = 64, .height = 48, .progressive = true}, 48, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = picture(std::string(c.name) + ".jpg", c.spec);
        const std::string target = folder.file(std::string(c.name) + "-small.jpg");
        ScaleJpegToHeight(source, c.height, target);
        const JpegFacts facts = readJpegFacts(readBytes(target));
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(facts.frameMarker, 0xC0);
        EXPECT_EQ(facts.scanCount, 1);
        using Factors = std::vector<std::array<int, 2>>;
        // A grey source still yields three components.
        EXPECT_EQ(facts.sampling, (Factors{{2, 2}, {1, 1}, {1, 1}}));
        ASSERT_EQ(facts.quantTables.size(), 2u);
        EXPECT_EQ(facts.quantTables[0], standardLuminanceTable());
        EXPECT_EQ(facts.quantTables[1], standardChrominanceTable());
    }
}

TEST_F(JpegScalingTest, StreamingGivesTheBytesOfAWholeDecode) {
    struct Case {
        const char* name;
        PictureSpec spec;
    };
    const std::vector<Case> cases = {
        {"baseline", {.width = 640, .height = 480}},
        {"progressive", {.width = 333, .height = 517, .progressive = true}},
        {"greyscale", {.width = 301, .height = 203, .greyscale = true}},
        {"restart", {.width = 250, .height = 390, .restartRows = 1}},
        {"odd", {.width = 17, .height = 131}},
        {"odd-progressive", {.width = 131, .height = 17, .progressive = true}},
        {"tiny", {.width = 3, .height = 5}},
    };
    for (const Case& c : cases) {
        const std::string source = picture(std::string(c.name) + ".jpg", c.spec);
        // Heights span one row, a few, just below and at the source height, and over double. Sizes
        // whose width truncates to 0, such as 3×5 at height 1, are skipped, since those are
        // refused rather than scaled.
        for (const std::int32_t height : {1, 7, 50, static_cast<std::int32_t>(c.spec.height) - 1,
                                          static_cast<std::int32_t>(c.spec.height),
                                          2 * static_cast<std::int32_t>(c.spec.height) + 3}) {
            if (height < 1 || scaledWidth(height, c.spec.width, c.spec.height) == 0) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + " @" + std::to_string(height));
            EXPECT_EQ(scaledJpeg(source, height), scaledFromWholeDecode(source, height));
        }
    }
}

TEST_F(JpegScalingTest, AGreyscalePictureIsDecodedToAtMost236Shades) {
    const std::string source =
        picture("grey.jpg", {.width = 256, .height = 64, .greyscale = true, .noise = 0});
    std::set<unsigned char> shades;
    // Each decoded pixel must have three equal channels, and the noiseless picture must still show
    // between 101 and 236 distinct shades.
    for (const std::vector<unsigned char>& row : decodeWholeRgb(source)) {
        for (std::size_t x = 0; x < row.size(); x += 3) {
            ASSERT_EQ(row[x], row[x + 1]);
            ASSERT_EQ(row[x], row[x + 2]);
            shades.insert(row[x]);
        }
    }
    EXPECT_LE(shades.size(), 236u);
    EXPECT_GT(shades.size(), 100u);
}

TEST_F(JpegScalingTest, ATruncatedPictureThatLibjpegOnlyWarnsAboutStillDecodes) {
    const std::string whole = makeJpeg({.width = 200, .height = 160});
    const std::string source = folder.write("cut.jpg", whole.substr(0, whole.size() / 2));
    const std::string target = folder.file("out.jpg");
    // Half the file is cut away, yet scaling succeeds because libjpeg only warns; 200×160 at 50
    // gives 62.5, truncated to 62.
    ScaleJpegToHeight(source, 50, target);
    const JpegFacts facts = readJpegFacts(readBytes(target));
    EXPECT_EQ(facts.width, 62u);
    EXPECT_EQ(facts.height, 50u);
}

TEST_F(JpegScalingTest, ACutOffFileIsRefusedOnlyWhenItsBlocksCouldNotFitInIt) {
    // Colour 4:2:0 at 4720×4720 has 522,150 blocks, at 4736×4736 525,696: either side of 2^19.
    const std::string colour = makeJpeg({});
    const std::string decoded =
        folder.write("decoded.jpg", headersAndData(claimingSize(colour, 4720, 4720), 16));
    // 522,150 blocks is under 2^19 = 524,288, so the picture decodes despite holding only 16 data
    // bytes. The 4736 picture must fail, naming its claimed size and real byte count.
    EXPECT_EQ(readJpegFacts(scaledJpeg(decoded, 50)).width, 50u);
    const std::string cutOff = headersAndData(claimingSize(colour, 4736, 4736), 16);
    const std::string refused = folder.write("refused.jpg", cutOff);
    try {
        scaledJpeg(refused, 50);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.what(), fileTooSmallMessage(4736, 4736, cutOff.size()));
    }
}

// Each failure leaves the destination as it was.
TEST_F(JpegScalingTest, FailuresAreReportedBeforeAnythingIsWritten) {
    const std::string colour = picture("colour.jpg", {.width = 64, .height = 48});
    const std::string tall = picture("tall.jpg", {.width = 2, .height = 200});
    const std::string wide = picture("wide.jpg", {.width = 64, .height = 1});
    const std::string narrow = picture("narrow.jpg", {.width = 1, .height = 32});
    folder.write("page.html", "<HTML></HTML>");
    folder.write("empty.jpg", "");
    const std::string missing = folder.file("missing.jpg");
    struct Case {
        std::string source;
        std::int32_t height;
        std::string message;
    };
    // 2×200 at 50 gives 0.5, truncated to 0, and 64×48 at 20000 gives 26,666. The last two give 64
    // × 1100 = 70,400 and 32 × 2050 = 65,600: a width and a height past the 65,535 a JPEG side can
    // hold. A folder path fails to open like a missing file.
    const std::vector<Case> cases = {
        {folder.file("page.html"), 50, jpegErrorMessage(JERR_NO_SOI)},
        {folder.file("empty.jpg"), 50, jpegErrorMessage(JERR_INPUT_EMPTY)},
        {missing, 50, fileOpenMessage(missing)},
        {folder.path(), 50, fileOpenMessage(folder.path())},
        {colour, 0, heightNotPositiveMessage(0)},
        {colour, -5, heightNotPositiveMessage(-5)},
        {tall, 50, zeroWidthMessage(50, 2, 200)},
        {colour, 20000, pictureTooLargeMessage(26666, 20000)},
        // Under the pixel limit, but longer on one side than a JPEG picture may be.
        {wide, 1100, pictureSideTooLongMessage(70400, 1100)},
        {narrow, 65600, pictureSideTooLongMessage(2050, 65600)},
    };
    // target holds "old" before the loop and must still hold it after every failure, so nothing,
    // not even a partial file, replaced it.
    const std::string target = folder.write("target.jpg", "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ScaleJpegToHeight(c.source, c.height, target);
            ADD_FAILURE() << "no failure";
        } catch (const PlatformError& failure) {
            EXPECT_EQ(failure.what(), c.message);
        }
        EXPECT_EQ(readBytes(target), "old");
    }
}

TEST_F(JpegScalingTest, AnUnwritableDestinationIsReportedWithItsPath) {
    const std::string source = picture("colour.jpg", {.width = 64, .height = 48});
    const std::string target = folder.file("no-such-folder/out.jpg");
    try {
        ScaleJpegToHeight(source, 50, target);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformError& failure) {
        EXPECT_EQ(failure.what(), fileCreateMessage(target));
    }
}

// The header alone gives the size; 300/480 × 640 = 400.
TEST_F(JpegScalingTest, TheHeaderIsReadBeforeTheHeightIsKnown) {
    const std::string source = picture("colour.jpg", {.width = 640, .height = 480});
    JpegPicture header(source);
    EXPECT_EQ(header.width(), 640u);
    EXPECT_EQ(header.height(), 480u);
    EXPECT_EQ(readJpegFacts(header.scaledToHeight(300)).width, 400u);
}

TEST_F(JpegScalingTest, ACancelEndsTheDecodeWhereverItIs) {
    // Refinement scans over a large picture, as many as allowed: seconds of decoding before the
    // first row.
    const std::string slow = folder.write(
        "slow.jpg",
        withLastScanRepeated(
            makeJpeg({.width = 2048, .height = 2048, .greyscale = true, .progressive = true}),
            maxJpegPasses - 6));
    const std::string small = picture("small.jpg", {.width = 640, .height = 480});
    struct Case {
        const char* name;
        std::string source;
        std::chrono::milliseconds cancelAfter;
    };
    const std::vector<Case> cases = {
        {"cancelled before the decode", small, std::chrono::milliseconds(0)},
        {"cancelled during the first pass", slow, std::chrono::milliseconds(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts true for the zero delay, so the first case must throw before any
        // decoding. cancel outlives picture, which keeps reading it during scaledToHeight.
        std::atomic<bool> cancel{c.cancelAfter.count() == 0};
        JpegPicture picture(c.source);
        picture.cancelWhen(cancel);
        std::thread canceller([&] {
            std::this_thread::sleep_for(c.cancelAfter);
            cancel = true;
        });
        EXPECT_THROW(picture.scaledToHeight(50), JpegDecodeCancelled);
        canceller.join();
    }
}

TEST_F(JpegScalingTest, TheDecodingMemoryCountsTheCoefficientsOfAPictureOfSeveralScans) {
    const std::string baseline = picture("baseline.jpg", {.width = 1600, .height = 1200});
    const std::string progressive =
        picture("progressive.jpg", {.width = 1600, .height = 1200, .progressive = true});
    // 4:2:0: 200×150 luminance blocks and twice 100×75 chrominance blocks, 128 bytes each.
    const std::uint64_t coefficientBytes = (200 * 150 + 2 * 100 * 75) * 128;
    const std::uint64_t streamed = JpegPicture(baseline).decodingMemory();
    EXPECT_LT(streamed, coefficientBytes / 4);
    EXPECT_EQ(JpegPicture(progressive).decodingMemory(), coefficientBytes + streamed);
}

} // namespace
} // namespace qorvel::testing
