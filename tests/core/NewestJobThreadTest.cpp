#include "core/NewestJobThread.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

/// Holds the thread in each job until the test opens it, and notes the jobs done.
struct Gate {
    void pass(int job)
    {
        std::unique_lock lock(mutex);
        begun.push_back(job);
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void waitForBegun(size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return begun.size() >= count; });
    }
    void release()
    {
        const std::scoped_lock lock(mutex);
        open = true;
        changed.notify_all();
    }
    std::vector<int> jobs()
    {
        const std::scoped_lock lock(mutex);
        return begun;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> begun;
    bool open = false;
};

TEST(NewestJobThread, DoesOnlyTheNewestJobThatItHasNotBegunAndGivesUpOneTakenBack)
{
    Gate gate;
    {
        NewestJobThread<int> thread([&gate](int& job) { gate.pass(job); });
        EXPECT_FALSE(thread.isBusy());
        thread.post(1);
        gate.waitForBegun(1);
        EXPECT_TRUE(thread.isBusy()) << "while it does a job";
        thread.post(2);
        thread.post(3); // replaces 2, which never begins
        thread.post(4);
        EXPECT_EQ(thread.take(), 4) << "taken back before the thread began it";
        EXPECT_EQ(thread.take(), std::nullopt);
        thread.post(5);
        gate.release();
        EXPECT_TRUE(test::waitFor([&] { return !thread.isBusy(); }));
        thread.post(6);
        EXPECT_TRUE(test::waitFor([&] { return !thread.isBusy(); }));
        EXPECT_EQ(gate.jobs(), (std::vector<int>{1, 5, 6}));
    }
}

} // namespace
} // namespace sorvane
