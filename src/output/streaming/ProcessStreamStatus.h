#pragma once

#include <cstdint>
#include <string>

namespace sorvane {

/// Live means that ffmpeg has taken a whole frame. A channel never reports Reconnecting: it is replaced by a new one.
enum class ProcessStreamState { Idle = 0, Connecting = 1, Live = 2, Reconnecting = 3, Error = 4 };

struct ProcessStreamStatus {
    ProcessStreamState state = ProcessStreamState::Idle;
    int fps = 0;
    int bitrateKbps = 0; ///< As ffmpeg last reported it.
    int droppedFrames = 0;
    int duplicatedFrames = 0;
    int64_t bytesWritten = 0; ///< Of raw pictures, to ffmpeg.
    int64_t uptimeMs = 0;
    int audioBufferPercent = 0;
    int queuedFrames = 0;
    std::string lastError; ///< Free of secrets.
};

} // namespace sorvane
