/*
 * Keeps a level for an analogue meter and repaints the dial through the panel drawing code when it
 * changes visibly.
 */
#include "audio/plugins/panels/VuMeterDial.h"

#include "audio/plugins/panels/Hardware.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

void VuMeterDial::setLevel(double level)
{
    constexpr double kSmallestVisibleChange = 1e-4;
    level = std::clamp(level, 0.0, 1.0);
    // Compared with the last stored level, so small steps add up: from 0.5, 0.50005 is dropped but
    // 0.50012 is stored.
    if (std::abs(level - m_level) < kSmallestVisibleChange)
        return;
    m_level = level;
    update();
}

void VuMeterDial::paintEvent(QPaintEvent*)
{
    constexpr double kNeedleWidth = 1.8;
    QRectF face = rect().adjusted(4, 4, -4, -4);
    face.moveCenter(rect().center());
    panels::PanelPainter painter(this);
    panels::drawVuFace(painter, face, m_label, m_level, kNeedleWidth);
}

} // namespace sorvane
