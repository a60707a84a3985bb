// The JPEG thumbnail gallery "htmlに書き出し(画像Jpeg)" of the menu "オリジナルリスト".
#include "app/Unit1.h"

#include "app/SystemText.h"
#include "grid/USGrid.h"
#include "pages/JpegGalleryRun.h"
#include "pages/ThumbnailPipeline.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace qorvel {
namespace {

// The progress dialog shows when the pictures take longer than this.
constexpr int progressDelayMs = 500;

// The user cancelled the gallery: it ends like a failure, without a message.
struct GalleryCancelled {};

QString progressText(std::size_t done, std::size_t total) {
    return QStringLiteral("%1 / %2").arg(done).arg(total);
}

} // namespace

void TForm1::html3Click() {
    std::vector<LeftOutPicture> leftOut;
    try {
        writeIndexPage(
            [this, &leftOut](const std::string& pagePath) { leftOut = writeGallery(pagePath); });
    } catch (const GalleryCancelled&) {
        return;
    }
    // After the page is shown, so that the list is read beside the gallery.
    if (!leftOut.empty()) {
        showLeftOutPictures(leftOut);
    }
}

std::vector<LeftOutPicture> TForm1::writeGallery(const std::string& pagePath) {
    // Made before the gallery's pipeline, so that it is destroyed after it: on a cancel or a
    // failure the dialog stays on screen while the pipeline cancels its decodes and joins its
    // workers, which takes a few milliseconds whatever the workers were decoding.
    QProgressDialog progress(QString(), QStringLiteral("キャンセル"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const auto follow = [&progress](std::size_t done, std::size_t total) {
        progress.setMaximum(static_cast<int>(total));
        progress.setLabelText(progressText(done, total));
        // The delay counts from the first value: before it, Qt keeps its own 4-second delay.
        progress.setValue(static_cast<int>(done));
        // Until the modal dialog shows, no input may start another command.
        QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        if (progress.wasCanceled()) {
            throw GalleryCancelled{};
        }
    };
    return writeJpegGallery(Conventions::host(), USGrid->grid(), pagePath, galleryOptions(),
                            thumbnailWorkerCount(), follow);
}

void TForm1::showLeftOutPictures(const std::vector<LeftOutPicture>& leftOut) {
    services_.showMessage(this, {QStringLiteral("Qorvel"),
                                 fromSystemBytes(leftOutPicturesText(leftOut)),
                                 MessageIcon::Warning,
                                 {QStringLiteral("OK")},
                                 0});
}

} // namespace qorvel
