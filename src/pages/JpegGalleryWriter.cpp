/*
 * Builds the page before the thumbnails run and saves it only after writeThumbnails returns, so a
 * throw from it leaves no page.
 */
#include "pages/JpegGalleryWriter.h"

#include "pages/PageFrame.h"

namespace qorvel {

void writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                      const std::string& pagePath, const ThumbnailWriting& writeThumbnails) {
    makeThumbnailFolder(thumbnailFolder(conventions, pagePath));
    const PageText page = jpegGalleryPage(conventions, grid, pagePath);
    writeThumbnails(galleryPictures(conventions, grid, pagePath));
    savePage(pagePath, page);
}

} // namespace qorvel
