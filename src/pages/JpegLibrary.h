#pragma once

// The libjpeg settings of the program's pictures and an error manager that never lets libjpeg
// call exit(): a fatal error leaves the library through longjmp and becomes the platform's
// "JPEG エラー #%d" with libjpeg's message code; warnings are silent.

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include <jpeglib.h>

#include "base/Messages.h"
#include "base/PlatformError.h"

namespace qorvel {

// Why the program ended a decode through the error exit, where libjpeg found no fault.
enum class JpegStop { none, tooManyScans, tooManyPasses, cancelled };

struct JpegErrorManager {
    jpeg_error_mgr fields;
    std::jmp_buf jump;
    JpegStop stop = JpegStop::none;
};

// A decode ended because its caller no longer wants the picture.
class JpegDecodeCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "JPEG decode cancelled"; }
};

// The most scans a picture may have. A progressive picture has about ten; one whose refinement
// scans are repeated thousands of times decodes for minutes from a file of a few hundred
// kilobytes, every scan passing over the whole picture's coefficients.
constexpr int maxJpegScans = 500;
std::string tooManyScansMessage();

// The most times a picture's scans may cover its 8×8 blocks, counted as a whole picture's worth
// (a scan of one component covers that component's blocks). Every scan passes over the blocks of
// its components, whatever part of their coefficients it carries, so a few dozen refinement scans
// repeated over a 34-megapixel picture already take seconds (about 30 ms each), far below
// maxJpegScans. libjpeg's own progressive script covers a picture about 6 times, an encoder's
// search for smaller scans about 10; the finest spectral selection, every coefficient in a scan of
// its own, covers it 64 times, which is still allowed. maxJpegScans still ends a picture whose
// many scans each cover a small component.
constexpr int maxJpegPasses = 64;
std::string tooManyPassesMessage();

// Sets the manager up; its result goes into the object's err field before jpeg_create_*.
jpeg_error_mgr* useErrorManager(JpegErrorManager& manager);

// Runs one libjpeg step. A fatal error jumps back here and is thrown as the JPEG error. The step
// must hold nothing with a destructor, since longjmp skips it.
template <typename Step> void runJpegStep(JpegErrorManager& manager, Step&& step) {
    if (setjmp(manager.jump) != 0) {
        if (manager.stop == JpegStop::cancelled) {
            throw JpegDecodeCancelled();
        }
        if (manager.stop == JpegStop::tooManyScans) {
            throw PlatformError(tooManyScansMessage());
        }
        if (manager.stop == JpegStop::tooManyPasses) {
            throw PlatformError(tooManyPassesMessage());
        }
        throw PlatformError(jpegErrorMessage(manager.fields.msg_code));
    }
    step();
}

// libjpeg's progress monitor of a decode: it ends the decode through the error exit (see
// JpegStop) once the picture has more than maxJpegScans scans or its scans cover it more than
// maxJpegPasses times, or as soon as the cancel flag, when there is one, is set. libjpeg calls it
// for every row group it decodes and after reading each scan's header, before the scan's data, so
// a cancel takes effect within a few milliseconds even during the first pass over a progressive
// picture, and the scan that goes past a limit is refused before it is decoded.
struct JpegDecodeWatch {
    jpeg_progress_mgr fields{};
    const std::atomic<bool>* cancel = nullptr;
    // The scans counted so far and the blocks they cover.
    int countedScans = 0;
    std::uint64_t coveredBlocks = 0;
};

// Installs the watch on a decoder whose err field holds a JpegErrorManager.
void watchDecode(jpeg_decompress_struct& info, JpegDecodeWatch& watch);

// Most memory libjpeg may take for one picture. A progressive or multi-scan picture needs a
// coefficient buffer of 128 bytes per 8×8 block for the whole picture (576 MB for a 192-megapixel
// colour photo); a header claiming more makes jpeg_start_decompress fail with libjpeg's own error
// (no backing store) before that buffer is allocated, instead of taking gigabytes.
constexpr long maxDecoderMemory = 1L << 30;

// Decoding after jpeg_read_header: scale 1/1, floating-point inverse DCT, block smoothing, RGB
// out; a greyscale picture is quantised in one pass to at most 236 shades (default dithering).
// libjpeg's memory is capped at maxDecoderMemory. libjpeg turns YCbCr, RGB and greyscale into
// RGB, but not CMYK or YCCK (Adobe): such a picture fails in jpeg_start_decompress with its
// "unsupported color conversion" code, as a picture libjpeg cannot decode.
void applyDecodingSettings(jpeg_decompress_struct& info);
// True when the decoder delivers palette indexes (the greyscale path) instead of RGB.
bool decodesToPalette(const jpeg_decompress_struct& info);

// Encoding after the picture's size is set: RGB in, libjpeg's defaults, floating-point forward
// DCT, quality 50 with baseline tables; one sequential scan, since the defaults are not
// progressive.
void applyEncodingSettings(jpeg_compress_struct& info);

} // namespace qorvel
