#pragma once

#include "sources/QueueBudgets.h"

#include <cstddef>
#include <deque>

namespace sorvane {

/// A first-in first-out queue of entries that weigh bytes (`Entry::bytes()`), which keeps their sum as they come and
/// go, to be held to a QueueBudget. An entry cannot be changed in place, so the sum stays true. Not locked.
template <typename Entry>
class PictureQueue {
public:
    using const_iterator = typename std::deque<Entry>::const_iterator;

    void push_back(Entry entry)
    {
        m_bytes += entry.bytes();
        m_entries.push_back(std::move(entry));
    }

    void pop_front()
    {
        m_bytes -= m_entries.front().bytes();
        m_entries.pop_front();
    }

    void clear()
    {
        m_entries.clear();
        m_bytes = 0;
    }

    const Entry& front() const { return m_entries.front(); }
    const Entry& back() const { return m_entries.back(); }
    const Entry& operator[](size_t index) const { return m_entries[index]; }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    size_t bytes() const { return m_bytes; }

    /// Whether one more entry may come, for a queue whose filler waits.
    bool hasRoom(size_t entries, size_t bytes) const { return (entries == 0 || size() < entries) && m_bytes < bytes; }
    bool hasRoom(const QueueBudget& budget) const { return hasRoom(budget.entries, budget.bytes); }

    /// Whether it holds more than it may, for a queue that lets its oldest go.
    bool exceeds(const QueueBudget& budget) const
    {
        return (budget.entries != 0 && size() > budget.entries) || m_bytes > budget.bytes;
    }

private:
    std::deque<Entry> m_entries;
    size_t m_bytes = 0;
};

} // namespace sorvane
