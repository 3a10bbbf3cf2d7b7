#pragma once

#include "sources/SourceId.h"

#include <memory>
#include <set>
#include <string>

namespace sorvane {

class SourceRegistry;

/// The inputs that peers have added over the network, bounded: each holds a decoder, a picture and often threads, so
/// a peer that adds them in a row would take the machine's memory and the outputs' time. Those that the operator has
/// removed no longer count. The operator's own inputs are not limited. GUI thread only.
class NetworkInputs {
    struct Count {
        std::set<SourceId> alive;
        int pending = 0;
    };

public:
    /// The most that may be alive at once.
    static constexpr int kMostAlive = 32;

    /// One input on its way, counted until it is dropped; the input it became, if any, counts from then on.
    class Addition {
    public:
        explicit Addition(std::shared_ptr<Count> count) : m_count(std::move(count)) { ++m_count->pending; }
        ~Addition();
        Addition(const Addition&) = delete;
        Addition& operator=(const Addition&) = delete;

        void done(SourceId added) { m_added = added; }

    private:
        std::shared_ptr<Count> m_count; ///< Shared, so that it may outlive the server.
        SourceId m_added = kNoSource;
    };

    /// Whether a peer may add one more: those alive and those on their way are fewer than kMostAlive.
    bool mayAdd(const SourceRegistry& registry);

    /// Why mayAdd() said no, for the peer.
    static std::string refusal();

    std::shared_ptr<Addition> begin() { return std::make_shared<Addition>(m_count); }

    /// Whether a peer added @p id.
    bool holds(SourceId id) const { return m_count->alive.contains(id); }

private:
    std::shared_ptr<Count> m_count = std::make_shared<Count>();
};

} // namespace sorvane
