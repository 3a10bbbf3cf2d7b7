#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

namespace sorvane {

/// Who may hold the HTTP port's connections: each peer a share, so that one peer cannot take them all, and a reserve
/// that only this machine may use, so that the operator's own browser still gets in while a peer on the network
/// floods. An IPv6 peer is its /64 network, the part of an address that one host cannot change at will. Any thread,
/// one at a time.
class ConnectionSlots {
public:
    struct Limits {
        int total = 64;
        int perPeer = 16;
        int loopbackReserve = 16; ///< Of the total, what peers from other machines can never take.
    };

    enum class Verdict {
        Admitted,
        Full,     ///< Every slot that this peer could use is taken.
        PeerFull, ///< This peer holds its whole share.
    };

    ConnectionSlots() = default;
    explicit ConnectionSlots(const Limits& limits) : m_limits(limits) {}

    void setLimits(const Limits& limits) { m_limits = limits; }

    /// Counts the connection when it is admitted; release() gives the slot back.
    Verdict take(const QHostAddress& peer);
    void release(const QHostAddress& peer);

    int open() const { return m_open; }

private:
    struct Peer {
        QString key;
        bool loopback = false;
    };
    static Peer peerOf(const QHostAddress& address);

    Limits m_limits;
    QHash<QString, int> m_perPeer;
    int m_open = 0;
    int m_openFromOthers = 0; ///< Those from other machines.
};

} // namespace sorvane
