#pragma once

// The libjpeg settings of the program's pictures and an error manager that never lets libjpeg
// call exit(): a fatal error leaves the library through longjmp and becomes the platform's
// "JPEG エラー #%d" with libjpeg's message code; warnings are silent.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "base/Messages.h"
#include "base/PlatformError.h"

namespace qorvel {

struct JpegErrorManager {
    jpeg_error_mgr fields;
    std::jmp_buf jump;
};

// Sets the manager up; its result goes into the object's err field before jpeg_create_*.
jpeg_error_mgr* useErrorManager(JpegErrorManager& manager);

// Runs one libjpeg step. A fatal error jumps back here and is thrown as the JPEG error. The step
// must hold nothing with a destructor, since longjmp skips it.
template <typename Step> void runJpegStep(JpegErrorManager& manager, Step&& step) {
    if (setjmp(manager.jump) != 0) {
        throw PlatformError(jpegErrorMessage(manager.fields.msg_code));
    }
    step();
}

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
