#pragma once

// Memory shared by threads that each need a known amount for a while (the decoders of the
// gallery's workers): each reserves what it needs before it starts and waits while the others
// hold too much, so that together they never hold more than the whole budget.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace qorvel {

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t total) : total_(total) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Bytes held until the reservation is destroyed.
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget& budget, std::uint64_t bytes) : budget_(&budget), bytes_(bytes) {}
        MemoryBudget* budget_;
        std::uint64_t bytes_;
    };

    // Waits until the bytes fit beside what the others hold, then holds them. A request for more
    // than the whole budget waits until nothing else is held and holds the whole budget. Requests
    // are served in the order they came, so that a large one is not passed over for ever by
    // small ones. None once the budget is closed, also for a request that was waiting.
    std::optional<Reservation> reserve(std::uint64_t bytes);
    // Wakes every waiting request; no request is served any more.
    void close();

    std::uint64_t held() const;
    // The most that was held at once.
    std::uint64_t peak() const;

private:
    void release(std::uint64_t bytes);

    const std::uint64_t total_;
    std::uint64_t held_ = 0;
    std::uint64_t peak_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t servedTicket_ = 0;
    bool closed_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace qorvel
