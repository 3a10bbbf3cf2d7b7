#include "core/WorkQueue.h"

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
    busy.wait();
    EXPECT_EQ(queue.push(1, 1) + queue.push(2, 3) + queue.push(3, 3), 0);
    EXPECT_EQ(queue.push(4, 3), 1);
    release.count_down();
    queue.finish();
    queue.push(5);
    EXPECT_THAT(handled, testing::ElementsAre(0, 1, 3, 4));
    EXPECT_EQ(queue.size(), 0u);
}

} // namespace
} // namespace sorvane
