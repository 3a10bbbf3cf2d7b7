#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace sorvane {

/// A bounded queue and the thread that works it off. Pushing never waits for the worker: a full queue drops what has
/// waited longest. One thread starts and stops it; any thread may push.
template <typename Item>
class WorkQueue {
public:
    /// Runs on the worker. Returning false ends the worker, and nothing more is accepted.
    using Handler = std::function<bool(Item&)>;

    /// @p capacity is in the unit of push()'s cost: items, unless the caller counts bytes. A queue that counts bytes
    /// may hold at most @p maxItems as well.
    explicit WorkQueue(size_t capacity, size_t maxItems = SIZE_MAX) : m_capacity(capacity), m_maxItems(maxItems) {}
    ~WorkQueue() { abort(); }

    void start(Handler handler)
    {
        abort();
        const std::scoped_lock lock(m_mutex);
        m_open = true;
        m_worker = std::thread([this, handler = std::move(handler)] { workerThreadFunc(handler); });
    }

    /// Returns how many items were dropped to make room. Among items of unequal cost, the costliest go first.
    int push(Item item, size_t cost = 1)
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_open)
            return 0;
        int dropped = 0;
        for (; !m_entries.empty() && (m_load + cost > m_capacity || m_entries.size() >= m_maxItems); ++dropped) {
            const auto victim = std::ranges::max_element(m_entries, {}, &Entry::cost);
            m_load -= victim->cost;
            m_entries.erase(victim);
        }
        m_entries.push_back({std::move(item), cost});
        m_load += cost;
        m_changed.notify_one();
        return dropped;
    }

    size_t size() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_entries.size();
    }

    /// Waits until every queued item is handled.
    void finish() { stop(Backlog::Keep); }

    /// Discards what is queued and waits only for the item in hand.
    void abort() { stop(Backlog::Discard); }

private:
    enum class Backlog { Keep, Discard };

    struct Entry {
        Item item;
        size_t cost;
    };

    void workerThreadFunc(const Handler& handler)
    {
        while (std::optional<Item> item = take()) {
            if (!handler(*item))
                close(Backlog::Discard);
        }
    }

    std::optional<Item> take()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_open || !m_entries.empty(); });
        std::optional<Item> item;
        if (!m_entries.empty()) {
            item = std::move(m_entries.front().item);
            m_load -= m_entries.front().cost;
            m_entries.pop_front();
        }
        return item;
    }

    void close(Backlog backlog)
    {
        const std::scoped_lock lock(m_mutex);
        m_open = false;
        if (backlog == Backlog::Discard) {
            m_entries.clear();
            m_load = 0;
        }
        m_changed.notify_one();
    }

    void stop(Backlog backlog)
    {
        close(backlog);
        if (m_worker.joinable())
            m_worker.join();
    }

    const size_t m_capacity;
    const size_t m_maxItems;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    size_t m_load = 0;
    bool m_open = false;
    std::thread m_worker;
};

} // namespace sorvane
