#pragma once

#include "sources/AVFrameBundle.h"

#include <QByteArray>

namespace sorvane {

/// An upright JPEG of the frame, fitted into 160 × 90 with its aspect kept, as Base64; empty for a frame without a
/// picture. It reads only the pixels that it keeps, so it costs the same for any frame size. Any thread.
QByteArray thumbnailBase64(const AVFrameBundle& frame);

} // namespace sorvane
