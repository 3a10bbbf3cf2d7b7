#pragma once

#include "sources/SourceId.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sorvane {

class SourceRegistry;

/// The inputs that peers have added over the network, bounded in number and in the memory that they may hold: each
/// holds a decoder, pictures and often threads, so a peer that adds them in a row would take the machine's memory and
/// the outputs' time. Those that the operator has removed no longer count. The operator's own inputs are not limited.
/// GUI thread only.
class NetworkInputs {
    struct Count {
        std::map<SourceId, size_t> alive; ///< What each may hold, in bytes.
        int pending = 0;
        size_t pendingBytes = 0;
    };

public:
    /// The most that may be alive at once.
    static constexpr int kMostAlive = 32;

    /// One input on its way, counted with what it may hold until it is dropped; the input it became, if any, counts
    /// from then on.
    class Addition {
    public:
        Addition(std::shared_ptr<Count> count, size_t bytes);
        ~Addition();
        Addition(const Addition&) = delete;
        Addition& operator=(const Addition&) = delete;

        /// The input it became, and what that may hold now that it is known.
        void done(SourceId added, size_t bytes);
        void done(SourceId added) { done(added, m_bytes); }

    private:
        std::shared_ptr<Count> m_count; ///< Shared, so that it may outlive the server.
        size_t m_bytes;
        SourceId m_added = kNoSource;
    };

    /// @p mostBytes is what the inputs of peers may hold together.
    explicit NetworkInputs(size_t mostBytes = memoryShare());

    /// Half of this machine's memory.
    static size_t memoryShare();

    /// Why a peer may not add one more input that may hold @p bytes, or nothing when it may: those alive and those on
    /// their way are kMostAlive already, or would hold more than their share of memory with it.
    std::optional<std::string> refusal(const SourceRegistry& registry, size_t bytes);

    std::shared_ptr<Addition> begin(size_t bytes) { return std::make_shared<Addition>(m_count, bytes); }

    /// Whether a peer added @p id.
    bool holds(SourceId id) const { return m_count->alive.contains(id); }

private:
    std::shared_ptr<Count> m_count = std::make_shared<Count>();
    size_t m_mostBytes;
};

} // namespace sorvane
