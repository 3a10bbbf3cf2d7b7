#include "output/streaming/HostLookup.h"

#include "core/OutputTarget.h"

#include <QUrl>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

/// How often a lookup in progress looks whether it was asked to stop.
constexpr auto kStopCheck = 20ms;

/// One lookup, whose memory the resolver writes into until it ends.
struct Request {
    explicit Request(std::string name) : host(std::move(name))
    {
        hints.ai_socktype = SOCK_STREAM;
        request.ar_name = host.c_str();
        request.ar_request = &hints;
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    ~Request()
    {
        if (request.ar_result)
            freeaddrinfo(request.ar_result);
    }

    bool inProgress() { return gai_error(&request) == EAI_INPROGRESS; }

    std::string host;
    addrinfo hints{};
    gaicb request{};
    gaicb* list[1] = {&request};
};

/// Lookups given up on while they still ran, kept until the resolver lets go of them. Never destroyed: at the
/// process's end the resolver may still be writing into them.
class GivenUp {
public:
    void keep(std::unique_ptr<Request> request)
    {
        if (gai_cancel(&request->request) == EAI_CANCELED)
            return;
        const std::scoped_lock lock(m_mutex);
        sweep();
        m_requests.push_back(std::move(request));
    }

    void sweepNow()
    {
        const std::scoped_lock lock(m_mutex);
        sweep();
    }

private:
    void sweep()
    {
        std::erase_if(m_requests, [](const auto& request) { return !request->inProgress(); });
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Request>> m_requests;
};

GivenUp& givenUp()
{
    static auto* const kept = new GivenUp;
    return *kept;
}

bool isNumeric(const std::string& host)
{
    in6_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

} // namespace

HostLookup lookUpHost(const std::string& host, TimePoint deadline, const StopSignal& stop)
{
    givenUp().sweepNow();
    auto request = std::make_unique<Request>(host);
    if (getaddrinfo_a(GAI_NOWAIT, request->list, 1, nullptr) != 0)
        return HostLookup::NotFound;
    for (;;) {
        if (!request->inProgress())
            return gai_error(&request->request) == 0 ? HostLookup::Found : HostLookup::NotFound;
        const TimePoint now = steadyNow();
        if (stop.isRaised() || now >= deadline) {
            givenUp().keep(std::move(request));
            return stop.isRaised() ? HostLookup::Stopped : HostLookup::TimedOut;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::min<std::chrono::steady_clock::duration>(kStopCheck, deadline - now));
        const timespec slice{.tv_sec = 0, .tv_nsec = long(wait.count())};
        gai_suspend(request->list, 1, &slice);
    }
}

std::string hostToLookUp(const std::string& url)
{
    const QString address = QString::fromStdString(url);
    if (outputTarget::localFile(address))
        return {};
    const std::string host = QUrl(address).host().toStdString();
    return host.empty() || isNumeric(host) ? std::string() : host;
}

} // namespace sorvane
