/*
 * Stores inputs by id and works out their numbers by counting the listed ones in id order. Numbers
 * are not stored, so removing a listed input moves the later ones down.
 */
#include "engine/SourceRegistry.h"

namespace sorvane {

void SourceRegistry::addSource(SourceId id, std::shared_ptr<ISource> source)
{
    // Null is refused because the loops below call each source unchecked.
    if (source)
        m_sources.insert_or_assign(id, std::move(source));
}

std::shared_ptr<ISource> SourceRegistry::source(SourceId id) const
{
    const auto entry = m_sources.find(id);
    return entry == m_sources.end() ? nullptr : entry->second;
}

std::vector<std::shared_ptr<ISource>> SourceRegistry::listedSources() const
{
    std::vector<std::shared_ptr<ISource>> listed;
    for (const auto& [id, source] : m_sources) {
        if (source->isListed())
            listed.push_back(source);
    }
    return listed;
}

SourceId SourceRegistry::idForInput(int inputNumber) const
{
    int number = 0;
    for (const auto& [id, source] : m_sources) {
        // Unlisted inputs do not advance the count: with ids 1, 4, 7 and 4 unlisted, number 2 is
        // id 7.
        if (source->isListed() && ++number == inputNumber)
            return id;
    }
    return kNoSource;
}

int SourceRegistry::inputNumber(SourceId id) const
{
    int number = 0;
    for (const auto& [candidate, source] : m_sources) {
        if (!source->isListed())
            continue;
        ++number;
        if (candidate == id)
            return number;
    }
    return -1;
}

} // namespace sorvane
