/*
 * Reads the calling thread's processor time, notes it when a timer event reaches the object named
 * renderTimer, and picks percentiles from samples.
 */
#include "TickTiming.h"

#include <algorithm>
#include <ctime>

namespace sorvane::bench {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    // The position is cut down: ten values at 0.95 give 8.55, so index 8.
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

bool TickStart::eventFilter(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::Timer && receiver->objectName() == "renderTimer")
        cpuMs = threadCpuMs();
    return false;
}

} // namespace sorvane::bench
