#include "core/LooseThread.h"

#include "core/Time.h"

#include <atomic>
#include <thread>

namespace sorvane {
namespace {

/// Trivially destroyed, so that a thread may still count itself out while the process ends.
std::atomic<int> g_running = 0;

} // namespace

LooseThread::LooseThread()
{
    ++g_running;
}

LooseThread::~LooseThread()
{
    --g_running;
}

bool LooseThread::waitForAll(std::chrono::milliseconds patience)
{
    const TimePoint end = steadyNow() + patience;
    while (g_running > 0 && steadyNow() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return g_running == 0;
}

} // namespace sorvane
