#include "core/RealtimeScheduling.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

namespace sorvane {
namespace {

struct Scheduling {
    int policy = -1;
    int priority = -1;
    int policyOfThreadsItStarts = -1;
};

Scheduling schedulingOfThisThread()
{
    sched_param parameters{};
    sched_getparam(0, &parameters);
    Scheduling scheduling{.policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK,
                          .priority = parameters.sched_priority};
    std::thread([&] { scheduling.policyOfThreadsItStarts = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK; }).join();
    return scheduling;
}

TEST(RealtimeScheduling, TheTickAndTheSoundAheadOfItButNoThreadThatTheyStart)
{
    bool granted = false;
    Scheduling tick;
    Scheduling sound;
    // In threads of their own, so that the test's thread keeps its scheduling.
    std::thread([&] {
        granted = scheduleTickInRealTime();
        tick = schedulingOfThisThread();
        std::thread([&] {
            scheduleSoundAheadOfTheTick();
            sound = schedulingOfThisThread();
        }).join();
    }).join();
    if (!granted) {
        EXPECT_EQ(tick.policy, SCHED_OTHER);
        EXPECT_EQ(sound.policy, SCHED_OTHER);
        GTEST_SKIP() << "This system grants no real-time scheduling";
    }
    EXPECT_EQ(tick.policy, SCHED_RR);
    EXPECT_EQ(sound.policy, SCHED_RR);
    EXPECT_GT(sound.priority, tick.priority);
    EXPECT_EQ(tick.policyOfThreadsItStarts, SCHED_OTHER);
    EXPECT_EQ(sound.policyOfThreadsItStarts, SCHED_OTHER);
}

} // namespace
} // namespace sorvane
