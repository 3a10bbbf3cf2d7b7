#pragma once

#include <thread>

namespace sorvane {

/// While one lives on a thread, the frames asked for there are the render tick's. An input whose picture follows the
/// moments at which it is asked, as a moving virtual set does, takes its pace from these requests alone; a thumbnail,
/// a preview or a remote asking in between is handed the newest frame. Any thread may ask whether the tick asks; one
/// thread ticks.
class RenderTick {
public:
    RenderTick();
    ~RenderTick();
    RenderTick(const RenderTick&) = delete;
    RenderTick& operator=(const RenderTick&) = delete;

    /// Whether a frame asked for now, on the calling thread, is asked for by the tick.
    static bool isAsking();

private:
    const std::thread::id m_outer;
};

} // namespace sorvane
