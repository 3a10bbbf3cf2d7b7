#include "output/streaming/HostLookup.h"

#include "core/OutputTarget.h"

#include <QUrl>

#include <algorithm>
#include <array>
#include <mutex>

#include <ares.h>
#include <arpa/inet.h>
#include <poll.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

/// How often a lookup in progress looks whether it was asked to stop.
constexpr auto kStopCheck = 20ms;

bool isNumeric(const std::string& host)
{
    in6_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 || inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

/// A resolver of our own, which reads the same configuration and hosts file as the system's but can be given up on
/// at any moment: it runs on the caller's thread, between two of its waits.
class Resolver {
public:
    Resolver()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { ares_library_init(ARES_LIB_INIT_ALL); });
        m_open = ares_init(&m_channel) == ARES_SUCCESS;
    }
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    ~Resolver()
    {
        if (m_open)
            ares_destroy(m_channel); // answers a lookup in progress with ARES_EDESTRUCTION
    }

    bool isOpen() const { return m_open; }

    void ask(const std::string& host, int* status)
    {
        ares_addrinfo_hints hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        ares_getaddrinfo(m_channel, host.c_str(), nullptr, &hints, &Resolver::answered, status);
    }

    /// Lets the resolver work for @p wait at most.
    void work(std::chrono::milliseconds wait)
    {
        std::array<ares_socket_t, ARES_GETSOCK_MAXNUM> sockets{};
        const int mask = ares_getsock(m_channel, sockets.data(), int(sockets.size()));
        std::array<pollfd, ARES_GETSOCK_MAXNUM> polled{};
        nfds_t count = 0;
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            const short events =
                short((ARES_GETSOCK_READABLE(mask, i) ? POLLIN : 0) | (ARES_GETSOCK_WRITABLE(mask, i) ? POLLOUT : 0));
            if (events)
                polled[count++] = {.fd = sockets[size_t(i)], .events = events, .revents = 0};
        }
        timeval most{.tv_sec = 0, .tv_usec = long(std::chrono::microseconds(wait).count())};
        timeval next{};
        const timeval* until = ares_timeout(m_channel, &most, &next);
        const int timeout = int(until->tv_sec * 1000 + until->tv_usec / 1000);
        if (poll(polled.data(), count, timeout) <= 0) {
            ares_process_fd(m_channel, ARES_SOCKET_BAD, ARES_SOCKET_BAD); // its own timeouts
            return;
        }
        for (nfds_t i = 0; i < count; ++i) {
            const pollfd& entry = polled[i];
            ares_process_fd(m_channel, entry.revents & (POLLIN | POLLERR | POLLHUP) ? entry.fd : ARES_SOCKET_BAD,
                            entry.revents & POLLOUT ? entry.fd : ARES_SOCKET_BAD);
        }
    }

private:
    static void answered(void* status, int result, int, ares_addrinfo* answer)
    {
        *static_cast<int*>(status) = result;
        if (answer)
            ares_freeaddrinfo(answer);
    }

    ares_channel m_channel = nullptr;
    bool m_open = false;
};

constexpr int kAsking = -1;

} // namespace

HostLookup lookUpHost(const std::string& host, TimePoint deadline, const StopSignal& stop)
{
    // Before the resolver: its end answers what is still asked, and the answer goes here.
    int status = kAsking;
    Resolver resolver;
    if (!resolver.isOpen())
        return HostLookup::NotFound;
    resolver.ask(host, &status);
    while (status == kAsking) {
        if (stop.isRaised())
            return HostLookup::Stopped;
        const TimePoint now = steadyNow();
        if (now >= deadline)
            return HostLookup::TimedOut;
        resolver.work(
            std::chrono::ceil<std::chrono::milliseconds>(std::min<TimePoint::duration>(kStopCheck, deadline - now)));
    }
    if (status == ARES_SUCCESS)
        return HostLookup::Found;
    return status == ARES_ETIMEOUT ? HostLookup::TimedOut : HostLookup::NotFound;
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
