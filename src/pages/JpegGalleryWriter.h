#pragma once

// The whole JPEG gallery command, shared by the window and the terminal program.

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/JpegGallery.h"

#include <functional>
#include <string>
#include <vector>

namespace qorvel {

// Makes and writes the thumbnails of the pictures in list order (through a ThumbnailPipeline),
// showing progress as it likes; it ends the gallery early by throwing (a failure of a picture,
// or the user's stop).
using ThumbnailWriting = std::function<void(std::vector<GalleryPicture> pictures)>;

// Writes the gallery at the page path: the thumbnail folder is made, the page is built from the
// list, the thumbnails are written, and only then is the page saved. Whatever writeThumbnails
// throws ends the gallery with the thumbnails written so far on disk and no page.
void writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                      const std::string& pagePath, const ThumbnailWriting& writeThumbnails);

} // namespace qorvel
