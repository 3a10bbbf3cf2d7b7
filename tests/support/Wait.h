#pragma once

#include "core/Time.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>

namespace sorvane::test {

/// Runs the event loop until @p condition holds. The limit is generous because only a failing test reaches it.
[[nodiscard]] inline bool waitFor(const std::function<bool()>& condition,
                                  std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const TimePoint deadline = steadyNow() + limit;
    while (!condition()) {
        if (steadyNow() > deadline)
            return false;
        QTest::qWait(2);
    }
    return true;
}

/// A time that moves only when the test says so, and that threads of the code under test may read.
class ManualTime {
public:
    void advance(std::chrono::microseconds step) { m_now = m_now.load() + step; }
    TimePoint now() const { return m_now; }

    TimeSource source() const
    {
        return [this] { return m_now.load(); };
    }

private:
    std::atomic<TimePoint> m_now{TimePoint(std::chrono::hours(1))};
};

} // namespace sorvane::test
