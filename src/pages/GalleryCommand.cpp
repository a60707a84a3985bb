// The JPEG thumbnail gallery "htmlに書き出し(画像Jpeg)" of the menu "オリジナルリスト".
#include "app/Unit1.h"

#include "grid/USGrid.h"
#include "pages/JpegGallery.h"
#include "pages/JpegGalleryWriter.h"
#include "pages/ThumbnailPipeline.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace qorvel {
namespace {

// The progress dialog shows when the pictures take longer than this.
constexpr int progressDelayMs = 500;
constexpr std::chrono::milliseconds pollInterval{50};

// The user cancelled the gallery: it ends like a failure, without a message.
struct GalleryCancelled {};

QString progressText(std::size_t written, std::size_t total) {
    return QStringLiteral("%1 / %2").arg(written).arg(total);
}

} // namespace

void TForm1::html3Click() {
    try {
        writeIndexPage([this](const std::string& pagePath) {
            writeJpegGallery(Conventions::host(), USGrid->grid(), pagePath,
                             [this](std::vector<GalleryPicture> pictures) {
                                 writeThumbnails(std::move(pictures));
                             });
        });
    } catch (const GalleryCancelled&) {
    }
}

void TForm1::writeThumbnails(std::vector<GalleryPicture> pictures) {
    const std::size_t total = pictures.size();
    // Made before the pipeline, so that it is destroyed after it: on a cancel or a failure the
    // dialog stays on screen while the pipeline cancels its decodes and joins its workers, which
    // takes a few milliseconds whatever the workers were decoding.
    QProgressDialog progress(progressText(0, total), QStringLiteral("キャンセル"), 0,
                             static_cast<int>(total), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    // The delay counts from here: before a first value, Qt keeps its own 4-second delay.
    progress.setValue(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    ThumbnailPipeline pipeline(std::move(pictures), thumbnailWorkerCount());
    while (pipeline.writtenCount() < total) {
        if (pipeline.writeNext(pollInterval)) {
            progress.setLabelText(progressText(pipeline.writtenCount(), total));
            progress.setValue(static_cast<int>(pipeline.writtenCount()));
        }
        // Until the modal dialog shows, no input may start another command.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        if (progress.wasCanceled()) {
            throw GalleryCancelled{};
        }
    }
}

} // namespace qorvel
