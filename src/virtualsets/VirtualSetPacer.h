#pragma once

#include "core/Time.h"

#include <chrono>
#include <optional>

namespace sorvane {

/// When a virtual set's requests come, and what that says of the next one: whether they come at the pace of the
/// ticks, for which moment the next frame is drawn ahead, and whether a frame drawn ahead for one moment may be handed
/// out at another. Timing rules alone, with no pixels and no threads; its owner keeps it under its own lock.
class VirtualSetPacer {
public:
    /// Requests further apart than this are not taken for ticks: nothing is drawn ahead for them.
    static constexpr TimePoint::duration kLongestTick = std::chrono::milliseconds(100);
    /// A tick: the furthest behind or ahead of the request that takes it that a frame drawn ahead may show the
    /// camera, and the furthest ahead of the request that asks for it that such a frame is drawn for.
    static constexpr TimePoint::duration kAheadTolerance = std::chrono::microseconds(16667);
    /// Requests closer to the one before are taken for the same tick.
    static constexpr TimePoint::duration kSameTick = std::chrono::milliseconds(8);

    /// Notes a request at @p now, and whether the render tick made it. When it came at most a tick's length after the
    /// one before, returns the moment the next one is expected at, for which a frame may be drawn ahead.
    std::optional<TimePoint> note(TimePoint now, bool byTick);
    /// A frame is drawn ahead after the request noted last.
    void drawingAhead() { m_last.drawsAhead = true; }
    bool drawsAhead() const { return m_last.drawsAhead; }
    /// Forgets the requests, as the set stops.
    void reset() { m_last = {}; }

    /// Whether a request at @p now falls within the tick of the last one, after which a frame is drawn ahead: it is
    /// handed the frame of that request, so that it does not set the pace.
    bool isSameTick(TimePoint now) const;
    /// Whether the render tick asks for the set, as of @p now: then its requests alone set the pace.
    bool tickAsks(TimePoint now) const;
    /// For a move that begins at @p now, between two requests that come at the ticks' pace: the moment its first frame
    /// is drawn for. Nothing when requests do not come at that pace.
    std::optional<TimePoint> moveStartMoment(TimePoint now) const;

    /// Whether a frame drawn ahead for @p at may still be handed out at @p now: one that shows the camera more than a
    /// tick away from the request that takes it is drawn again.
    static bool mayStillShow(TimePoint at, TimePoint now);
    static TimePoint nextRequestAfter(TimePoint request, TimePoint::duration pace);

private:
    struct Request {
        std::optional<TimePoint> at;
        TimePoint::duration pace{}; ///< How long after the request before it came; zero for the first.
        bool drawsAhead = false;    ///< Whether a frame is drawn ahead for the next one.
        bool byTick = false;
    };
    Request m_last;
};

} // namespace sorvane
