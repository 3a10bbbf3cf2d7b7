// Only the tests reach this file: nothing in the program uses it yet.
#include "designer/editor/SnapEngine.h"

#include "core/Logger.h"
#include "designer/model/DesignerTemplate.h"

#include <array>
#include <cmath>
#include <limits>

namespace sorvane::designer {
namespace {

// Left edge, centre and right edge, so two boxes are compared in nine pairs per axis.
std::array<double, 3> verticalLines(const QRectF& box)
{
    return {box.left(), box.left() + box.width() / 2, box.left() + box.width()};
}

std::array<double, 3> horizontalLines(const QRectF& box)
{
    return {box.top(), box.top() + box.height() / 2, box.top() + box.height()};
}

} // namespace

// The offsets are measured from "moving" but added to "proposed", so both must describe the same
// step of the drag. The two axes are independent: x may snap to one object and y to another.
// Without a document the point comes back unchanged.
QPointF SnapEngine::snap(QPointF proposed, const QRectF& moving, const DesignerTemplate* document,
                         const QList<int>& excludedIds, QList<SnapGuide>& guides, double threshold)
{
    guides.clear();
    constexpr double kNone = std::numeric_limits<double>::max();
    double bestX = kNone, bestY = kNone;
    if (document) {
        for (const DesignerObject* object : document->visibleObjects()) {
            if (!object || excludedIds.contains(object->id))
                continue;
            const QRectF other = object->transform.rect();
            for (double a : verticalLines(moving)) {
                for (double b : verticalLines(other)) {
                    // Both tests are strict: a gap equal to the threshold does not snap, and of
                    // two equal gaps the first found wins. With a threshold of 5, a left edge at
                    // 98 near one at 100 gives +2.
                    if (std::abs(b - a) < threshold && std::abs(b - a) < std::abs(bestX)) {
                        bestX = b - a;
                        // The line spans both boxes and 4 units beyond: for boxes from 10 to 30
                        // and 50 to 90 it runs from 6 to 94.
                        guides.push_back({QLineF(b, std::min(moving.top(), other.top()) - 4, b,
                                                 std::max(moving.bottom(), other.bottom()) + 4),
                                          false});
                    }
                }
            }
            for (double a : horizontalLines(moving)) {
                for (double b : horizontalLines(other)) {
                    if (std::abs(b - a) < threshold && std::abs(b - a) < std::abs(bestY)) {
                        bestY = b - a;
                        guides.push_back({QLineF(std::min(moving.left(), other.left()) - 4, b,
                                                 std::max(moving.right(), other.right()) + 4, b),
                                          true});
                    }
                }
            }
        }
    }
    QPointF result = proposed;
    if (bestX != kNone) {
        result.rx() += bestX;
        Logger::get()->debug("SnapEngine: snapped X by {}", bestX);
    }
    if (bestY != kNone) {
        result.ry() += bestY;
        Logger::get()->debug("SnapEngine: snapped Y by {}", bestY);
    }
    return result;
}

QPointF SnapEngine::snapToGrid(QPointF point, double step)
{
    // Also keeps the division below from dividing by zero.
    if (step <= 0)
        return point;
    // With a step of 10, 14 becomes 10, 15 becomes 20 and -15 becomes -20.
    return {step * std::round(point.x() / step), step * std::round(point.y() / step)};
}

} // namespace sorvane::designer
