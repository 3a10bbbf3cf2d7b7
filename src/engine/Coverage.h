#pragma once

#include "sources/AVFrameBundle.h"

#include <QRect>
#include <QSize>

namespace sorvane {

/// What a picture's alpha lets the compositor skip: all blending when it is opaque, and the empty surroundings of a
/// lower third or a logo.
struct Coverage {
    QRect content; ///< Every pixel outside it is transparent. Counted from the bottom left.
    bool opaque = false;

    static Coverage solid(QSize size) { return {QRect(QPoint(), size), true}; }

    bool operator==(const Coverage&) const = default;
};

/// Costs a fraction of the blending that it saves, and nothing when the frame brings its content rectangle.
Coverage measureCoverage(const AVFrameBundle& frame);

} // namespace sorvane
