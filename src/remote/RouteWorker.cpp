#include "remote/RouteWorker.h"

#include <fmt/format.h>

namespace sorvane {

RouteWorker::RouteWorker()
{
    m_queue.start([this](std::function<void()>& job) {
        job();
        --m_waiting;
        return true;
    });
}

RouteWorker::~RouteWorker()
{
    m_queue.abort();
}

bool RouteWorker::run(std::function<void()> job)
{
    if (m_waiting >= kMostWaiting)
        return false;
    ++m_waiting;
    m_queue.push(std::move(job));
    return true;
}

HttpResponse RouteWorker::busy()
{
    return HttpResponse::error(
        429, fmt::format("{} files named over the network are being read already: try again shortly", kMostWaiting));
}

} // namespace sorvane
