#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

namespace sorvane {

/// A thread that does the newest job posted to it: a job that it has not begun when another comes is replaced by that
/// one, and one that the poster would rather do itself can be taken back. The thread starts with the first job. Its
/// lock is a leaf, held only to hand a job over and never while one is done, so a poster may hold locks of its own;
/// the job itself takes what it needs. Any thread may post, take and ask; its owner destroys it, which joins the
/// thread. A @p ThreadScope is made on the thread as it begins, and kept until it ends.
template <typename Job, typename ThreadScope = std::monostate>
class NewestJobThread {
public:
    using Work = std::function<void(Job&)>;

    explicit NewestJobThread(Work work) : m_work(std::move(work)) {}
    ~NewestJobThread() { stop(); }
    NewestJobThread(const NewestJobThread&) = delete;
    NewestJobThread& operator=(const NewestJobThread&) = delete;

    /// Replaces the job that waits, if any, starting the thread if need be. Throws std::system_error, and keeps
    /// nothing, when the thread cannot be started.
    void post(Job job)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { threadFunc(); });
        m_waiting = std::move(job);
        m_changed.notify_one();
    }

    /// The job that waits, which the thread then never begins.
    std::optional<Job> take()
    {
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_waiting, std::nullopt);
    }

    /// Whether a job waits, or the thread has begun one that it has not finished.
    bool isBusy() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_waiting || m_working;
    }

    /// Drops the job that waits, lets the thread finish the one in hand, and joins it.
    void stop()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_stopping = true;
            m_waiting.reset();
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void threadFunc()
    {
        [[maybe_unused]] const ThreadScope scope{};
        for (;;) {
            std::optional<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_stopping || m_waiting; });
                if (m_stopping)
                    return;
                job = std::exchange(m_waiting, std::nullopt);
                m_working = true;
            }
            m_work(*job);
            const std::scoped_lock lock(m_mutex);
            m_working = false;
        }
    }

    const Work m_work;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_waiting;
    bool m_working = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace sorvane
