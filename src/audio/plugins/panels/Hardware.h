#pragma once

#include "audio/plugins/panels/PanelPainter.h"

/// The knobs, meters and faces that several panels share. Pointer angles are in degrees, clockwise from straight up.
namespace sorvane::panels {

/// How far a knob turns, centred on straight up.
inline constexpr double kKnobSweep = 270;

enum class Metal { Light, Dark };

struct MetalKnobLook {
    QColor rim{20, 20, 22};
    QColor rimOutline{8, 8, 10};
    double pointerWidth = 2.5;
    QColor cap{40, 42, 50};
};

struct LabelledKnob {
    const char* label;
    QPointF centre;
    double angle;
};

void drawBrushedPanel(PanelPainter& painter, const QRectF& area, Metal metal);
void drawMetalKnob(PanelPainter& painter, QPointF centre, double radius, double angle, const MetalKnobLook& look = {});

/// The arc that a knob's pointer travels along, open at the bottom.
void drawKnobTrack(PanelPainter& painter, QPointF centre, double radius, const QPen& pen);

/// An analogue meter, as large as fits into @p area. @p value runs from 0 to 1.
void drawVuFace(PanelPainter& painter, const QRectF& area, const QString& label, double value,
                double needleWidth = 1.6);

} // namespace sorvane::panels
