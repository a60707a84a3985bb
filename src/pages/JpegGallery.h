#pragma once

// The gallery of JPEG thumbnails: where its thumbnails lie and the lines of its page.

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/PageFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qorvel {

// The height of every thumbnail.
constexpr std::int32_t thumbnailHeight = 50;

// The folder "Thumb" beside the page (a page in a drive's root gives "C:\\Thumb").
std::string thumbnailFolder(const Conventions& conventions, const std::string& pagePath);

// Where an entry's thumbnail lies. Windows: thumbnail folder + "\th_" + file name, the whole
// path upper-cased (the file system ignores case). POSIX: thumbnail folder + "/TH_" + the
// upper-cased file name, so that the page names the file where it really lies. Only the letters
// a to z change; double-byte characters stay as they are.
std::string thumbnailPath(const Conventions& conventions, const std::string& pagePath,
                          const std::string& entryPath);

// Creates the thumbnail folder when it is missing (one level). A failure shows only when the
// first thumbnail cannot be written into it.
void makeThumbnailFolder(const std::string& folder);

struct GalleryPicture {
    std::string source;
    std::string thumbnail;
};

// The pictures of the row walk with their thumbnail paths, in list order.
std::vector<GalleryPicture> galleryPictures(const Conventions& conventions, const StringGrid& grid,
                                            const std::string& pagePath);

// The gallery heading, then for every entry its title followed by "<BR>", the link to the
// picture around its thumbnail, and its file name in bold. An entry whose flag in leftOut is set
// (by its position in the row walk) is not written.
PageText jpegGalleryPage(const Conventions& conventions, const StringGrid& grid,
                         const std::string& pagePath, const std::vector<bool>& leftOut = {});

} // namespace qorvel
