#pragma once

#include "sources/AVFrameBundle.h"

#include <atomic>

namespace sorvane {

/// Would offer the program picture to other applications as a camera. Linux has no such device without a kernel
/// module, so every start is refused. GUI thread only.
class VirtualCamera {
public:
    bool start(int width, int height, int fps);
    void stop() { m_running = false; }
    bool isRunning() const { return m_running; }
    void pushFrame(const FramePtr&) {}

private:
    std::atomic<bool> m_running = false;
};

} // namespace sorvane
