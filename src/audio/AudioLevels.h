#pragma once

#include "sources/SourceId.h"

#include <vector>

namespace sorvane {

/// One input's peaks over the last device block, after its gain. Linear, 1.0 is full scale, and not clamped.
struct ChannelLevel {
    SourceId sourceId = kNoSource;
    float peakLeft = 0.0f;
    float peakRight = 0.0f;
};

struct AudioLevels {
    std::vector<ChannelLevel> channels; ///< In the order in which the inputs were added.
    float masterPeakLeft = 0.0f;        ///< The largest input peak, not the peak of the sum.
    float masterPeakRight = 0.0f;
};

} // namespace sorvane
