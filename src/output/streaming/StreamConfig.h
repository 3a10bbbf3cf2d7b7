#pragma once

#include "output/EncoderConfig.h"

#include <string>

namespace sorvane {

/// A stream output that is encoded inside the program. It carries no sound.
struct StreamConfig {
    /// Any other value is written as FLV.
    enum class Protocol { Rtmp = 0, MpegTs = 1, Hls = 2, Rtsp = 3, Dash = 4 };

    Protocol protocol = Protocol::Rtmp;
    std::string url; ///< For HLS and DASH, the playlist or manifest file.
    EncoderConfig encoder;
    int reconnectAttempts = 10;
    int reconnectBaseDelayMs = 2000; ///< Doubled for each further attempt, up to 30 s.
};

} // namespace sorvane
