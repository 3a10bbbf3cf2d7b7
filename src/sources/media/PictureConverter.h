#pragma once

#include "sources/FFmpeg.h"
#include "sources/FramePool.h"
#include "sources/MediaDecoder.h"

#include <QSize>

#include <optional>

namespace sorvane {

/// Turns decoded pictures of any format into RGBA, bottom row first, in one pass, and one larger than 4K UHD into a
/// smaller one of the same shape. One thread at a time.
class PictureConverter {
public:
    /// Leaves the times to the caller. Empty for a picture that is too large or of an unknown format.
    std::optional<DecodedVideoFrame> convert(const AVFrame& picture);

private:
    struct Layout {
        int width = 0;
        int height = 0;
        AVPixelFormat format = AV_PIX_FMT_NONE;
        AVColorSpace space = AVCOL_SPC_UNSPECIFIED;
        AVColorRange range = AVCOL_RANGE_UNSPECIFIED;

        bool operator==(const Layout&) const = default;
    };

    static ffmpeg::Scaler makeScaler(Layout layout, QSize converted);

    /// Two spares are enough for pictures that come and go one at a time, and they are the input's largest buffers.
    static constexpr size_t kIdlePictures = 2;

    Layout m_layout;
    QSize m_converted;
    ffmpeg::Scaler m_scaler;
    FramePool m_pool{kIdlePictures};
};

} // namespace sorvane
