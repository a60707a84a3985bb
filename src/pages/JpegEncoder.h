#pragma once

// The encoder of one scaled picture: RGB rows in, JPEG bytes in memory out, with the program's
// encoding settings.

#include "pages/JpegLibrary.h"

#include <cstdint>
#include <string>

namespace qorvel {

class JpegEncoder {
public:
    JpegEncoder(std::uint32_t width, std::uint32_t height);
    // An encoder destroyed before finish() drops what it wrote.
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // The next row of width RGB triples.
    void writeRow(unsigned char* row);
    // The JPEG bytes, once every row is written.
    std::string finish();

    // libjpeg's output goes through this buffer into bytes, which the encoder owns, so that libjpeg
    // never allocates or frees the memory that holds the picture.
    struct Destination {
        jpeg_destination_mgr fields{};
        std::string* bytes = nullptr;
        JOCTET buffer[4096];
    };

private:
    jpeg_compress_struct info_{};
    JpegErrorManager errors_{};
    std::string bytes_;
    Destination destination_;
};

} // namespace qorvel
