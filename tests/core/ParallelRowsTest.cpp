#include "core/ParallelRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

TEST(ParallelRows, EveryRowIsDoneOnceWhoeverCallsAndHoweverNested)
{
    ParallelRows rows(3);
    std::vector<std::atomic<int>> visits(1000);
    const auto visit = [&](int first, int end) {
        for (int y = first; y < end; ++y)
            ++visits[size_t(y)];
    };
    constexpr int kRuns = 40;
    // A second caller finds the workers busy now and then, and does its rows alone.
    std::thread other([&] {
        for (int i = 0; i < kRuns; ++i)
            rows.run(0, 500, visit);
    });
    for (int i = 0; i < kRuns; ++i) {
        rows.run(500, 1000, [&](int first, int end) {
            visit(first, end);
            rows.run(first, end, visit); // from inside a run: done by the same thread
        });
    }
    other.join();
    rows.run(7, 7, visit);
    rows.run(9, 3, visit);

    for (size_t y = 0; y < visits.size(); ++y)
        ASSERT_EQ(visits[y], y < 500 ? kRuns : 2 * kRuns) << "row " << y;
}

TEST(ParallelRows, TheCallerDoesEveryRowThatNoWorkerHasBegunWhileAWorkerIsHeld)
{
    ParallelRows rows(1);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    std::vector<std::atomic<int>> visits(400);
    std::atomic<int> byCaller{0};
    std::thread releaser([&] {
        // Lets the worker go once the caller has done every other row; on a busy machine the worker may come too
        // late to take any.
        const int all = int(visits.size());
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return (held && byCaller == all - ParallelRows::kRowsPerRun) || byCaller == all; });
        released = true;
        changed.notify_all();
    });
    rows.run(0, int(visits.size()), [&](int first, int end) {
        if (std::this_thread::get_id() != caller) {
            std::unique_lock lock(mutex);
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        } else {
            byCaller += end - first;
            const std::scoped_lock lock(mutex);
            changed.notify_all();
        }
        for (int y = first; y < end; ++y)
            ++visits[size_t(y)];
    });
    releaser.join();
    for (size_t y = 0; y < visits.size(); ++y)
        ASSERT_EQ(visits[y], 1) << "row " << y;
}

} // namespace
} // namespace sorvane
