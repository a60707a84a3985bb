/*
 * Grants byte reservations against a fixed total, with all state under one mutex and strictly in
 * ticket order. Each reserve takes the next ticket and waits on changed_ until its ticket is being
 * served and its bytes fit. Each Reservation hands its bytes back when it is destroyed, which
 * wakes the waiters. After close, every waiting and later reserve returns empty.
 */
#include "pages/MemoryBudget.h"

#include <algorithm>
#include <utility>

namespace qorvel {

MemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(other.bytes_) {}

MemoryBudget::Reservation::~Reservation() {
    // A moved-from reservation has a null budget_, so the bytes are released only once.
    if (budget_ != nullptr) {
        budget_->release(bytes_);
    }
}

std::optional<MemoryBudget::Reservation> MemoryBudget::reserve(std::uint64_t bytes) {
    // Clamping lets an oversized request be served once held_ drops to 0; without it, held_ +
    // bytes could never fit and the request would wait for ever.
    bytes = std::min(bytes, total_);
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    changed_.wait(lock,
                  [&] { return closed_ || (ticket == servedTicket_ && held_ + bytes <= total_); });
    if (closed_) {
        return std::nullopt;
    }
    ++servedTicket_;
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    // The next request in line may fit too.
    changed_.notify_all();
    return Reservation(*this, bytes);
}

void MemoryBudget::close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::uint64_t MemoryBudget::held() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::uint64_t MemoryBudget::peak() const {
    const std::lock_guard lock(mutex_);
    return peak_;
}

void MemoryBudget::release(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    changed_.notify_all();
}

} // namespace qorvel
