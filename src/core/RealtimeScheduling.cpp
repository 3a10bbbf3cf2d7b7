/*
 * Changes the scheduling of the calling thread, which is what a pid of 0 means to
 * sched_setscheduler. startInRealTime() tries both priorities, runs the start function and then
 * records the outcome in a flag. The other two functions read that flag and do nothing while it is
 * false.
 */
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
    // Any finite soft limit counts as a refusal, and so does a failure to read it.
    rlimit limit{};
    return getrlimit(RLIMIT_RTTIME, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

bool scheduleInRealTime(int priority, int flags)
{
    const sched_param parameters{.sched_priority = priority};
    return sched_setscheduler(0, SCHED_RR | flags, &parameters) == 0;
}

} // namespace

bool startInRealTime(const std::function<void()>& start)
{
    // Both priorities, or neither: a tick that went before the sound would be worse than none.
    const bool realtime =
        mayRunInRealTime() && scheduleInRealTime(kSoundPriority, 0) && scheduleInRealTime(kTickPriority, 0);
    start();
    // The flag comes only after start(): set earlier, it would put the threads that start()
    // creates back on ordinary scheduling.
    if (realtime)
        scheduleInRealTime(kTickPriority, SCHED_RESET_ON_FORK);
    s_tickIsRealtime = realtime;
    Logger::get()->info(realtime ? "The tick runs with real-time scheduling"
                                 : "The tick keeps the ordinary scheduling: the system grants no real-time one");
    return realtime;
}

void followTickScheduling()
{
    if (s_tickIsRealtime)
        scheduleInRealTime(kTickPriority, SCHED_RESET_ON_FORK);
}

void scheduleSoundAheadOfTheTick()
{
    if (s_tickIsRealtime)
        scheduleInRealTime(kSoundPriority, SCHED_RESET_ON_FORK);
}

} // namespace sorvane
