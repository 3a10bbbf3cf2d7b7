#pragma once

#include "engine/LayerTransform.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <optional>

namespace sorvane {

/// What the crops leave of a picture, in fractions of it from the top left. Never less than a sliver of 1 %.
QRectF croppedArea(const LayerTransform& transform);

/// Where a transform puts a picture on a canvas: stretched over it, cropped in place, scaled, turned clockwise about
/// its centre and moved. Everything here counts from the bottom left, as textures do.
class LayerGeometry {
public:
    LayerGeometry(const LayerTransform& transform, QSize canvas);

    /// The part of the picture that is drawn, in fractions of it.
    const QRectF& keptArea() const { return m_kept; }

    /// From fractions of the picture to pixels of the canvas.
    const QTransform& toCanvas() const { return m_toCanvas; }

    /// The pixels of the canvas that @p area of the picture, in fractions of it, can touch.
    QRect bounds(const QRectF& area) const;

    /// Pixels of the canvas that are certain to be drawn on; none for a turned picture.
    QRect interior() const;

    /// The shift from picture to canvas, when each pixel of a picture of this size lands exactly on one of the canvas.
    std::optional<QPoint> pixelOffset(QSize picture) const;

private:
    QRectF onCanvas(const QRectF& area) const;

    QSize m_canvas;
    QRectF m_kept;
    QTransform m_toCanvas;
};

} // namespace sorvane
