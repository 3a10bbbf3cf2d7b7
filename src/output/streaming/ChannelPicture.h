#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sorvane {

/// Turns program frames into the raw picture that a channel's ffmpeg reads: of the channel's size, top row first.
/// One thread at a time.
class ChannelPicture {
public:
    explicit ChannelPicture(QSize size);

    /// Valid until the next call. An unchanged picture is not converted again.
    std::span<const std::byte> convert(const AVFrameBundle& frame);

private:
    QSize m_size;
    std::vector<uint32_t> m_pixels;
    std::vector<int> m_columns;
    PictureIdentity m_source; ///< What m_pixels shows.
};

} // namespace sorvane
