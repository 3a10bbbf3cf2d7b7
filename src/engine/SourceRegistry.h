#pragma once

#include "sources/ISource.h"

#include <map>
#include <memory>
#include <vector>

namespace sorvane {

/// Every input of the production, ordered by id. No entry is ever empty. GUI thread only.
///
/// An input's *number*, which is what the operator sees, is its position among the listed inputs, from 1.
class SourceRegistry {
public:
    using Entries = std::map<SourceId, std::shared_ptr<ISource>>;

    /// Uses up one id; none is handed out twice.
    SourceId nextId() { return m_nextId++; }

    /// Replaces any input stored under @p id, which need not come from nextId().
    void addSource(SourceId id, std::shared_ptr<ISource> source);

    /// Only erases the entry: the input is not stopped and nobody is told.
    void removeSource(SourceId id) { m_sources.erase(id); }

    std::shared_ptr<ISource> source(SourceId id) const;

    /// Empty also when the input is of another kind.
    template <typename Kind>
    std::shared_ptr<Kind> sourceAs(SourceId id) const
    {
        return std::dynamic_pointer_cast<Kind>(source(id));
    }

    /// In input-number order.
    std::vector<std::shared_ptr<ISource>> listedSources() const;

    /// kNoSource when no input has that number.
    SourceId idForInput(int inputNumber) const;

    /// -1 for an input that is missing or not listed.
    int inputNumber(SourceId id) const;

    size_t size() const { return m_sources.size(); }
    Entries::const_iterator begin() const { return m_sources.begin(); }
    Entries::const_iterator end() const { return m_sources.end(); }

private:
    Entries m_sources;
    SourceId m_nextId = 1;
};

} // namespace sorvane
