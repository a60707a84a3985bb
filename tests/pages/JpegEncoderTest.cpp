#include "pages/JpegEncoder.h"

#include "pages/JpegTestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace qorvel::testing {
namespace {

constexpr std::uint32_t width = 600;
constexpr std::uint32_t height = 50;

// Rows of noise, which encode to far more than libjpeg's first 4 KB of output.
void writeNoisyRows(JpegEncoder& encoder, std::uint32_t rows) {
    for (std::uint32_t y = 0; y < rows; ++y) {
        std::string row = randomBytes(std::size_t{width} * 3, y + 1);
        encoder.writeRow(reinterpret_cast<unsigned char*>(row.data()));
    }
}

// Under AddressSanitizer a buffer freed twice or lost shows here.
TEST(JpegEncoderTest, AnEncoderDestroyedBeforeFinishingReleasesWhatItWrote) {
    JpegEncoder encoder(width, height);
    writeNoisyRows(encoder, height - 2);
}

TEST(JpegEncoderTest, AFinishedEncoderGivesThePictureWhole) {
    JpegEncoder encoder(width, height);
    writeNoisyRows(encoder, height);
    const std::string bytes = encoder.finish();
    EXPECT_GT(bytes.size(), 4096u);
    const JpegFacts facts = readJpegFacts(bytes);
    EXPECT_EQ(facts.width, width);
    EXPECT_EQ(facts.height, height);
    EXPECT_EQ(facts.frameMarker, 0xC0);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
}

} // namespace
} // namespace qorvel::testing
