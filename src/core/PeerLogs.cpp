/*
 * Finds or creates the PeerLog of an address under one lock and returns a reference, which lasts
 * as long as the PeerLogs, since the map owns each log by pointer and drops none.
 */
#include "core/PeerLogs.h"

#include "core/ConnectionSlots.h"
#include "core/OutsideText.h"

namespace sorvane {

PeerLog& PeerLogs::of(const QHostAddress& peer)
{
    const QString key = ConnectionSlots::peerOf(peer).key;
    const std::scoped_lock lock(m_mutex);
    if (const auto found = m_peers.find(key); found != m_peers.end())
        return *found->second;
    // Checked after the look-up, so a peer already in the table keeps its own log once the table
    // is full.
    if (m_peers.size() >= kMostPeers)
        return m_others;
    return *m_peers.emplace(key, std::make_unique<PeerLog>(m_now)).first->second;
}

QString quoted(const QString& text)
{
    return outsideName(text, PeerLogs::kLongestQuoted);
}

} // namespace sorvane
