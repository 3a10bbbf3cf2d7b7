#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace sorvane {

/// Who may hold the HTTP port's connections, or the call's seats: each peer a share, so that one peer cannot take them
/// all, and a reserve that only this machine may use, so that the operator's own browser still gets in while a peer on
/// the network floods. An IPv6 peer is its /64 network, the part of an address that one host cannot change at will.
/// When the table is full, a new peer still gets in: the connection let go for it is one that has no whole request yet,
/// from the peer that holds the most. Any thread, one at a time.
class ConnectionSlots {
public:
    struct Limits {
        int total = 64;
        int perPeer = 16;
        int loopbackReserve = 16;     ///< Of the total, what peers from other machines can never take.
        bool loopbackHasShare = true; ///< False: this machine's own connections are bounded by the total alone.
    };

    enum class Verdict {
        Admitted,
        Full,     ///< Every slot that this peer could use is taken.
        PeerFull, ///< This peer holds its whole share.
    };

    ConnectionSlots() = default;
    explicit ConnectionSlots(const Limits& limits) : m_limits(limits) {}

    void setLimits(const Limits& limits) { m_limits = limits; }

    /// A connection that has not sent a whole request yet.
    struct Waiting {
        QHostAddress peer;
        uint64_t order = 0; ///< When it came: the lower, the longer it has waited.
    };

    /// Counts the connection when it is admitted; release() gives the slot back.
    Verdict take(const QHostAddress& peer);
    void release(const QHostAddress& peer);

    /// Which of @p waiting to let go so that @p newcomer, which take() found no room for, gets a slot: the one that has
    /// waited longest from the peer that holds the most, when that peer holds more than the newcomer does. A peer from
    /// another machine never takes the place of one from this machine. Nothing when none may go; the caller releases
    /// the one chosen and asks take() again.
    std::optional<size_t> makeRoomFor(const QHostAddress& newcomer, std::span<const Waiting> waiting) const;

    int open() const { return m_open; }

    /// Who holds a connection from @p address: its key, the same for each address of one IPv6 /64 network.
    struct Peer {
        QString key;
        bool loopback = false;
    };
    static Peer peerOf(const QHostAddress& address);

private:
    Limits m_limits;
    QHash<QString, int> m_perPeer;
    int m_open = 0;
    int m_openFromOthers = 0; ///< Those from other machines.
};

} // namespace sorvane
