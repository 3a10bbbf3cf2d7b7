/*
 * Checks which items a bounded work queue gives up when it is full, using latches to hold the
 * worker inside its handler while more items are pushed.
 */
#include "core/WorkQueue.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <latch>
#include <vector>

namespace sorvane {
namespace {

TEST(WorkQueue, AFullQueueDropsTheOldestOfTheCostliestAndFinishKeepsTheRest)
{
    std::latch busy(1);
    std::latch release(1);
    std::vector<int> handled;
    WorkQueue<int> queue(7);
    queue.start([&](int item) {
        if (item == 0) {
            busy.count_down();
            release.wait();
        }
        handled.push_back(item);
        return true;
    });
    queue.push(0);
    // The worker must have taken item 0 before the others are pushed, or 0 would still count
    // towards the limit.
    busy.wait();
    EXPECT_EQ(queue.push(1, 1) + queue.push(2, 3) + queue.push(3, 3), 0);
    // Costs 1 + 3 + 3 fill the limit of 7. Another 3 forces one item out, and 2 is the older of
    // the two costliest.
    EXPECT_EQ(queue.push(4, 3), 1);
    release.count_down();
    queue.finish();
    queue.push(5);
    EXPECT_THAT(handled, testing::ElementsAre(0, 1, 3, 4));
    EXPECT_EQ(queue.size(), 0u);
}

TEST(WorkQueue, AQueueOfBytesHoldsNoMoreItemsThanItsCap)
{
    std::latch release(1);
    WorkQueue<int> queue(100, 2);
    queue.start([&](int) {
        release.wait();
        return true;
    });
    queue.push(0, 1);
    EXPECT_TRUE(test::waitFor([&] { return queue.size() == 0; }));
    EXPECT_EQ(queue.push(1, 10) + queue.push(2, 10), 0);
    // The cost of 30 is far below 100; the cap of two items causes this drop.
    EXPECT_EQ(queue.push(3, 10), 1);
    EXPECT_EQ(queue.size(), 2u);
    // Frees the worker before the queue, declared after the latch, is destroyed.
    release.count_down();
}

} // namespace
} // namespace sorvane
