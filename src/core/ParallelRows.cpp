#include "core/ParallelRows.h"

#include "core/RealtimeScheduling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace sorvane {
namespace {

constexpr int kMostWorkers = 8;

thread_local bool t_inRun = false;
thread_local bool t_patient = false;

/// How long the caller lets the workers go without taking a row before it joins them.
constexpr auto kPatience = std::chrono::milliseconds(1);

} // namespace

struct ParallelRows::Job {
    Job(const std::function<void(int, int)>& work, int first, int end) : work(work), first(first), end(end), next(first)
    {
    }

    const std::function<void(int, int)>& work; ///< Called only while rows are left, so only while run() waits.
    const int first;
    const int end;
    std::atomic<int> next;
    std::atomic<int> done{0}; ///< Rows finished.
};

ParallelRows& ParallelRows::shared()
{
    static ParallelRows rows(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, kMostWorkers));
    return rows;
}

ParallelRows::ParallelRows(int workers, std::function<void(int)> beginThread, std::function<void(int)> endThread)
    : m_beginThread(std::move(beginThread)), m_endThread(std::move(endThread))
{
    m_threads.reserve(size_t(std::max(workers, 0)));
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { workerThreadFunc(i); });
}

ParallelRows::~ParallelRows()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_posted.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ParallelRows::run(int first, int end, const std::function<void(int, int)>& work)
{
    if (first >= end)
        return;
    std::unique_lock calling(m_calling, std::defer_lock);
    if (m_threads.empty() || end - first <= kRowsPerRun || t_inRun)
        return work(first, end);
    if (t_patient)
        calling.lock();
    else if (!calling.try_lock())
        return work(first, end);
    const auto job = std::make_shared<Job>(work, first, end);
    {
        const std::scoped_lock lock(m_mutex);
        m_job = job;
        ++m_generation;
    }
    m_posted.notify_all();
    // The workers take the rows, so that the caller, often the GUI thread, keeps its processor time for the rest of
    // its tick. It joins them once they have taken no rows for a while, as on a busy machine where they do not come.
    {
        std::unique_lock lock(m_mutex);
        const auto allTaken = [&job] { return job->next.load(std::memory_order_relaxed) >= job->end; };
        for (int taken = first - 1; !allTaken() && job->next.load(std::memory_order_relaxed) != taken;) {
            taken = job->next.load(std::memory_order_relaxed);
            m_idle.wait_for(lock, kPatience, allTaken);
        }
    }
    t_inRun = true;
    ParallelRows::work(*job);
    t_inRun = false;

    // Every row is taken now: what is left are the runs that workers have begun. A worker that woke for the job but
    // has begun none, or has finished its last, holds nobody up.
    std::unique_lock lock(m_mutex);
    m_job.reset();
    m_idle.wait(lock, [&job] { return job->done.load(std::memory_order_acquire) == job->end - job->first; });
}

ParallelRows::Patience::Patience()
{
    t_patient = true;
}

ParallelRows::Patience::~Patience()
{
    t_patient = false;
}

bool ParallelRows::work(Job& job)
{
    bool last = false;
    for (;;) {
        const int from = job.next.fetch_add(kRowsPerRun, std::memory_order_relaxed);
        if (from >= job.end)
            return last;
        const int to = std::min(from + kRowsPerRun, job.end);
        job.work(from, to);
        last = job.done.fetch_add(to - from, std::memory_order_acq_rel) + (to - from) == job.end - job.first;
    }
}

void ParallelRows::workerThreadFunc(int index)
{
    // A tick may wait for the rows.
    followTickScheduling();
    if (m_beginThread)
        m_beginThread(index);
    t_inRun = true;
    unsigned seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_posted.wait(lock, [&] { return m_stopping || m_generation != seen; });
        if (m_stopping) {
            lock.unlock();
            if (m_endThread)
                m_endThread(index);
            return;
        }
        seen = m_generation;
        std::shared_ptr<Job> job = m_job;
        if (!job)
            continue;
        lock.unlock();
        const bool finished = work(*job);
        job.reset();
        lock.lock();
        if (finished)
            m_idle.notify_all();
    }
}

} // namespace sorvane
