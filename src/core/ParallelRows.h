#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sorvane {

/// Shares the rows of a picture between a few threads of its own and the calling thread, for pixel work that
/// would not fit a tick on one core. The rows go out in small runs to whichever thread is free, so a worker that
/// the system does not schedule in time holds back one run, never the whole picture. The caller leaves the rows to
/// the workers, and takes what is left once they have taken none for a millisecond; then it waits only for the runs
/// that a worker has begun, never for a worker that has begun none. Any thread may call run(); a call made while
/// another is running, or from inside one, does its rows alone.
class ParallelRows {
public:
    /// Rows in one run: small enough to share a picture well, large enough that handing them out costs nothing.
    static constexpr int kRowsPerRun = 16;

    /// The workers that every picture shares: one fewer than the machine's cores, and at most eight.
    static ParallelRows& shared();

    /// @p beginThread runs on each worker as it starts, with the worker's number from 0, and @p endThread as it stops:
    /// for workers that need something of their own to work with.
    explicit ParallelRows(int workers, std::function<void(int)> beginThread = {},
                          std::function<void(int)> endThread = {});
    ~ParallelRows();
    ParallelRows(const ParallelRows&) = delete;
    ParallelRows& operator=(const ParallelRows&) = delete;

    /// Calls @p work(first, end) for runs of rows that together cover [first, end) once, and returns when every
    /// run is done. @p work must not throw.
    void run(int first, int end, const std::function<void(int, int)>& work);

    int workers() const { return int(m_threads.size()); }

    /// While one lives, a run on this thread that finds the workers busy waits for them instead of doing its rows
    /// alone: for a thread that works ahead of time, to which waiting costs less than a picture drawn on one core. A
    /// thread that ticks never takes one: another caller may hold the workers for a whole job.
    class Patience {
    public:
        Patience();
        ~Patience();
        Patience(const Patience&) = delete;
        Patience& operator=(const Patience&) = delete;
    };

private:
    struct Job;

    void workerThreadFunc(int index);
    /// Does runs of @p job until none is left; true when the last run done was the job's last.
    static bool work(Job& job);

    std::mutex m_calling; ///< Held by the caller whose job the workers share.
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::condition_variable m_idle;
    /// Shared with the workers that took it: one that comes when every row is taken finds nothing to do in it, even
    /// after its caller has returned.
    std::shared_ptr<Job> m_job;
    unsigned m_generation = 0;
    bool m_stopping = false;
    const std::function<void(int)> m_beginThread;
    const std::function<void(int)> m_endThread;
    std::vector<std::thread> m_threads;
};

} // namespace sorvane
