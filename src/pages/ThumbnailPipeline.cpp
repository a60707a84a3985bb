#include "pages/ThumbnailPipeline.h"

#include "base/TextLineFile.h"
#include "pages/JpegScaling.h"

#include <algorithm>

namespace qorvel {

ThumbnailPipeline::ThumbnailPipeline(std::vector<GalleryPicture> pictures, unsigned workerCount,
                                     bool followExifOrientation)
    : pictures_(std::move(pictures)), followExifOrientation_(followExifOrientation),
      results_(pictures_.size()), window_(2 * std::max(1u, workerCount)) {
    const std::size_t threads = std::min<std::size_t>(std::max(1u, workerCount), pictures_.size());
    for (std::size_t i = 0; i < threads; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

ThumbnailPipeline::~ThumbnailPipeline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    slotFree_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void ThumbnailPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        slotFree_.wait(lock, [this] {
            return stopping_ || next_ >= pictures_.size() || next_ < written_ + window_;
        });
        if (stopping_ || next_ >= pictures_.size()) {
            return;
        }
        const std::size_t index = next_++;
        lock.unlock();
        Result result;
        try {
            result.bytes =
                scaledJpeg(pictures_[index].source, thumbnailHeight, followExifOrientation_);
        } catch (...) {
            result.failure = std::current_exception();
        }
        lock.lock();
        results_[index] = std::move(result);
        resultReady_.notify_all();
    }
}

bool ThumbnailPipeline::writeNext(std::chrono::milliseconds timeout) {
    const std::optional<Outcome> outcome = takeNext(timeout);
    if (outcome && outcome->failure) {
        std::rethrow_exception(outcome->failure);
    }
    return outcome.has_value();
}

std::optional<ThumbnailPipeline::Outcome>
ThumbnailPipeline::takeNext(std::chrono::milliseconds timeout) {
    Result result;
    const std::size_t index = written_;
    {
        std::unique_lock lock(mutex_);
        if (index == pictures_.size()) {
            return std::nullopt;
        }
        const bool ready = resultReady_.wait_for(lock, timeout, [&] {
            return results_[index].bytes.has_value() || results_[index].failure != nullptr;
        });
        if (!ready) {
            return std::nullopt;
        }
        result = std::move(results_[index]);
        results_[index] = Result{};
    }
    if (!result.failure) {
        writeFileBytes(pictures_[index].thumbnail, *result.bytes);
    }
    {
        const std::lock_guard lock(mutex_);
        ++written_;
    }
    slotFree_.notify_all();
    return Outcome{index, result.failure};
}

unsigned thumbnailWorkerCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace qorvel
