#pragma once

#include "support/Wait.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace sorvane::test {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

/// A camera on the loopback address, that records what it receives and can answer.
class LoopbackCamera {
public:
    explicit LoopbackCamera(const QHostAddress& address = QHostAddress::LocalHost)
    {
        if (!m_socket.bind(address, 0))
            qFatal("The loopback camera cannot bind");
    }

    int port() const { return m_socket.localPort(); }

    /// Waits for @p count more datagrams and returns them.
    QList<QByteArray> receive(int count)
    {
        QList<QByteArray> result;
        const bool arrived = waitFor([&] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_socket.receiveDatagram();
                m_lastSender = datagram;
                result.append(datagram.data());
            }
            return result.size() >= count;
        });
        EXPECT_TRUE(arrived) << "received " << result.size() << " of " << count;
        return result;
    }

    int senderPort() const { return m_lastSender.senderPort(); }

    /// Answers the sender of the last datagram received.
    void reply(const QByteArray& datagram) { m_socket.writeDatagram(m_lastSender.makeReply(datagram)); }

private:
    QUdpSocket m_socket;
    QNetworkDatagram m_lastSender;
};

} // namespace sorvane::test
