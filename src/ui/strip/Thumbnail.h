#pragma once

#include "sources/AVFrameBundle.h"

#include <QImage>

namespace sorvane {

inline constexpr QSize kThumbnailBounds{200, 80};

/// An upright, smoothed picture of @p frame that fits kThumbnailBounds; null for a frame without a picture.
/// Its cost does not grow with the size of the frame. Any thread.
QImage makeThumbnail(const AVFrameBundle& frame);

} // namespace sorvane
