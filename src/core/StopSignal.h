#pragma once

#include "core/Time.h"

#include <condition_variable>
#include <mutex>

namespace sorvane {

/// Lets threads sleep in a way that a request to stop cuts short. Any thread, except the audio callback.
class StopSignal {
public:
    void raise()
    {
        const std::scoped_lock lock(m_mutex);
        m_raised = true;
        m_changed.notify_all();
    }

    void reset()
    {
        const std::scoped_lock lock(m_mutex);
        m_raised = false;
    }

    bool isRaised() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_raised;
    }

    /// Returns once the signal is raised.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_raised; });
    }

    /// False when the signal is raised, before or during the sleep.
    [[nodiscard]] bool sleepUntil(TimePoint time)
    {
        std::unique_lock lock(m_mutex);
        return !m_changed.wait_until(lock, time, [this] { return m_raised; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_raised = false;
};

} // namespace sorvane
