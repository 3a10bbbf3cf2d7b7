#pragma once

#include "core/PeerLog.h"

#include <QHostAddress>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace sorvane {

/// The lines that the peers of a port make us write, refusals among them, paced for each peer as PeerLog paces them:
/// a peer is its address, or its IPv6 /64 network, as for its connection slots. So a flood from a few addresses
/// writes a few lines a second, and one peer's flood does not hold back what the others make us write. Past
/// kMostPeers, the others share one pacing, so that a peer with many addresses does not fill the table. Any thread.
class PeerLogs {
public:
    static constexpr size_t kMostPeers = 64;
    /// What a peer names (a path, an Origin, a host) is cut to this many characters in the log.
    static constexpr qsizetype kLongestQuoted = 120;

    explicit PeerLogs(TimeSource now = steadyNow) : m_now(now), m_others(std::move(now)) {}

    PeerLog& of(const QHostAddress& peer);

private:
    TimeSource m_now;
    std::mutex m_mutex;
    std::map<QString, std::unique_ptr<PeerLog>> m_peers;
    PeerLog m_others;
};

/// @p text from a peer, fit to quote in the log: on one line and cut short.
QString quoted(const QString& text);

} // namespace sorvane
