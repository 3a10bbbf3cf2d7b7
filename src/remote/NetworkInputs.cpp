#include "remote/NetworkInputs.h"

#include "engine/SourceRegistry.h"

#include <fmt/format.h>

namespace sorvane {

NetworkInputs::Addition::~Addition()
{
    --m_count->pending;
    if (m_added != kNoSource)
        m_count->alive.insert(m_added);
}

bool NetworkInputs::mayAdd(const SourceRegistry& registry)
{
    std::erase_if(m_count->alive, [&](SourceId id) { return !registry.source(id); });
    return int(m_count->alive.size()) + m_count->pending < kMostAlive;
}

std::string NetworkInputs::refusal()
{
    return fmt::format("{} inputs added over the network are there already, the most at once: remove one first",
                       kMostAlive);
}

} // namespace sorvane
