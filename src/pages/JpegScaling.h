#pragma once

// Scaling a JPEG picture to a height: decode, nearest-neighbour stretch, encode at quality 50.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace qorvel {

// Most pixels a scaled picture may have; a larger target is refused before anything is written.
constexpr std::int64_t maxScaledPixels = std::int64_t{1} << 28;
// The longest side a JPEG picture may have (libjpeg refuses a longer one).
constexpr std::int64_t maxScaledSide = 65500;

// The width of a sourceWidth × sourceHeight picture scaled to the height: height ÷ sourceHeight,
// then × sourceWidth, each rounded in extended precision, truncated toward zero. The division
// comes first, so 97×97 at 50 gives 49.
std::int64_t scaledWidth(std::int32_t height, std::uint32_t sourceWidth,
                         std::uint32_t sourceHeight);

// The source row (or column) that target row `target` of `targetSize` shows when `sourceSize`
// rows are stretched nearest-neighbour: the row under the target row's centre,
// floor((2 × target + 1) × sourceSize ÷ (2 × targetSize)). Rows are dropped or repeated, never
// averaged.
std::uint32_t nearestSource(std::uint64_t target, std::uint64_t targetSize,
                            std::uint64_t sourceSize);

// The refusals of our own, for heights that give no picture.
std::string heightNotPositiveMessage(std::int32_t height);
std::string zeroWidthMessage(std::int32_t height, std::uint32_t sourceWidth,
                             std::uint32_t sourceHeight);
std::string pictureTooLargeMessage(std::int64_t width, std::int32_t height);
std::string pictureSideTooLongMessage(std::int64_t width, std::int32_t height);
// The refusal of a header whose picture cannot be held by the file (see JpegScaling.cpp).
std::string fileTooSmallMessage(std::uint32_t width, std::uint32_t height,
                                std::uintmax_t fileBytes);

// A JPEG file, opened and its header read: "ファイル %s は開けません" when it cannot be opened,
// "JPEG エラー #%d" when it is no JPEG (an empty file included) or one libjpeg cannot decode.
// Following the EXIF orientation, a picture whose Orientation tag says it is stored turned or
// mirrored is scaled as it stands upright; otherwise the tag is ignored.
class JpegPicture {
public:
    explicit JpegPicture(const std::string& path, bool followExifOrientation = false);
    ~JpegPicture();
    JpegPicture(const JpegPicture&) = delete;
    JpegPicture& operator=(const JpegPicture&) = delete;

    std::uint32_t width() const;
    std::uint32_t height() const;
    // The EXIF Orientation followed (1 to 8); 1 when the tag is ignored.
    int orientation() const;

    // The decode ends with JpegDecodeCancelled as soon as the flag is set; the flag must outlive
    // the decode. Without it, only a picture of too many scans is ended early.
    void cancelWhen(const std::atomic<bool>& cancel);
    // About the most memory libjpeg takes to scale this picture, at most its cap.
    std::uint64_t decodingMemory() const;

    // The picture stretched to the height and encoded; once per object. A picture of more than
    // maxJpegScans scans gives tooManyScansMessage(), one whose scans cover it more than
    // maxJpegPasses times tooManyPassesMessage(). Decodes in row order and
    // keeps one source row and one target row: rows that no target row shows are skipped
    // (decoded and dropped on the greyscale path, whose dithering runs across rows). A picture
    // stored turned or mirrored keeps the samples its target shows instead (OrientedSampling.h);
    // the width rule applies to its upright size.
    std::string scaledToHeight(std::int32_t height);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

// The source picture scaled to the height as JPEG bytes.
std::string scaledJpeg(const std::string& source, std::int32_t height,
                       bool followExifOrientation = false);

// The source picture scaled to the height, written atomically to the destination.
void ScaleJpegToHeight(const std::string& source, std::int32_t height,
                       const std::string& destination, bool followExifOrientation = false);

} // namespace qorvel
