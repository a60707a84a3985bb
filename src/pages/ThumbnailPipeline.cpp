/*
 * Makes JPEG thumbnails on worker threads and has the caller's thread write them to disk in list
 * order. The constructor starts the workers. Each worker takes the next index under mutex_, scales
 * that picture without the lock and leaves the Result in results_. Meanwhile step() waits on
 * resultReady_ for the entry at written_, replaces its thumbnail file and advances written_, which
 * widens the window and releases entries waiting on an earlier thumbnail. After the last entry one
 * worker runs syncAll, and step() then waits for durable_ or syncFailure_. The destructor sets
 * stopping_, cancels decoding, closes the budget and joins every worker.
 */
#include "pages/ThumbnailPipeline.h"

#include "base/CodePage.h"
#include "base/FileOpening.h"
#include "base/PlatformError.h"
#include "pages/JpegScaling.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

namespace qorvel {
namespace {

// This is multiplied by the worker count, taken as at least one: four workers may start pictures
// up to 64 places past the next one to be written.
constexpr std::size_t windowPerWorker = 16;

// One spelling for every path of one file, as far as the names tell: links (also to a file not
// made yet) and "." or ".." resolved.
std::string sameFileKey(const std::string& path) {
    // The link target is resolved first, so a link to a file not made yet still gives its target.
    // When weakly_canonical fails, the key is the lexically normal form of that target.
    const std::filesystem::path behindLinks =
        pathBehindLinks(path).value_or(std::filesystem::path(path));
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(behindLinks, error);
    return error ? behindLinks.lexically_normal().string() : canonical.string();
}

// Only a source named like an earlier thumbnail, or a symbolic link, may be that thumbnail: the
// other sources cost no look at the file system. A link is looked up by the name it leads to.
std::vector<std::optional<std::size_t>>
earlierThumbnailsRead(const std::vector<GalleryPicture>& pictures) {
    std::vector<std::optional<std::size_t>> reads(pictures.size());
    // Maps thumbnail file names to the entries that write them, in list order. Each entry adds its
    // own thumbnail only at the end of its turn, so only earlier entries are in it and no entry
    // ever waits on itself.
    std::map<std::string, std::vector<std::size_t>> writersByName;
    std::map<std::size_t, std::string> thumbnailKeys;
    // sameFileKey is computed at most once per writer, and only for writers whose name matched.
    const auto thumbnailKey = [&](std::size_t writer) -> const std::string& {
        auto found = thumbnailKeys.find(writer);
        if (found == thumbnailKeys.end()) {
            found = thumbnailKeys.emplace(writer, sameFileKey(pictures[writer].thumbnail)).first;
        }
        return found->second;
    };
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::filesystem::path source(pictures[i].source);
        std::error_code error;
        const bool link =
            std::filesystem::is_symlink(std::filesystem::symlink_status(source, error));
        if (link || writersByName.count(source.filename().string()) > 0) {
            const std::string key = sameFileKey(pictures[i].source);
            for (const std::string& name :
                 {source.filename().string(), std::filesystem::path(key).filename().string()}) {
                const auto named = writersByName.find(name);
                if (named == writersByName.end()) {
                    continue;
                }
                // Writers are tried newest first: with entries 0 and 3 both writing t.jpg, a later
                // source that is that same t.jpg waits on 3. Across the two names, the larger
                // index wins.
                for (auto writer = named->second.rbegin(); writer != named->second.rend();
                     ++writer) {
                    if (thumbnailKey(*writer) == key) {
                        reads[i] = std::max(reads[i].value_or(*writer), *writer);
                        break;
                    }
                }
            }
        }
        writersByName[std::filesystem::path(pictures[i].thumbnail).filename().string()].push_back(
            i);
    }
    return reads;
}

} // namespace

std::thread startThread(std::function<void()> work) {
    return std::thread(std::move(work));
}

std::string threadStartMessage() {
    return CodePage::host().fromUtf8("スレッドを作成できません");
}

ThumbnailPipeline::ThumbnailPipeline(std::vector<GalleryPicture> pictures, unsigned workerCount,
                                     ThumbnailWorkerSetup setup, bool followExifOrientation)
    : pictures_(std::move(pictures)), followExifOrientation_(followExifOrientation),
      results_(pictures_.size()), readsThumbnailOf_(earlierThumbnailsRead(pictures_)),
      window_(windowPerWorker * std::max(1u, workerCount)), budget_(setup.decoderMemory) {
    // There are never more threads than pictures; an empty list starts none and raises nothing.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, workerCount), pictures_.size());
    workers_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) {
        try {
            workers_.push_back(setup.startThread([this] { work(); }));
        } catch (...) {
            // Under a thread limit: the workers that started do the work.
            break;
        }
    }
    // This is raised only when at least one thread was asked for and none started.
    if (threads > 0 && workers_.empty()) {
        throw PlatformError(threadStartMessage());
    }
}

ThumbnailPipeline::~ThumbnailPipeline() {
    {
        // stopping_ is set under the mutex, so a worker that has just tested its predicate cannot
        // miss the notify that follows.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // cancel_ and the closed budget reach a worker that is decoding or reserving outside the lock;
    // a refused reservation becomes JpegDecodeCancelled in scale.
    cancel_ = true;
    budget_.close();
    workChanged_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

bool ThumbnailPipeline::workerHasSomethingToDo() const {
    const bool morePictures = next_ < pictures_.size();
    // The last clause wakes the workers that found no picture left once another worker has taken
    // the sync, and they then exit. Until the sync is taken they keep waiting, because one of them
    // must run it.
    return stopping_ || (morePictures && next_ < written_ + window_) ||
           (syncWanted_ && !syncTaken_) || (!morePictures && syncTaken_);
}

void ThumbnailPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workChanged_.wait(lock, [this] { return workerHasSomethingToDo(); });
        if (stopping_) {
            return;
        }
        if (syncWanted_ && !syncTaken_) {
            syncTaken_ = true;
            lock.unlock();
            syncAll();
            lock.lock();
            continue;
        }
        if (next_ >= pictures_.size()) {
            return; // the sync is another worker's
        }
        const std::size_t index = next_++;
        // next_ has already advanced, so other workers go on with later pictures while this one
        // waits. written_ > writer means the writer's thumbnail is in place, or that its picture
        // failed.
        if (const std::optional<std::size_t> writer = readsThumbnailOf_[index]) {
            workChanged_.wait(lock, [&] { return stopping_ || written_ > *writer; });
            if (stopping_) {
                return;
            }
        }
        lock.unlock();
        Result result = scale(index);
        lock.lock();
        results_[index] = std::move(result);
        resultReady_.notify_all();
    }
}

ThumbnailPipeline::Result ThumbnailPipeline::scale(std::size_t index) {
    Result result;
    try {
        // Any failure, from opening the file through a refused reservation to the scaling, ends up
        // in result.failure instead of leaving the worker.
        JpegPicture picture(pictures_[index].source, followExifOrientation_);
        picture.cancelWhen(cancel_);
        const std::optional<MemoryBudget::Reservation> memory =
            budget_.reserve(picture.decodingMemory());
        if (!memory) {
            throw JpegDecodeCancelled();
        }
        result.bytes = picture.scaledToHeight(thumbnailHeight);
    } catch (...) {
        result.failure = std::current_exception();
    }
    return result;
}

void ThumbnailPipeline::syncAll() {
    std::exception_ptr failure;
    try {
        thumbnails_.sync();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // durable_ and syncFailure_ are published under the lock that step() waits on.
        const std::lock_guard lock(mutex_);
        syncFailure_ = failure;
        durable_ = failure == nullptr;
    }
    resultReady_.notify_all();
}

std::size_t ThumbnailPipeline::writtenCount() const {
    const std::lock_guard lock(mutex_);
    // The count stays one short while the sync is pending: with 10 pictures all written, it reads
    // 9 until durable_ is set.
    return written_ == pictures_.size() && !durable_ ? written_ - 1 : written_;
}

bool ThumbnailPipeline::writeNext(std::chrono::milliseconds timeout) {
    std::optional<Outcome> outcome;
    const bool done = step(timeout, outcome);
    // written_ has already advanced by now, so the failed picture counts as done and the next call
    // moves on to the one after it.
    if (outcome && outcome->failure) {
        std::rethrow_exception(outcome->failure);
    }
    return done;
}

std::optional<ThumbnailPipeline::Outcome>
ThumbnailPipeline::takeNext(std::chrono::milliseconds timeout) {
    std::optional<Outcome> outcome;
    step(timeout, outcome);
    return outcome;
}

bool ThumbnailPipeline::step(std::chrono::milliseconds timeout, std::optional<Outcome>& outcome) {
    Result result;
    std::size_t index = 0;
    {
        std::unique_lock lock(mutex_);
        // step() only ever waits for written_, which keeps the writes in list order whatever order
        // the workers finish in.
        index = written_;
        if (index == pictures_.size()) {
            // An empty list has nothing to sync and is done at once.
            if (durable_ || index == 0) {
                return false;
            }
            resultReady_.wait_for(lock, timeout, [&] { return durable_ || syncFailure_; });
            if (syncFailure_) {
                // The sync failure is cleared as it is raised, so it is raised only once.
                std::rethrow_exception(std::exchange(syncFailure_, nullptr));
            }
            return durable_;
        }
        const bool ready = resultReady_.wait_for(lock, timeout, [&] {
            return results_[index].bytes.has_value() || results_[index].failure != nullptr;
        });
        if (!ready) {
            return false;
        }
        result = std::move(results_[index]);
        // The slot is emptied so that the bytes are not held for the rest of the run.
        results_[index] = Result{};
    }
    if (!result.failure) {
        // This runs outside the lock so the workers keep going. If it throws, written_ does not
        // advance and the exception leaves both writeNext and takeNext.
        thumbnails_.replace(pictures_[index].thumbnail, *result.bytes);
    }
    {
        const std::lock_guard lock(mutex_);
        ++written_;
        // Setting syncWanted_ on the last write is what wakes a worker to run the sync. The notify
        // also wakes workers held back by the window or by readsThumbnailOf_.
        syncWanted_ = written_ == pictures_.size();
    }
    workChanged_.notify_all();
    outcome = Outcome{index, result.failure};
    return true;
}

unsigned thumbnailWorkerCount() {
    // hardware_concurrency returns 0 when the count is unknown; max turns that into one worker.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace qorvel
