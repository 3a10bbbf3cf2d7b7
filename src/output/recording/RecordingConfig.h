#pragma once

#include "output/EncoderConfig.h"

#include <string>

namespace sorvane {

struct RecordingConfig {
    std::string outputPath;        ///< Its folder must exist. With parts, the pattern of their names.
    std::string container = "mkv"; ///< "mp4", "mov", "flv" or "ts"; anything else is Matroska.
    EncoderConfig encoder;
    bool segmentEnabled = false;
    int segmentMinutes = 0; ///< 0 or less: no time limit.
    int segmentSizeMb = 0;  ///< In MiB. 0 or less: no size limit.
    bool isoEnabled = false;
    std::string isoDirectory; ///< Of the per-input files. Empty: the working folder.
    bool recordAudio = true;
};

/// A sound track to reserve in a recording: a container takes no new track once its header is written.
struct AudioTrackConfig {
    int key = 0;
    int channels = 2;
    int sampleRate = 48000;
};

} // namespace sorvane
