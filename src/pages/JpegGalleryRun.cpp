/*
 * Makes a gallery's thumbnails through a ThumbnailPipeline and then saves its page.
 * writeGalleryThumbnails gives the pipeline only the pictures whose thumbnails are not kept, maps
 * each outcome back to its list position, and either throws on a failed picture or collects it as
 * left out. writeJpegGallery builds the page first, runs the thumbnails, rebuilds the page without
 * the left-out pictures and saves it last.
 */
#include "pages/JpegGalleryRun.h"

#include "pages/PageFrame.h"
#include "pages/ThumbnailPipeline.h"

#include <chrono>
#include <exception>

namespace qorvel {
namespace {

constexpr std::chrono::milliseconds progressInterval{50};

// Only a std::exception's message is read; any other failure leaves unchanged through the rethrow.
std::string reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A PlatformError is rethrown as a GalleryPictureError carrying the picture's path; any other
// failure leaves unchanged through the rethrow.
[[noreturn]] void throwNamingThePicture(const std::exception_ptr& failure,
                                        const std::string& path) {
    try {
        std::rethrow_exception(failure);
    } catch (const PlatformError& error) {
        throw GalleryPictureError(error.what(), path);
    }
}

} // namespace

std::vector<LeftOutPicture> writeGalleryThumbnails(const std::vector<GalleryPicture>& pictures,
                                                   const GalleryOptions& options,
                                                   unsigned workerCount,
                                                   const GalleryProgress& progress) {
    // Kept thumbnails are left out of the pipeline; positions map its pictures back.
    std::vector<GalleryPicture> toMake;
    // positions[k] is the list index of toMake[k]: with kept flags {true, false, true, false,
    // false}, toMake holds pictures 1, 3 and 4, and an outcome with index 1 names picture 3.
    std::vector<std::size_t> positions;
    const std::vector<bool> kept = options.keepCurrentThumbnails
                                       ? keptThumbnails(pictures)
                                       : std::vector<bool>(pictures.size(), false);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!kept[i]) {
            toMake.push_back(pictures[i]);
            positions.push_back(i);
        }
    }
    const std::size_t keptCount = pictures.size() - toMake.size();
    ThumbnailPipeline pipeline(std::move(toMake), workerCount, {}, options.followExifOrientation);
    std::vector<LeftOutPicture> leftOut;
    // Reported before the loop, so the kept thumbnails count as done from the start.
    progress(keptCount, pictures.size());
    while (pipeline.writtenCount() < pipeline.pictureCount()) {
        const std::optional<ThumbnailPipeline::Outcome> outcome =
            pipeline.takeNext(progressInterval);
        if (outcome && outcome->failure) {
            const std::size_t index = positions[outcome->index];
            if (!options.skipUnreadablePictures) {
                throwNamingThePicture(outcome->failure, pictures[index].source);
            }
            // Reached only when skipping unreadable pictures, since throwNamingThePicture never
            // returns.
            leftOut.push_back({index, pictures[index].source, reasonOf(outcome->failure)});
        }
        // With 2 of 5 kept and 1 written, this reports 3 of 5.
        progress(keptCount + pipeline.writtenCount(), pictures.size());
    }
    return leftOut;
}

std::vector<LeftOutPicture> writeJpegGallery(const Conventions& conventions, const StringGrid& grid,
                                             const std::string& pagePath,
                                             const GalleryOptions& options, unsigned workerCount,
                                             const GalleryProgress& progress) {
    makeThumbnailFolder(thumbnailFolder(conventions, pagePath));
    // Built before the thumbnails, so that a page that cannot be built costs no thumbnail.
    PageText page = jpegGalleryPage(conventions, grid, pagePath);
    const std::vector<GalleryPicture> pictures = galleryPictures(conventions, grid, pagePath);
    const std::vector<LeftOutPicture> leftOut =
        writeGalleryThumbnails(pictures, options, workerCount, progress);
    if (!leftOut.empty()) {
        // Flags by list position, the same positions that jpegGalleryPage's leftOut reads.
        std::vector<bool> omitted(pictures.size(), false);
        for (const LeftOutPicture& picture : leftOut) {
            omitted[picture.index] = true;
        }
        page = jpegGalleryPage(conventions, grid, pagePath, omitted);
    }
    savePage(pagePath, page);
    return leftOut;
}

} // namespace qorvel
