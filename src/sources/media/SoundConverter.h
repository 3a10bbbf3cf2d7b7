#pragma once

#include "sources/FFmpeg.h"
#include "sources/MediaDecoder.h"

#include <vector>

namespace sorvane {

/// Turns decoded sound of any rate and layout into 48 kHz stereo. One thread at a time.
/// The samples of a result last until the next call, and may be none.
class SoundConverter {
public:
    DecodedAudioFrame convert(const AVFrame& sound, int64_t ptsUs);

    /// Hands out what the resampler still holds, and starts afresh.
    DecodedAudioFrame finish();

private:
    struct Layout {
        int rate = 0;
        int channels = 0;
        int format = AV_SAMPLE_FMT_NONE;

        bool operator==(const Layout&) const = default;
    };

    DecodedAudioFrame resample(const uint8_t** planes, int count, int64_t ptsUs);

    Layout m_layout;
    ffmpeg::Resampler m_resampler;
    std::vector<float> m_samples;
    int64_t m_inputEndUs = 0;
};

} // namespace sorvane
