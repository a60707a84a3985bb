#include "pages/JpegGalleryWriter.h"

#include "pages/JpegGallery.h"
#include "pages/PageFrame.h"

#include <utility>

namespace qorvel {

void writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                      const std::string& pagePath, unsigned workerCount,
                      const ThumbnailWriting& writeThumbnails) {
    makeThumbnailFolder(thumbnailFolder(conventions, pagePath));
    const PageText page = jpegGalleryPage(conventions, grid, pagePath);
    ThumbnailPipeline pipeline(galleryPictures(conventions, grid, pagePath), workerCount);
    writeThumbnails(pipeline);
    savePage(pagePath, page);
}

} // namespace qorvel
