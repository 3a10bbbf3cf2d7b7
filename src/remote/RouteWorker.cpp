/*
 * Runs jobs one at a time, in the order they came, on a thread that sleeps on a condition variable
 * until there is work or a request to quit. The queue, flags and counter sit in a block that the
 * object and the thread own jointly, so the thread can outlast the object. The mutex guards the
 * queue and flags; the counter is atomic, so waiting() reads it without the lock.
 */
#include "remote/RouteWorker.h"

#include "core/LooseThread.h"

#include <fmt/format.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace sorvane {

struct RouteWorker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Work> jobs;
    std::stop_source stop;
    bool busy = false;
    bool quitting = false;
    std::atomic<int> waiting{0};
};

RouteWorker::RouteWorker() : m_shared(std::make_shared<Shared>())
{
    m_thread = std::thread([shared = m_shared] { workerThreadFunc(shared); });
}

RouteWorker::~RouteWorker()
{
    quit();
}

void RouteWorker::workerThreadFunc(const std::shared_ptr<Shared>& shared)
{
    // Counted until it ends, since quitting may leave it behind.
    const LooseThread loose;
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return shared->quitting || !shared->jobs.empty(); });
        if (shared->quitting)
            return;
        Work job = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        shared->busy = true;
        lock.unlock();
        job(shared->stop.get_token());
        job = nullptr; // What it holds goes here, not under the lock.
        lock.lock();
        shared->busy = false;
        // Counted off only after the job ends, so the limit in run() covers the one under way:
        // eight means one running and seven queued.
        --shared->waiting;
        shared->changed.notify_all();
    }
}

int RouteWorker::waiting() const
{
    return m_shared->waiting;
}

void RouteWorker::quit()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_shared->mutex);
    m_shared->quitting = true;
    // Takes off only the queued jobs. With one running and three queued, the count falls from 4 to
    // 1, and the worker takes off the last.
    m_shared->waiting -= int(m_shared->jobs.size());
    m_shared->jobs.clear();
    m_shared->stop.request_stop();
    m_shared->changed.notify_all();
    // The wait releases the mutex, which the worker needs to clear busy.
    const bool ended = m_shared->changed.wait_for(lock, kQuitPatience, [this] { return !m_shared->busy; });
    lock.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
}

bool RouteWorker::run(Work job)
{
    const std::scoped_lock lock(m_shared->mutex);
    if (m_shared->quitting || m_shared->waiting >= kMostWaiting)
        return false;
    ++m_shared->waiting;
    m_shared->jobs.push_back(std::move(job));
    m_shared->changed.notify_all();
    return true;
}

HttpResponse RouteWorker::busy()
{
    return HttpResponse::error(
        429, fmt::format("{} files named over the network are being read already: try again shortly", kMostWaiting));
}

} // namespace sorvane
