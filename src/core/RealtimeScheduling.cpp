#include "core/RealtimeScheduling.h"

#include "core/Logger.h"

#include <atomic>

#include <sched.h>
#include <sys/resource.h>

namespace sorvane {
namespace {

std::atomic<bool> s_tickIsRealtime = false;

bool mayRunInRealTime()
{
    rlimit limit{};
    return getrlimit(RLIMIT_RTTIME, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

bool scheduleInRealTime(int flags)
{
    const sched_param parameters{.sched_priority = kRealtimePriority};
    return sched_setscheduler(0, SCHED_RR | flags, &parameters) == 0;
}

} // namespace

bool startInRealTime(const std::function<void()>& start)
{
    const bool realtime = mayRunInRealTime() && scheduleInRealTime(0);
    start();
    if (realtime)
        scheduleInRealTime(SCHED_RESET_ON_FORK);
    s_tickIsRealtime = realtime;
    Logger::get()->info(realtime ? "The tick runs with real-time scheduling"
                                 : "The tick keeps the ordinary scheduling: the system grants no real-time one");
    return realtime;
}

void followTickScheduling()
{
    if (s_tickIsRealtime)
        scheduleInRealTime(SCHED_RESET_ON_FORK);
}

} // namespace sorvane
