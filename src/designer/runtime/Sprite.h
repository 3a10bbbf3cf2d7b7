#pragma once

#include "designer/model/DesignerObject.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <vector>

namespace sorvane::designer {

/// One drawing of a finished object image. Equal sprites leave equal pixels.
struct Sprite {
    QImage image;
    QTransform transform;
    double opacity = 1;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;

    QRectF bounds() const { return transform.mapRect(QRectF(image.rect())); }

    /// On top of the painter's own transform. Leaves the painter as it was.
    void draw(QPainter& painter) const;

    /// Images are compared by identity, not pixel by pixel.
    bool operator==(const Sprite& other) const;
};

/// How @p image shows @p object in a @p box at the origin: as one sprite, flipped or not, or as the three faces of
/// a cube.
std::vector<Sprite> spritesInBox(const QImage& image, QSize box, const DesignerObject& object, double opacity);

} // namespace sorvane::designer
