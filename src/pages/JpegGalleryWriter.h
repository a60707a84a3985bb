#pragma once

// The whole JPEG gallery command, shared by the window and the terminal program.

#include "base/Conventions.h"
#include "grid/StringGrid.h"
#include "pages/ThumbnailPipeline.h"

#include <functional>
#include <string>

namespace qorvel {

// Drives the pipeline until every thumbnail is written; it may show progress as it goes, and
// ends the gallery early by throwing (a failure of a picture, or the user's stop).
using ThumbnailWriting = std::function<void(ThumbnailPipeline& pipeline)>;

// Writes the gallery at the page path: the thumbnail folder is made, the page is built from the
// list, the thumbnails are made by workerCount workers and written in list order, and only then
// is the page saved. Whatever writeThumbnails throws ends the gallery with the thumbnails written
// so far on disk and no page.
void writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                      const std::string& pagePath, unsigned workerCount,
                      const ThumbnailWriting& writeThumbnails);

} // namespace qorvel
