#pragma once

#include <QUdpSocket>

namespace sorvane::test {

/// The name server of the machine, as a test's network sees it: it takes every question and never answers, like one
/// behind a firewall that drops what it is sent. It listens at the address the resolver's configuration names.
class SilentNameServer {
public:
    SilentNameServer();

    /// False when the configured name server has no address it could take, such as an IPv6 one.
    bool isListening() const { return m_socket.state() == QAbstractSocket::BoundState; }

private:
    QUdpSocket m_socket;
};

} // namespace sorvane::test
