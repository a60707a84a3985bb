/*
 * Encodes rows into JPEG in memory through a custom libjpeg destination. The buffer inside
 * Destination fills up; keepFullBuffer appends it to the encoder's string and restarts it, and
 * keepRest appends the partly filled buffer at finish. Each libjpeg call runs inside runJpegStep
 * with the encoder's error manager, so rows follow construction and finish comes last.
 */
#include "pages/JpegEncoder.h"

#include <jerror.h>

#include <utility>

namespace qorvel {
namespace {

JpegEncoder::Destination& destinationOf(j_compress_ptr info) {
    // Valid because fields is Destination's first member and the constructor points dest at it.
    return *reinterpret_cast<JpegEncoder::Destination*>(info->dest);
}

void startBuffer(j_compress_ptr info) {
    JpegEncoder::Destination& destination = destinationOf(info);
    destination.fields.next_output_byte = destination.buffer;
    destination.fields.free_in_buffer = sizeof destination.buffer;
}

// Appends the buffer's first count bytes. Out of memory leaves through libjpeg's error exit, never
// by an exception through libjpeg's C frames.
void keep(j_compress_ptr info, std::size_t count) {
    JpegEncoder::Destination& destination = destinationOf(info);
    bool kept = true;
    try {
        destination.bytes->append(reinterpret_cast<const char*>(destination.buffer), count);
    } catch (...) {
        kept = false;
    }
    if (!kept) {
        // Raised after the catch block has ended, so the error exit does not leave from inside a
        // handler.
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
}

boolean keepFullBuffer(j_compress_ptr info) {
    keep(info, sizeof destinationOf(info).buffer);
    startBuffer(info);
    return TRUE;
}

void keepRest(j_compress_ptr info) {
    JpegEncoder::Destination& destination = destinationOf(info);
    // Only the written part is kept: with 1000 bytes still free, 4096 - 1000 = 3096 bytes are
    // appended.
    keep(info, sizeof destination.buffer - destination.fields.free_in_buffer);
}

} // namespace

JpegEncoder::JpegEncoder(std::uint32_t width, std::uint32_t height) {
    info_.err = useErrorManager(errors_);
    runJpegStep(errors_, [&] { jpeg_create_compress(&info_); });
    destination_.fields.init_destination = startBuffer;
    destination_.fields.empty_output_buffer = keepFullBuffer;
    destination_.fields.term_destination = keepRest;
    destination_.bytes = &bytes_;
    info_.dest = &destination_.fields;
    try {
        runJpegStep(errors_, [&] {
            info_.image_width = width;
            info_.image_height = height;
            applyEncodingSettings(info_);
            jpeg_start_compress(&info_, TRUE);
        });
    } catch (...) {
        jpeg_destroy_compress(&info_); // a constructor that throws runs no destructor
        throw;
    }
}

JpegEncoder::~JpegEncoder() {
    jpeg_destroy_compress(&info_);
}

void JpegEncoder::writeRow(unsigned char* row) {
    runJpegStep(errors_, [&] { jpeg_write_scanlines(&info_, &row, 1); });
}

std::string JpegEncoder::finish() {
    runJpegStep(errors_, [&] { jpeg_finish_compress(&info_); });
    return std::move(bytes_);
}

} // namespace qorvel
