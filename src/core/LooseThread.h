#pragma once

#include <chrono>

namespace sorvane {

/// Held for its whole life by a thread that its owner may let go of rather than join, because what it waits for may
/// never come (a file that never opens, a read from a mount that hangs). The process must not destroy its statics
/// under such a thread: main() waits for them all, and ends without destroying anything when one is still held.
/// Any thread may hold one.
class LooseThread {
public:
    LooseThread();
    ~LooseThread();
    LooseThread(const LooseThread&) = delete;
    LooseThread& operator=(const LooseThread&) = delete;

    /// Waits at most @p patience for every loose thread to end. False when one still runs.
    static bool waitForAll(std::chrono::milliseconds patience);
};

} // namespace sorvane
