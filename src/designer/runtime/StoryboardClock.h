// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "core/Time.h"

#include <chrono>

namespace sorvane::designer {

/// A stopwatch in whole milliseconds that can be paused. It has no lock.
class StoryboardClock {
public:
    void start(TimePoint now)
    {
        m_phase = Phase::Running;
        m_start = now;
        m_accumulated = {};
    }

    void pause(TimePoint now)
    {
        if (m_phase != Phase::Running)
            return;
        m_accumulated = elapsed(now);
        m_phase = Phase::Paused;
    }

    void resume(TimePoint now)
    {
        if (m_phase != Phase::Paused)
            return;
        m_phase = Phase::Running;
        m_start = now;
    }

    void reset() { *this = {}; }

    std::chrono::milliseconds elapsed(TimePoint now) const
    {
        if (m_phase != Phase::Running)
            return m_accumulated;
        return m_accumulated + std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start);
    }

private:
    enum class Phase { Stopped, Running, Paused };

    Phase m_phase = Phase::Stopped;
    TimePoint m_start;
    std::chrono::milliseconds m_accumulated{0};
};

} // namespace sorvane::designer
