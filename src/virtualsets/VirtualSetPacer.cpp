#include "virtualsets/VirtualSetPacer.h"

#include <algorithm>

namespace sorvane {

std::optional<TimePoint> VirtualSetPacer::note(TimePoint now, bool byTick)
{
    const std::optional<TimePoint> last = m_last.at;
    m_last = {.at = now, .byTick = byTick};
    if (!last)
        return std::nullopt;
    m_last.pace = now - *last;
    if (m_last.pace > kLongestTick)
        return std::nullopt;
    return nextRequestAfter(now, m_last.pace);
}

bool VirtualSetPacer::isSameTick(TimePoint now) const
{
    return m_last.drawsAhead && now - *m_last.at < kSameTick;
}

bool VirtualSetPacer::tickAsks(TimePoint now) const
{
    return m_last.byTick && now - *m_last.at <= kLongestTick;
}

std::optional<TimePoint> VirtualSetPacer::moveStartMoment(TimePoint now) const
{
    // Drawn by the tick that first finds the camera moving, the move's first frame would be drawn whole while the
    // tick waits.
    const Request& last = m_last;
    if (!last.at || last.pace <= TimePoint::duration::zero() || last.pace > kLongestTick ||
        now - *last.at > kLongestTick)
        return std::nullopt;
    return std::max(now, nextRequestAfter(*last.at, last.pace));
}

bool VirtualSetPacer::mayStillShow(TimePoint at, TimePoint now)
{
    const TimePoint::duration behind = now - at;
    return behind >= -kAheadTolerance && behind <= kAheadTolerance;
}

TimePoint VirtualSetPacer::nextRequestAfter(TimePoint request, TimePoint::duration pace)
{
    // The next request comes about as long after this one as this one came after the one before, and within a tick:
    // a tick that came late is mostly followed by one that comes early. A frame drawn for later would then show the
    // camera ahead of the next tick, and the one after it behind.
    return request + std::clamp<TimePoint::duration>(pace, std::chrono::milliseconds(1), kAheadTolerance);
}

} // namespace sorvane
