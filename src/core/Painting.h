#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace sorvane {

/// The most pixels that a size read from a file, a feed or a peer may ask for: an 8K picture.
inline constexpr double kPixelBudget = 8192.0 * 4320.0;

/// Whether a picture of this size may be allocated. False for anything below one pixel, NaN or infinite.
inline bool fitsPixelBudget(double width, double height)
{
    constexpr double kLongestSide = 32767; // QPainter's limit
    return width >= 1 && height >= 1 && width <= kLongestSide && height <= kLongestSide &&
           width * height <= kPixelBudget;
}

/// A transparent image in the format that QPainter is fastest in, at 96 dpi, so that point sizes give the same
/// picture on every screen.
QImage makeCanvas(QSize size);

/// The family to paint with for a stored family name: the name itself when that font is installed, otherwise a
/// Liberation family of like width. Call from the GUI thread.
QString installedFontFamily(const QString& family);

} // namespace sorvane
