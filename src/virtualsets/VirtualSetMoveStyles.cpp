/*
 * Draws one step of a picture transition, changing the starting view in place. blendViews picks
 * the drawing by style, and only Turn goes through drawTurnedPlane, once for each view. A style
 * without a case here leaves the view as it was.
 */
#include "virtualsets/VirtualSetMoveStyles.h"

#include "virtualsets/VirtualSetGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace sorvane::vset {

bool isPictureTransition(int style)
{
    return style >= int(MoveStyle::Dissolve) && style <= int(MoveStyle::DipToBlack);
}

void blendViews(QImage& start, const QImage& target, int style, float progress)
{
    if (start.size() != target.size() || start.format() != target.format())
        return;
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const int width = start.width();
    QPainter painter(&start);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (MoveStyle(style)) {
    case MoveStyle::Dissolve:
        painter.setOpacity(t);
        painter.drawImage(0, 0, target);
        break;
    case MoveStyle::Wipe:
        painter.setClipRect(QRect(0, 0, int(float(width) * t), start.height()));
        painter.drawImage(0, 0, target);
        break;
    case MoveStyle::Turn: {
        // The copy comes first because the fill wipes start, and the painter ends before others
        // open on the same image. At t = 0.5 the views stand at -45 and 45 degrees, pushed back by
        // the full 0.8.
        const QImage before = start.copy();
        const double pushBack = 0.8 * std::sin(M_PI * t);
        painter.end();
        start.fill(Qt::black);
        drawTurnedPlane(start, before, -90.0 * t, pushBack);
        drawTurnedPlane(start, target, 90.0 - 90.0 * t, pushBack);
        break;
    }
    case MoveStyle::DipToBlack:
        if (t < 0.5f) {
            painter.fillRect(start.rect(), QColor(0, 0, 0, int(2 * t * 255)));
        } else {
            painter.fillRect(start.rect(), Qt::black);
            painter.setOpacity((t - 0.5f) * 2);
            painter.drawImage(0, 0, target);
        }
        break;
    case MoveStyle::CameraMove:
        break;
    }
}

void drawTurnedPlane(QImage& canvas, const QImage& picture, double degrees, double pushBack)
{
    const QSizeF size = canvas.size();
    const std::optional<QPolygonF> quad = projectTurnedPlane(size, degrees, pushBack);
    QTransform transform;
    // A polygon made from a rectangle repeats its first corner as a fifth point, while quadToQuad
    // takes exactly four.
    if (!quad || !QTransform::quadToQuad(QPolygonF(QRectF(QPointF(), size)).mid(0, 4), *quad, transform))
        return;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    painter.drawImage(QRectF(QPointF(), size), picture);
}

} // namespace sorvane::vset
