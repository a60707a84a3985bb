#pragma once

// The choices of the menu "画像ギャラリー" and what they need besides the scaling: which
// thumbnails can be kept from an earlier run, and the text that lists the pictures left out.
// All off, the gallery is made as it always was.

#include "pages/JpegGallery.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qorvel {

struct GalleryOptions {
    // "EXIFの向きに合わせる": pictures are scaled as their EXIF Orientation stands them upright.
    bool followExifOrientation = false;
    // "読めない画像を飛ばす": a picture that cannot be opened or decoded is left out of the page
    // instead of ending the gallery.
    bool skipUnreadablePictures = false;
    // "サムネイルを作り直さない": a current thumbnail is kept instead of being made again.
    bool keepCurrentThumbnails = false;

    bool operator==(const GalleryOptions&) const = default;
};

// True when the thumbnail is a regular file changed after its picture and a JPEG picture
// thumbnailHeight pixels high. A picture or thumbnail that cannot be looked at gives false.
bool thumbnailIsCurrent(const GalleryPicture& picture);

// For each picture, whether its thumbnail is kept. A thumbnail that several entries share (same
// file name in different folders) is never kept: a run makes it from each in turn, and which one
// it shows depends on all of them.
std::vector<bool> keptThumbnails(const std::vector<GalleryPicture>& pictures);

// A picture left out of the gallery: its position among the gallery's pictures, its path and the
// failure's message.
struct LeftOutPicture {
    std::size_t index;
    std::string path;
    std::string reason;
};

// How many left-out pictures the message names one by one.
constexpr std::size_t leftOutPicturesNamed = 20;

// The message that lists the pictures left out: a first line, then "path: reason" for each of
// the first leftOutPicturesNamed, then "ほか N 件" for the rest. Lines end with LF.
std::string leftOutPicturesText(const std::vector<LeftOutPicture>& leftOut);

} // namespace qorvel
