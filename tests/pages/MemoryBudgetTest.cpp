/*
 * Exercises MemoryBudget's reservations. held counts what live Reservation objects hold, and peak
 * is the most ever held at once. A request that does not fit blocks until room is released, and
 * close makes waiting and later requests come back empty. The threaded cases rely on short sleeps
 * so that waiters block first.
 */
#include "pages/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace qorvel::testing {
namespace {

using namespace std::chrono_literals;

TEST(MemoryBudgetTest, RequestsThatFitAreHeldTogetherAndReleasedWithTheirReservation) {
    MemoryBudget budget(100);
    {
        const auto first = budget.reserve(40);
        const auto second = budget.reserve(60);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(budget.held(), 100u);
    }
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(budget.peak(), 100u);
    // More than the whole budget holds the whole budget.
    EXPECT_TRUE(budget.reserve(1000));
    EXPECT_EQ(budget.peak(), 100u);
}

TEST(MemoryBudgetTest, ARequestThatDoesNotFitWaitsForRoom) {
    MemoryBudget budget(100);
    std::optional<MemoryBudget::Reservation> first = budget.reserve(60);
    std::atomic<bool> served{false};
    std::thread waiter([&] {
        const auto second = budget.reserve(60);
        served = second.has_value();
    });
    // The sleep gives the waiter time to block, which makes the check likely, not certain, to see
    // it still waiting.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(served);
    EXPECT_EQ(budget.held(), 60u);
    first.reset();
    waiter.join();
    EXPECT_TRUE(served);
    // A peak of 60 shows the second request was admitted only after the first was released.
    EXPECT_EQ(budget.peak(), 60u);
}

TEST(MemoryBudgetTest, ClosingWakesTheWaitingRequestsWithNothing) {
    MemoryBudget budget(100);
    const auto all = budget.reserve(100);
    std::atomic<int> refused{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (!budget.reserve(10)) {
                ++refused;
            }
        });
    }
    std::this_thread::sleep_for(20ms);
    budget.close();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(refused, 3);
    // After close, even a request that fits is refused.
    EXPECT_FALSE(budget.reserve(1));
}

TEST(MemoryBudgetTest, ManyThreadsTogetherNeverHoldMoreThanTheBudget) {
    MemoryBudget budget(1000);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 16; ++t) {
        threads.emplace_back([&budget, t] {
            for (unsigned i = 0; i < 200; ++i) {
                // Sizes run from 100 to 999: thread 1 on step 1 asks for 100 + 138 = 238, and each
                // reservation lasts one iteration.
                const auto held = budget.reserve(100 + (t * 37 + i * 101) % 900);
                // On failure, ASSERT_TRUE inside the lambda ends only this thread's loop.
                ASSERT_TRUE(held);
                std::this_thread::yield();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_LE(budget.peak(), 1000u);
    EXPECT_EQ(budget.held(), 0u);
}

} // namespace
} // namespace qorvel::testing
