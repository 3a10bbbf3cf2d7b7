#pragma once

#include "core/WorkQueue.h"
#include "remote/HttpMessage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace sorvane {

/// The thread on which routes read what a peer names (pictures, media files), so that a large or slow file never
/// holds the GUI thread. A route hands it the reading and answers once the GUI thread has done the rest with what
/// was read. It is bounded: beyond kMostWaiting jobs a route answers 429. The server owns and joins it; run() and
/// answerAfter() belong to the GUI thread.
class RouteWorker {
public:
    static constexpr int kMostWaiting = 8;

    RouteWorker();
    ~RouteWorker();
    RouteWorker(const RouteWorker&) = delete;
    RouteWorker& operator=(const RouteWorker&) = delete;

    /// Runs @p read on the worker, then answers with what @p finish, on the GUI thread, makes of its result.
    /// @p finish is not called when the peer leaves first. 429 when too many wait already.
    template <typename Result>
    HttpResponse answerAfter(std::function<Result()> read, std::function<HttpResponse(Result&)> finish)
    {
        struct Job {
            Result result{};
            std::atomic<bool> done{false};
        };
        auto job = std::make_shared<Job>();
        if (!run([job, read = std::move(read)] {
                job->result = read();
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
    int waiting() const { return m_waiting; }

private:
    bool run(std::function<void()> job);
    static HttpResponse busy();

    std::atomic<int> m_waiting{0};
    WorkQueue<std::function<void()>> m_queue{kMostWaiting + 1};
};

} // namespace sorvane
