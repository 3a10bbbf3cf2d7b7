// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

namespace sorvane::designer {

class DesignerTemplate;

/// A line that shows what a moved box lines up with.
struct SnapGuide {
    QLineF line;
    bool horizontal = false; ///< False: a vertical line at a snapped x.
};

/// Lines a moving box up with the edges and centres of the other visible objects, and points up with a grid.
/// Pure functions; any thread.
class SnapEngine {
public:
    static QPointF snap(QPointF proposed, const QRectF& moving, const DesignerTemplate* document,
                        const QList<int>& excludedIds, QList<SnapGuide>& guides, double threshold);

    /// Halves go away from zero; a step of 0 or less leaves the point alone.
    static QPointF snapToGrid(QPointF point, double step);
};

} // namespace sorvane::designer
