#pragma once

// The EXIF Orientation tag of a JPEG file: how the stored picture must be turned or mirrored to
// stand upright. Read with libexif from the file's first APP1 segment that holds an EXIF block.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace qorvel {

// The orientation of a picture stored upright, and of one whose tag is missing, out of range or
// unreadable.
constexpr int uprightOrientation = 1;

// Asks the decoder to keep the APP1 segments it meets; call before jpeg_read_header.
void keepExifSegments(jpeg_decompress_struct& info);

// The Orientation (1 to 8) of the first EXIF block among the segments kept by jpeg_read_header.
int exifOrientation(const jpeg_decompress_struct& info);

// The Orientation of an APP1 segment's content ("Exif", two NULs, then the TIFF structure):
// 2 to 8 as the tag says; 1 when the block holds no such tag, the tag is not one short value of
// 1 to 8, or the block is damaged.
int exifOrientationOfSegment(const unsigned char* data, std::size_t size);

} // namespace qorvel
