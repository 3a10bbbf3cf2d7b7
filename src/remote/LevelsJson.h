#pragma once

#include "audio/AudioLevels.h"
#include "remote/HttpMessage.h"

namespace sorvane {

/// {"channels": [{"peakLeft", "peakRight", "sourceId"}...], "masterPeakLeft", "masterPeakRight"}, the peaks as the
/// floats that the audio engine measured. The HTTP levels route and the WebSocket level event share it.
Json levelsToJson(const AudioLevels& levels);

} // namespace sorvane
