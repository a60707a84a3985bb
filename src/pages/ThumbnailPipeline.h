#pragma once

// Thumbnails made by a small pool of worker threads, each with its own decoder and encoder, and
// written to disk by the caller's thread strictly in list order.

#include "pages/JpegGallery.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qorvel {

class ThumbnailPipeline {
public:
    // Following the EXIF orientation, each picture is scaled as it stands upright.
    ThumbnailPipeline(std::vector<GalleryPicture> pictures, unsigned workerCount,
                      bool followExifOrientation = false);
    // Stops the workers; a picture being scaled is finished and dropped.
    ~ThumbnailPipeline();
    ThumbnailPipeline(const ThumbnailPipeline&) = delete;
    ThumbnailPipeline& operator=(const ThumbnailPipeline&) = delete;

    // Waits up to the timeout for the next thumbnail in list order and writes it. False when it
    // was not ready in time, or all are written. The picture's failure (it cannot be opened, is no
    // JPEG, or its thumbnail cannot be written) is raised: the thumbnails before it are on disk,
    // none after.
    bool writeNext(std::chrono::milliseconds timeout);

    // What became of one picture: its thumbnail written, or the failure of the picture (it cannot
    // be opened, is no JPEG, gives no thumbnail) that left it without one.
    struct Outcome {
        std::size_t index;
        std::exception_ptr failure;
    };
    // As writeNext, but a picture's failure is handed back and the next picture follows; a
    // thumbnail that cannot be written is still raised. Empty when none was ready in time.
    std::optional<Outcome> takeNext(std::chrono::milliseconds timeout);

    // The pictures done, in list order: written, or handed back by takeNext.
    std::size_t writtenCount() const { return written_; }
    std::size_t pictureCount() const { return pictures_.size(); }

private:
    struct Result {
        std::optional<std::string> bytes;
        std::exception_ptr failure;
    };
    void work();

    std::vector<GalleryPicture> pictures_;
    bool followExifOrientation_;
    std::vector<Result> results_;
    // How far ahead of the writer the workers may run, so that a failure wastes little work.
    std::size_t window_;
    std::size_t next_ = 0;
    std::size_t written_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable resultReady_;
    std::condition_variable slotFree_;
    std::vector<std::thread> workers_;
};

// One worker per core.
unsigned thumbnailWorkerCount();

} // namespace qorvel
