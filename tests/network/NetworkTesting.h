#pragma once

#include "sources/FrameImage.h"
#include "support/CallGuest.h"
#include "support/Matchers.h"

namespace sorvane::test {

/// What the frame shows at a point counted from the top left.
inline QColor pixelAt(const AVFrameBundle& frame, QPoint point)
{
    return imageFromFrame(frame).pixelColor(point);
}

} // namespace sorvane::test
