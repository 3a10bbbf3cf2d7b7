#include "designer/runtime/paint/Text3D.h"

#include "core/Painting.h"
#include "designer/runtime/paint/PaintStyle.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace sorvane::designer {
namespace {

/// Each layer costs a fill, and a file may ask for two billion.
constexpr int kMostLayers = 2000;

/// Turns about the origin. A shear stands in for perspective.
QTransform tilt(const Text3DObject& object)
{
    constexpr double kPerspective = 0.4;
    const double aboutX = qDegreesToRadians(object.rotX);
    const double aboutY = qDegreesToRadians(object.rotY);
    return QTransform()
        .rotate(object.rotZ)
        .scale(std::cos(aboutY), std::cos(aboutX))
        .shear(0, kPerspective * std::sin(aboutX))
        .shear(kPerspective * std::sin(aboutY), 0);
}

void paintExtrusion(QPainter& painter, const QPainterPath& face, const Text3DObject& object)
{
    constexpr double kDarkestShade = 0.3;
    const double light = qDegreesToRadians(double(object.lightAngle));
    const QPointF step(-std::cos(light), -std::sin(light));
    const QColor& side = object.sideColor;

    for (int layer = std::min(object.depth, kMostLayers); layer >= 1; --layer) {
        const double shade = std::lerp(1.0, kDarkestShade, double(layer) / object.depth);
        const auto shaded = [shade](int channel) { return qRound(channel * shade); };
        painter.fillPath(face.translated(step * layer),
                         QColor(shaded(side.red()), shaded(side.green()), shaded(side.blue()), side.alpha()));
    }
}

} // namespace

QImage renderText3D(const Text3DObject& object, int width, int height)
{
    QImage image = makeCanvas({width, height});
    if (object.text.isEmpty() || image.isNull())
        return image;

    QPainterPath face;
    face.addText(0, 0, fontFor(object.style, FontLines::Without), object.text);
    // The font's own tight bounds shift by a fraction of a pixel with what else has been drawn in that family.
    face.translate(-face.boundingRect().center());

    QPainter painter(&image);
    painter.setRenderHints(kRenderHints);
    painter.setTransform(tilt(object) * QTransform::fromTranslate(width / 2.0, height / 2.0));
    paintExtrusion(painter, face, object);
    painter.fillPath(face, object.faceColor);
    if (hasBorder(object.style)) {
        QPen outline = borderPen(object.style);
        outline.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(face, outline);
    }
    painter.end();
    return image;
}

} // namespace sorvane::designer
