#pragma once

#include "core/Time.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>

namespace sorvane::test {

/// How long a test waits for a condition unless it says otherwise: generous, because only a failing test waits so long,
/// and more so for a program built for the race checker, which runs several times slower.
#ifdef __SANITIZE_THREAD__
inline constexpr std::chrono::milliseconds kPatience = std::chrono::minutes(3);
#else
inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);
#endif

/// Runs the event loop until @p condition holds.
[[nodiscard]] inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience)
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
