#pragma once

#include "core/Time.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace sorvane {

/// How often something may happen: a few times at once, then at a steady rate. What a peer may ask for is bounded so,
/// which lets the ordinary jitter of a sender through while a flood finds the budget spent. One thread, or under the
/// caller's lock.
class RateBudget {
public:
    constexpr RateBudget(double perSecond, double burst) : m_perSecond(perSecond), m_burst(burst), m_left(burst) {}

    /// True, and one less left, when the budget allows one more at @p now.
    bool take(TimePoint now)
    {
        if (m_last)
            m_left = std::min(m_burst, m_left + std::chrono::duration<double>(now - *m_last).count() * m_perSecond);
        m_last = now;
        if (m_left < 1.0)
            return false;
        m_left -= 1.0;
        return true;
    }

private:
    double m_perSecond;
    double m_burst;
    double m_left;
    std::optional<TimePoint> m_last;
};

} // namespace sorvane
