/*
 * Keeps count of the inputs that peers add and refuses one that would exceed the number or memory
 * limit. A caller asks refusal(), then holds the Addition from begin() while the input is made;
 * dropping it moves the count from pending to alive, or just ends it when nothing was added.
 */
#include "remote/NetworkInputs.h"

#include "engine/SourceRegistry.h"

#include <fmt/format.h>

#include <numeric>
#include <unistd.h>

namespace sorvane {
namespace {

constexpr size_t kMebibyte = size_t(1) << 20;

} // namespace

NetworkInputs::Addition::Addition(std::shared_ptr<Count> count, size_t bytes)
    : m_count(std::move(count)), m_bytes(bytes)
{
    ++m_count->pending;
    m_count->pendingBytes += m_bytes;
}

// Pending turns into alive only here, so an input is not counted twice, even between done() and
// the drop.
NetworkInputs::Addition::~Addition()
{
    --m_count->pending;
    m_count->pendingBytes -= m_bytes;
    if (m_added != kNoSource)
        m_count->alive[m_added] = m_bytes;
}

void NetworkInputs::Addition::done(SourceId added, size_t bytes)
{
    // Swaps the estimate for the real size: 100 MiB begun and 40 MiB done lowers the pending sum
    // by 60.
    m_count->pendingBytes = m_count->pendingBytes - m_bytes + bytes;
    m_bytes = bytes;
    m_added = added;
}

NetworkInputs::NetworkInputs(size_t mostBytes) : m_mostBytes(mostBytes) {}

size_t NetworkInputs::memoryShare()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGE_SIZE);
    // Stands in when the system does not tell its memory: 8 GiB, which makes a share of 4 GiB.
    constexpr size_t kUnknownMemory = size_t(8) << 30;
    return pages > 0 && pageBytes > 0 ? size_t(pages) * size_t(pageBytes) / 2 : kUnknownMemory / 2;
}

// Only answers and reserves nothing; begin() does that. Removed inputs are dropped from the count
// first. With 30 alive and 2 pending the limit of 32 is reached, so the next one is refused.
std::optional<std::string> NetworkInputs::refusal(const SourceRegistry& registry, size_t bytes)
{
    std::erase_if(m_count->alive, [&](const auto& input) { return !registry.source(input.first); });
    if (int(m_count->alive.size()) + m_count->pending >= kMostAlive) {
        return fmt::format("{} inputs added over the network are there already, the most at once: remove one first",
                           kMostAlive);
    }
    const size_t held = std::accumulate(m_count->alive.begin(), m_count->alive.end(), m_count->pendingBytes,
                                        [](size_t sum, const auto& input) { return sum + input.second; });
    if (held + bytes > m_mostBytes) {
        return fmt::format("the inputs added over the network may hold {} MiB, half of this machine's memory; they may "
                           "hold {} MiB already and this one {} MiB more: remove one first",
                           m_mostBytes / kMebibyte, held / kMebibyte, bytes / kMebibyte);
    }
    return std::nullopt;
}

} // namespace sorvane
