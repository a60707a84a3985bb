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

// Decoding after jpeg_read_header: scale 1/1, floating-point inverse DCT, block smoothing, RGB
// out; a greyscale picture is quantised in one pass to at most 236 shades (default dithering).
void applyDecodingSettings(jpeg_decompress_struct& info);
// True when the decoder delivers palette indexes (the greyscale path) instead of RGB.
bool decodesToPalette(const jpeg_decompress_struct& info);

// Encoding after the picture's size is set: RGB in, libjpeg's defaults, floating-point forward
// DCT, quality 50 with baseline tables; one sequential scan, since the defaults are not
// progressive.
void applyEncodingSettings(jpeg_compress_struct& info);

} // namespace qorvel
