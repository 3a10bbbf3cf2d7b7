#pragma once

#include "remote/HttpMessage.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

namespace sorvane {

/// The thread on which routes read what a peer names (pictures, media files), so that a large or slow file never
/// holds the GUI thread. A route hands it the reading and answers once the GUI thread has done the rest with what
/// was read. It is bounded: beyond kMostWaiting jobs a route answers 429. The server owns it; run(), answerAfter() and
/// quit() belong to the GUI thread.
///
/// Each reading gets a stop that quitting requests. A reading still under way kQuitPatience after that is stuck in
/// the system (a mount that hangs): the worker is then left behind rather than joined, and ends on its own once the
/// reading does, touching nothing but what the reading holds.
class RouteWorker {
public:
    static constexpr int kMostWaiting = 8;
    static constexpr std::chrono::milliseconds kQuitPatience{2000};

    RouteWorker();
    ~RouteWorker();
    RouteWorker(const RouteWorker&) = delete;
    RouteWorker& operator=(const RouteWorker&) = delete;

    /// Runs @p read on the worker, then answers with what @p finish, on the GUI thread, makes of its result.
    /// @p finish is not called when the peer leaves first. 429 when too many wait already.
    template <typename Result>
    HttpResponse answerAfter(std::function<Result(const std::stop_token&)> read,
                             std::function<HttpResponse(Result&)> finish)
    {
        struct Job {
            Result result{};
            std::atomic<bool> done{false};
        };
        auto job = std::make_shared<Job>();
        if (!run([job, read = std::move(read)](const std::stop_token& stop) {
                job->result = read(stop);
                job->done.store(true, std::memory_order_release);
            }))
            return busy();
        return HttpResponse::once([job, finish = std::move(finish)]() -> std::optional<HttpResponse> {
            if (!job->done.load(std::memory_order_acquire))
                return std::nullopt;
            return finish(job->result);
        });
    }

    /// How many jobs wait or run.
    int waiting() const;

    /// Drops the jobs that wait, asks the one under way to stop, and joins the worker once it has, or leaves it
    /// behind after kQuitPatience. Nothing runs after. Called again, it does nothing.
    void quit();

private:
    struct Shared;
    using Work = std::function<void(const std::stop_token&)>;

    bool run(Work job);
    static HttpResponse busy();
    static void workerThreadFunc(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared; ///< Shared with the worker, so that one left behind still has it.
    std::thread m_thread;
};

} // namespace sorvane
