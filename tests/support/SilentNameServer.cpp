/*
 * Binds a UDP socket to the DNS port of the configured name server's address and never reads from
 * it, so queries arrive but get no reply.
 */
#include "support/SilentNameServer.h"

#include <QFile>
#include <QRegularExpression>

#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace sorvane::test {
namespace {

QHostAddress configuredNameServer()
{
    QFile configuration("/etc/resolv.conf");
    if (configuration.open(QIODevice::ReadOnly)) {
        // The first nameserver line in the file wins.
        static const QRegularExpression line(R"(^\s*nameserver\s+(\S+))", QRegularExpression::MultilineOption);
        if (const QRegularExpressionMatch found = line.match(QString::fromUtf8(configuration.readAll()));
            found.hasMatch())
            return QHostAddress(found.captured(1));
    }
    return QHostAddress::LocalHost; // the resolver's own choice without one
}

/// Gives the loopback interface of the test's own network one more address.
void addToLoopback(const QHostAddress& address)
{
    ifreq request{};
    // An alias label, not a port: setting the address on plain "lo" would replace 127.0.0.1.
    std::strcpy(request.ifr_name, "lo:53");
    auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(address.toIPv4Address());
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ioctl(control, SIOCSIFADDR, &request);
    close(control);
}

} // namespace

SilentNameServer::SilentNameServer()
{
    const QHostAddress address = configuredNameServer();
    // An IPv6 address, or text that is no address, leaves the socket unbound, which isListening()
    // reports.
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    if (!address.isLoopback())
        addToLoopback(address);
    m_socket.bind(address, 53);
}

} // namespace sorvane::test
