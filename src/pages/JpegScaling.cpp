#include "pages/JpegScaling.h"

#include "base/CodePage.h"
#include "base/FileOpening.h"
#include "base/TextLineFile.h"
#include "pages/ExifOrientation.h"
#include "pages/JpegEncoder.h"
#include "pages/JpegLibrary.h"
#include "pages/OrientedSampling.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace qorvel {
namespace {

// The x87 80-bit format, whose rounding the width rule is defined in.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the width rule needs long double with a 64-bit significand");

constexpr int rgbComponents = 3;

// A Huffman-coded JPEG spends at least one bit on every 8×8 block of every component (the code of
// its DC difference, in the sequential scan or in the progressive DC scan), so a file of B bytes
// holds at most 8 × B blocks. A header claiming more is followed by a cut-off file, whose missing
// rest libjpeg fills with grey after a warning. That costs little for an ordinary picture, but a
// header claiming 65,500 × 65,500 pixels over a few bytes keeps the greyscale path busy for about a
// minute (its dithering runs through every row), and a progressive one asks for gigabytes of
// coefficients. Such a file is refused before decoding. Stopping at libjpeg's premature-end warning
// instead would not be sure to give libjpeg's picture: the dithering error carries from the last
// decoded rows into the grey ones. Arithmetic coding can go below a bit per block, but only for
// flat pictures.
constexpr std::uint64_t blocksPerFileByte = 8;
// Below this many blocks (a 33-megapixel greyscale picture, 64 MB of progressive coefficients) a
// cut-off file decodes in well under a second, so it is decoded as libjpeg gives it.
constexpr std::uint64_t blocksDecodedEvenWhenCutOff = std::uint64_t{1} << 19;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string hostText(const std::string& utf8) {
    return CodePage::host().fromUtf8(utf8);
}

// One target row from one decoded source row: RGB triples, or palette indexes of grey shades.
void stretchRow(const jpeg_decompress_struct& info, const unsigned char* source,
                unsigned char* target, std::uint32_t targetWidth) {
    const bool palette = decodesToPalette(info);
    for (std::uint32_t x = 0; x < targetWidth; ++x) {
        const std::uint32_t column = nearestSource(x, targetWidth, info.output_width);
        unsigned char* pixel = target + std::size_t{x} * rgbComponents;
        if (palette) {
            const unsigned char shade = info.colormap[0][source[column]];
            pixel[0] = pixel[1] = pixel[2] = shade;
        } else {
            const unsigned char* from = source + std::size_t{column} * rgbComponents;
            pixel[0] = from[0];
            pixel[1] = from[1];
            pixel[2] = from[2];
        }
    }
}

// The 8×8 blocks of all components, as libjpeg lays the picture out after the header.
std::uint64_t blockCount(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        blocks += std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
    }
    return blocks;
}

bool fileCanHold(const jpeg_decompress_struct& info, std::uintmax_t fileBytes) {
    const std::uint64_t blocks = blockCount(info);
    return blocks <= blocksDecodedEvenWhenCutOff || blocks / blocksPerFileByte <= fileBytes;
}

} // namespace

std::int64_t scaledWidth(std::int32_t height, std::uint32_t sourceWidth,
                         std::uint32_t sourceHeight) {
    const long double quotient =
        static_cast<long double>(height) / static_cast<long double>(sourceHeight);
    const long double width = quotient * static_cast<long double>(sourceWidth);
    return static_cast<std::int64_t>(width);
}

std::uint32_t nearestSource(std::uint64_t target, std::uint64_t targetSize,
                            std::uint64_t sourceSize) {
    return static_cast<std::uint32_t>((2 * target + 1) * sourceSize / (2 * targetSize));
}

std::string heightNotPositiveMessage(std::int32_t height) {
    return hostText("画像の高さ " + std::to_string(height) + " は 1 以上で指定してください");
}

std::string zeroWidthMessage(std::int32_t height, std::uint32_t sourceWidth,
                             std::uint32_t sourceHeight) {
    return hostText(std::to_string(sourceWidth) + "×" + std::to_string(sourceHeight) +
                    " の画像は高さ " + std::to_string(height) + " では幅が 0 になります");
}

std::string pictureTooLargeMessage(std::int64_t width, std::int32_t height) {
    return hostText("変換後の画像 " + std::to_string(width) + "×" + std::to_string(height) +
                    " は大きすぎます (" + std::to_string(maxScaledPixels) + " 画素まで)");
}

std::string pictureSideTooLongMessage(std::int64_t width, std::int32_t height) {
    return hostText("変換後の画像 " + std::to_string(width) + "×" + std::to_string(height) +
                    " は大きすぎます (一辺 " + std::to_string(maxScaledSide) + " 画素まで)");
}

std::string fileTooSmallMessage(std::uint32_t width, std::uint32_t height,
                                std::uintmax_t fileBytes) {
    return hostText(std::to_string(width) + "×" + std::to_string(height) +
                    " の画像にはファイルが小さすぎます (" + std::to_string(fileBytes) + " バイト)");
}

// The file is declared first so that it is closed after the decoder is destroyed.
struct JpegPicture::Decoder {
    File file;
    // The file's size; the largest value when it is unknown.
    std::uintmax_t fileBytes = 0;
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    JpegDecodeWatch watch{};
    int orientation = uprightOrientation;

    ~Decoder() { jpeg_destroy_decompress(&info); }
};

JpegPicture::JpegPicture(const std::string& path, bool followExifOrientation)
    : decoder_(std::make_unique<Decoder>()) {
    std::error_code error;
    Decoder& decoder = *decoder_;
    decoder.file.reset(openRegularFileStream(path));
    decoder.fileBytes = std::filesystem::file_size(path, error);
    jpeg_decompress_struct& info = decoder.info;
    std::FILE* file = decoder.file.get();
    info.err = useErrorManager(decoder.errors);
    runJpegStep(decoder.errors, [&] { jpeg_create_decompress(&info); });
    watchDecode(info, decoder.watch);
    runJpegStep(decoder.errors, [&] {
        jpeg_stdio_src(&info, file);
        if (followExifOrientation) {
            keepExifSegments(info);
        }
        jpeg_read_header(&info, TRUE);
        applyDecodingSettings(info);
    });
    if (followExifOrientation) {
        decoder.orientation = exifOrientation(info);
    }
}

JpegPicture::~JpegPicture() = default;

std::uint32_t JpegPicture::width() const {
    return decoder_->info.image_width;
}

std::uint32_t JpegPicture::height() const {
    return decoder_->info.image_height;
}

void JpegPicture::cancelWhen(const std::atomic<bool>& cancel) {
    decoder_->watch.cancel = &cancel;
}

std::uint64_t JpegPicture::decodingMemory() const {
    const jpeg_decompress_struct& info = decoder_->info;
    // A picture of several scans is held whole as coefficients: 64 of them, 2 bytes each, per
    // block. Row buffers for every component (sample rows, upsampling, colour conversion, the
    // encoder's row) come on top of it.
    constexpr std::uint64_t coefficientBytesPerBlock = 128;
    constexpr std::uint64_t rowBytesPerColumnAndComponent = 128;
    // What jpeg_has_multiple_scans tells, read from the header so that it holds in any state.
    const bool multipleScans =
        info.progressive_mode != FALSE || info.comps_in_scan < info.num_components;
    const std::uint64_t coefficients =
        multipleScans ? blockCount(info) * coefficientBytesPerBlock : 0;
    const std::uint64_t rows = std::uint64_t{info.image_width} *
                               static_cast<std::uint64_t>(info.num_components) *
                               rowBytesPerColumnAndComponent;
    return std::min<std::uint64_t>(coefficients + rows, maxDecoderMemory);
}

int JpegPicture::orientation() const {
    return decoder_->orientation;
}

std::string JpegPicture::scaledToHeight(std::int32_t height) {
    if (height <= 0) {
        throw PlatformError(heightNotPositiveMessage(height));
    }
    const int orientation = decoder_->orientation;
    const std::uint32_t sourceWidth = uprightWidth(orientation, this->width(), this->height());
    const std::uint32_t sourceHeight = uprightHeight(orientation, this->width(), this->height());
    const std::int64_t width = scaledWidth(height, sourceWidth, sourceHeight);
    if (width == 0) {
        throw PlatformError(zeroWidthMessage(height, sourceWidth, sourceHeight));
    }
    if (width > maxScaledPixels / height) {
        throw PlatformError(pictureTooLargeMessage(width, height));
    }
    if (width > maxScaledSide || height > maxScaledSide) {
        throw PlatformError(pictureSideTooLongMessage(width, height));
    }
    jpeg_decompress_struct& info = decoder_->info;
    if (!fileCanHold(info, decoder_->fileBytes)) {
        throw PlatformError(
            fileTooSmallMessage(this->width(), this->height(), decoder_->fileBytes));
    }
    const auto targetWidth = static_cast<std::uint32_t>(width);
    const auto targetHeight = static_cast<std::uint32_t>(height);

    JpegErrorManager& errors = decoder_->errors;
    runJpegStep(errors, [&] { jpeg_start_decompress(&info); });
    const bool mustDecodeEveryRow = decodesToPalette(info);

    JpegEncoder encoder(targetWidth, targetHeight);
    std::vector<unsigned char> sourceRow(std::size_t{info.output_width} *
                                         static_cast<std::size_t>(info.output_components));
    std::vector<unsigned char> targetRow(std::size_t{targetWidth} * rgbComponents);
    unsigned char* sourceRows[1] = {sourceRow.data()};
    // Decodes down to the stored row, which must lie below the rows read before.
    const auto readSourceRow = [&](std::uint32_t sampled) {
        runJpegStep(errors, [&] {
            if (!mustDecodeEveryRow && sampled > info.output_scanline) {
                jpeg_skip_scanlines(&info, sampled - info.output_scanline);
            }
            while (info.output_scanline <= sampled) {
                jpeg_read_scanlines(&info, sourceRows, 1);
            }
        });
    };
    if (orientation != uprightOrientation) {
        OrientedSampling sampling(orientation, info.output_width, info.output_height, targetWidth,
                                  targetHeight);
        std::vector<unsigned char> rgbRow(std::size_t{info.output_width} * rgbComponents);
        const std::vector<std::uint32_t>& storedRows = sampling.storedRows();
        for (std::size_t i = 0; i < storedRows.size(); ++i) {
            readSourceRow(storedRows[i]);
            // The whole stored row as RGB (the greyscale path gives palette indexes).
            stretchRow(info, sourceRow.data(), rgbRow.data(), info.output_width);
            sampling.takeStoredRow(i, rgbRow.data());
        }
        for (std::uint32_t y = 0; y < targetHeight; ++y) {
            sampling.targetRow(y, targetRow.data());
            encoder.writeRow(targetRow.data());
        }
        jpeg_abort_decompress(&info);
        return encoder.finish();
    }
    std::int64_t rowInTarget = -1;
    for (std::uint32_t y = 0; y < targetHeight; ++y) {
        const std::uint32_t sampled = nearestSource(y, targetHeight, info.output_height);
        if (sampled != rowInTarget) {
            readSourceRow(sampled);
            stretchRow(info, sourceRow.data(), targetRow.data(), targetWidth);
            rowInTarget = sampled;
        }
        encoder.writeRow(targetRow.data());
    }
    // The rows below the last one shown are not needed.
    jpeg_abort_decompress(&info);
    return encoder.finish();
}

std::string scaledJpeg(const std::string& source, std::int32_t height, bool followExifOrientation) {
    JpegPicture picture(source, followExifOrientation);
    return picture.scaledToHeight(height);
}

void ScaleJpegToHeight(const std::string& source, std::int32_t height,
                       const std::string& destination, bool followExifOrientation) {
    writeFileBytes(destination, scaledJpeg(source, height, followExifOrientation));
}

} // namespace qorvel
