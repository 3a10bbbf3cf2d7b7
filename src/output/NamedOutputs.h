#pragma once

#include "core/Time.h"
#include "output/streaming/StreamConfig.h"
#include "output/streaming/StreamOutput.h"
#include "sources/AVFrameBundle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

/// The stream outputs that go by a name, in the order in which they were added. Each connects, reconnects and closes
/// on its own thread, so nothing here waits for a peer; one removed while busy finishes on its own and is dropped on
/// a later call once it has. Unknown names are ignored. GUI thread only.
class NamedOutputs {
public:
    /// A show needs a few; each holds an encoder of its own.
    static constexpr int kMostBusy = 8;
    /// The most kept, busy or not. A new name beyond them forgets the oldest that is idle.
    static constexpr int kMostKept = kMostBusy;

    explicit NamedOutputs(TimeSource now) : m_now(std::move(now)) {}

    /// A name that exists keeps its first configuration. When kMostKept are kept already, the oldest idle one is
    /// forgotten; when none is idle, nothing is added.
    void add(const std::string& name, const StreamConfig& config);
    void remove(const std::string& name);

    /// Begins to connect it. True when it connects or runs afterwards; false for an unknown name, an output that is
    /// still closing, or when kMostBusy are busy already. One that fails to connect simply does not run.
    bool start(const std::string& name);
    void stop(const std::string& name);
    void stopAll();

    /// Outputs that connect, run or are still closing, removed ones included.
    int busy() const;
    bool contains(const std::string& name) const { return find(name) != nullptr; }

    /// Idle for an unknown name.
    StreamOutput::State state(const std::string& name) const;

    /// The names of those that run, in the order in which they were added.
    std::vector<std::string> running() const;
    bool anyRunning() const;

    void pushFrame(const FramePtr& frame, uint64_t frameNumber);

    /// Forgets the removed outputs that have finished.
    void dropFinished();

    /// Waits until every output has closed: for shutting down.
    void waitUntilClosed();

private:
    struct Entry {
        std::string name;
        StreamConfig config;
        std::unique_ptr<StreamOutput> output;

        bool isRunning() const;
        bool isBusy() const;
    };

    const Entry* find(const std::string& name) const;
    Entry* find(const std::string& name);

    TimeSource m_now;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<StreamOutput>> m_closing; ///< Removed while they were busy.
};

} // namespace sorvane
