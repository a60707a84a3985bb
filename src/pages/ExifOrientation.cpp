/*
 * Finds the EXIF Orientation through libjpeg and libexif. keepExifSegments must run before the
 * header is read, so that the decoder saves APP1 segments. exifOrientation then walks the saved
 * markers to the first one that starts with the EXIF header, and exifOrientationOfSegment parses
 * that segment with libexif. A failure at any step yields uprightOrientation.
 */
#include "pages/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

namespace qorvel {
namespace {

// APP1 is the marker numbered right after APP0.
constexpr int app1Marker = JPEG_APP0 + 1;
constexpr unsigned char exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
// The longest content a segment can have: its 16-bit length counts its own two bytes.
constexpr unsigned int longestSegment = 0xFFFF - 2;

// Lets unique_ptr drop libexif's reference on every return path of the parse.
struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

bool holdsExifBlock(const unsigned char* data, std::size_t size) {
    return size >= sizeof exifHeader && std::memcmp(data, exifHeader, sizeof exifHeader) == 0;
}

} // namespace

void keepExifSegments(jpeg_decompress_struct& info) {
    jpeg_save_markers(&info, app1Marker, longestSegment);
}

int exifOrientation(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == app1Marker && holdsExifBlock(marker->data, marker->data_length)) {
            return exifOrientationOfSegment(marker->data, marker->data_length);
        }
    }
    return uprightOrientation;
}

int exifOrientationOfSegment(const unsigned char* data, std::size_t size) {
    // Content longer than one segment can hold is refused before libexif sees it, which also keeps
    // the cast to unsigned int below from truncating.
    if (!holdsExifBlock(data, size) || size > longestSegment) {
        return uprightOrientation;
    }
    const std::unique_ptr<ExifData, ExifDataRelease> exif(exif_data_new());
    if (!exif) {
        return uprightOrientation;
    }
    // Read the block as it is: libexif's repairs would add tags the file does not hold.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), data, static_cast<unsigned int>(size));
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 ||
        entry->data == nullptr || entry->size < 2) {
        return uprightOrientation;
    }
    // The short is read in the byte order the block itself declares.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    return value >= 1 && value <= 8 ? value : uprightOrientation;
}

} // namespace qorvel
