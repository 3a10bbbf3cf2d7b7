/*
 * Connections are counted per peer, in total and for peers from other machines, and a new one is
 * admitted only while the counts that apply to it are below their limits. take() and release()
 * must be paired with the same address, since both derive the key from it through peerOf().
 * makeRoomFor() only chooses a connection and changes no count.
 */
#include "core/ConnectionSlots.h"

namespace sorvane {

ConnectionSlots::Peer ConnectionSlots::peerOf(const QHostAddress& address)
{
    // A dual-stack listener sees IPv4 peers as mapped IPv6 addresses.
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4) {
        const QHostAddress plain(ipv4);
        return {.key = plain.toString(), .loopback = plain.isLoopback()};
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return {.key = address.toString(), .loopback = address.isLoopback()};
    // The first 8 of the 16 bytes are the /64 network, so the key is 16 hex digits plus the
    // suffix.
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return {.key = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.c), 8).toHex()) + "::/64",
            .loopback = address.isLoopback()};
}

ConnectionSlots::Verdict ConnectionSlots::take(const QHostAddress& address)
{
    const Peer peer = peerOf(address);
    if ((!peer.loopback || m_limits.loopbackHasShare) && m_perPeer.value(peer.key) >= m_limits.perPeer)
        return Verdict::PeerFull;
    // With the default limits this is 64 - 16 = 48: other machines stop there, while loopback
    // peers can go on to 64.
    const int othersMay = m_limits.total - m_limits.loopbackReserve;
    if (m_open >= m_limits.total || (!peer.loopback && m_openFromOthers >= othersMay))
        return Verdict::Full;
    ++m_perPeer[peer.key];
    ++m_open;
    if (!peer.loopback)
        ++m_openFromOthers;
    return Verdict::Admitted;
}

std::optional<size_t> ConnectionSlots::makeRoomFor(const QHostAddress& newcomer, std::span<const Waiting> waiting) const
{
    const Peer peer = peerOf(newcomer);
    if (m_perPeer.value(peer.key) >= m_limits.perPeer)
        return std::nullopt; // Its own share is full: letting another go would not let it in.
    std::optional<size_t> chosen;
    // A holder must exceed this, so it needs at least two more than the newcomer: against a
    // newcomer with 3, one with 4 stays and one with 5 can go. The exchange therefore never leaves
    // the newcomer holding more than the other.
    int chosenHolds = m_perPeer.value(peer.key) + 1;
    for (size_t index = 0; index < waiting.size(); ++index) {
        const Peer holder = peerOf(waiting[index].peer);
        if (holder.loopback && !peer.loopback)
            continue;
        const int holds = m_perPeer.value(holder.key);
        // Equal counts are settled by the lower order, but only once one is chosen; otherwise a
        // holder exactly at the starting threshold would pass.
        if (holds > chosenHolds || (chosen && holds == chosenHolds && waiting[index].order < waiting[*chosen].order)) {
            chosen = index;
            chosenHolds = holds;
        }
    }
    return chosen;
}

void ConnectionSlots::release(const QHostAddress& address)
{
    const Peer peer = peerOf(address);
    const auto held = m_perPeer.find(peer.key);
    // A peer without an entry holds nothing, and returning here keeps the totals from falling
    // below the real number.
    if (held == m_perPeer.end())
        return;
    if (--*held == 0)
        m_perPeer.erase(held);
    --m_open;
    if (!peer.loopback)
        --m_openFromOthers;
}

} // namespace sorvane
