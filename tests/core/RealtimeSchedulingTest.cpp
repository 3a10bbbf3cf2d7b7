/*
 * Starts work in real time from a scratch thread and records which scheduling policy each kind of
 * thread ends up with. The results go into locals that are read only after join(), when no thread
 * writes them any more. Where the system refuses real-time scheduling, the threads must still be
 * on the ordinary policy and the rest is skipped.
 */
#include "core/RealtimeScheduling.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

namespace sorvane {
namespace {

int policyOfThisThread()
{
    // The kernel reports the reset-on-fork flag together with the policy, so it is masked off
    // before comparing.
    return sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
}

int priorityOfThisThread()
{
    sched_param parameters{};
    sched_getparam(0, &parameters);
    return parameters.sched_priority;
}

int policyOfANewThread()
{
    int policy = -1;
    std::thread([&] { policy = policyOfThisThread(); }).join();
    return policy;
}

TEST(RealtimeScheduling, OnlyThreadsStartedDuringTheStartAndThoseThatFollowTheTickShareItWithTheSoundAhead)
{
    bool granted = false;
    int during = -1;
    int caller = -1;
    int after = -1;
    int follower = -1;
    int startedByFollower = -1;
    int tickPriority = -1;
    int soundPriority = -1;
    // In a thread of its own, so that the test's thread keeps its scheduling.
    std::thread([&] {
        granted = startInRealTime([&] { during = policyOfANewThread(); });
        caller = policyOfThisThread();
        tickPriority = priorityOfThisThread();
        // A thread normally inherits the policy of the one that creates it; the ordinary policy is
        // expected here because the start is over, although the caller itself stays in real time.
        after = policyOfANewThread();
        std::thread([&] {
            followTickScheduling();
            follower = policyOfThisThread();
            startedByFollower = policyOfANewThread();
        }).join();
        std::thread([&] {
            scheduleSoundAheadOfTheTick();
            soundPriority = priorityOfThisThread();
        }).join();
    }).join();
    if (!granted) {
        EXPECT_EQ(caller, SCHED_OTHER);
        EXPECT_EQ(follower, SCHED_OTHER);
        GTEST_SKIP() << "This system grants no real-time scheduling";
    }
    EXPECT_EQ(during, SCHED_RR);
    EXPECT_EQ(caller, SCHED_RR);
    EXPECT_EQ(after, SCHED_OTHER);
    EXPECT_EQ(follower, SCHED_RR);
    EXPECT_EQ(startedByFollower, SCHED_OTHER);
    EXPECT_GT(soundPriority, tickPriority);
}

} // namespace
} // namespace sorvane
