#pragma once

// The JPEG gallery made from start to end without a window: thumbnail folder, thumbnails in list
// order, page. The window and the command line differ only in how they follow the progress.

#include "base/Conventions.h"
#include "base/PlatformError.h"
#include "grid/StringGrid.h"
#include "pages/GalleryOptions.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qorvel {

// The failure of a picture that ended the gallery: the picture's own message, and its path.
class GalleryPictureError : public PlatformError {
public:
    GalleryPictureError(const std::string& message, std::string path)
        : PlatformError(message), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Called while the thumbnails are made, at least every few tens of milliseconds, with the
// pictures done (a kept thumbnail counts as done) and their number. It may raise to stop the
// gallery: the thumbnails written stay, the page is not written.
using GalleryProgress = std::function<void(std::size_t done, std::size_t total)>;

// The thumbnails of the pictures. A picture that cannot be opened or decoded ends the run with
// its failure (a GalleryPictureError when it is the platform's), the thumbnails before it written;
// skipping unreadable pictures, it is left out and returned instead, and the others follow. A
// thumbnail that cannot be written always ends the run.
std::vector<LeftOutPicture> writeGalleryThumbnails(const std::vector<GalleryPicture>& pictures,
                                                   const GalleryOptions& options,
                                                   unsigned workerCount,
                                                   const GalleryProgress& progress);

// The whole gallery of the list at the page path: the thumbnail folder made when missing, the
// thumbnails, then the page without the pictures left out, which are returned in list order.
// The page is saved only after every thumbnail is durable; a failure or a stop raised by the
// progress leaves the thumbnails written so far and no page.
std::vector<LeftOutPicture> writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                                             const std::string& pagePath,
                                             const GalleryOptions& options, unsigned workerCount,
                                             const GalleryProgress& progress);

} // namespace qorvel
