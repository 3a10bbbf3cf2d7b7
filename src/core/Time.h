#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace sorvane {

using TimePoint = std::chrono::steady_clock::time_point;

/// Where a class reads the time, so that a test can move it by hand.
using TimeSource = std::function<TimePoint()>;

inline TimePoint steadyNow()
{
    return std::chrono::steady_clock::now();
}

inline int64_t toMicroseconds(TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

inline double millisecondsBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The slot that follows @p slot on a grid of @p period: the next one, or the first still to come after @p now when
/// that has gone by as well. So a late slot shifts none of the slots after it, and only those it used up are lost.
inline TimePoint nextSlot(TimePoint slot, TimePoint now, TimePoint::duration period)
{
    const TimePoint next = slot + period;
    return next > now ? next : next + ((now - next) / period + 1) * period;
}

} // namespace sorvane
