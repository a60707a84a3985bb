#pragma once

// Thumbnails made by a small pool of worker threads, each with its own decoder and encoder, and
// written to disk by the caller's thread strictly in list order.
//
// Each thumbnail is renamed into place as soon as it is written, without a sync; after the last
// one, a worker makes them all durable together (see FileBatch), and only then does writtenCount()
// reach pictureCount() and the page may follow. Renaming first means that an entry that reads an
// earlier entry's thumbnail finds it as it would one at a time, and that a cancel or a failure
// needs no sync to leave the thumbnails made so far. A power cut before the sync may leave some
// thumbnails empty or cut (an older page of the same folder may then show them broken), but never
// a new page that names them.

#include "pages/FileBatch.h"
#include "pages/JpegGallery.h"
#include "pages/JpegLibrary.h"
#include "pages/MemoryBudget.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qorvel {

// Starts a thread running the work, as std::thread's constructor does (std::system_error when
// the system starts no more threads).
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread startThread(std::function<void()> work);

// What the workers take from the system; tests give their own.
struct ThumbnailWorkerSetup {
    ThreadStarter startThread = qorvel::startThread;
    // The memory all decoders together may hold: one decoder's cap, whatever the worker count.
    std::uint64_t decoderMemory = maxDecoderMemory;
};

// The refusal when not even one worker thread can be started.
std::string threadStartMessage();

class ThumbnailPipeline {
public:
    // Starts the workers. When the system starts fewer threads than asked, the pipeline goes on
    // with those that started; with none, threadStartMessage() is raised. Following the EXIF
    // orientation, each picture is scaled as it stands upright.
    ThumbnailPipeline(std::vector<GalleryPicture> pictures, unsigned workerCount,
                      ThumbnailWorkerSetup setup = {}, bool followExifOrientation = false);
    // Stops the workers at once: a decode in progress is cancelled. The thumbnails written stay.
    ~ThumbnailPipeline();
    ThumbnailPipeline(const ThumbnailPipeline&) = delete;
    ThumbnailPipeline& operator=(const ThumbnailPipeline&) = delete;

    // Waits up to the timeout for the next thumbnail in list order and writes it; after the last
    // one, waits for all of them to be made durable together. False when nothing was done in
    // time, or all is done. The picture's failure (it cannot be opened, is no JPEG, or its
    // thumbnail cannot be written or synced) is raised: the thumbnails before it are on disk,
    // none after.
    bool writeNext(std::chrono::milliseconds timeout);

    // What became of one picture: its thumbnail written, or the failure of the picture (it cannot
    // be opened, is no JPEG, gives no thumbnail) that left it without one.
    struct Outcome {
        std::size_t index;
        std::exception_ptr failure;
    };
    // As writeNext, but a picture's failure is handed back and the next picture follows; a
    // thumbnail that cannot be written, or the final sync's failure, is still raised. Empty when
    // no picture was done in time, and for the final sync.
    std::optional<Outcome> takeNext(std::chrono::milliseconds timeout);

    // The pictures done in list order (written, or handed back by takeNext); it reaches
    // pictureCount() only once every thumbnail is durable, so that the page may follow.
    std::size_t writtenCount() const;
    std::size_t pictureCount() const { return pictures_.size(); }
    // The workers that started.
    std::size_t workerCount() const { return workers_.size(); }
    // The most memory the decoders held at once, as they reserved it.
    std::uint64_t decoderMemoryPeak() const { return budget_.peak(); }

private:
    struct Result {
        std::optional<std::string> bytes;
        std::exception_ptr failure;
    };
    void work();
    bool workerHasSomethingToDo() const;
    Result scale(std::size_t index);
    void syncAll();
    // One step of writeNext or takeNext: true when something was done.
    bool step(std::chrono::milliseconds timeout, std::optional<Outcome>& outcome);

    std::vector<GalleryPicture> pictures_;
    bool followExifOrientation_;
    std::vector<Result> results_;
    // For each entry, the earlier entry whose thumbnail it reads, if any: it is held until that
    // thumbnail is written, as it would be when done one at a time.
    std::vector<std::optional<std::size_t>> readsThumbnailOf_;
    // How far ahead of the writer the workers may run: far enough that a large picture does not
    // leave the other workers idle, while the thumbnails waiting stay a few hundred kilobytes.
    std::size_t window_;
    std::size_t next_ = 0;
    std::size_t written_ = 0;
    // After the last thumbnail is written: a worker syncs them all.
    bool syncWanted_ = false;
    bool syncTaken_ = false;
    bool durable_ = false;
    std::exception_ptr syncFailure_;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::condition_variable resultReady_;
    std::condition_variable workChanged_;
    MemoryBudget budget_;
    FileBatch thumbnails_;
    std::vector<std::thread> workers_;
};

// One worker per core.
unsigned thumbnailWorkerCount();

} // namespace qorvel
