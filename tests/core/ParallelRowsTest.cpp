#include "core/ParallelRows.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
} // namespace sorvane
