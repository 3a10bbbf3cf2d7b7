/*
 * Works out the track, lever and label rectangles from the widget's size and state at each paint,
 * so no layout is stored. A click goes through setChecked, which changes the state, repaints and
 * signals.
 */
#include "audio/plugins/panels/ToggleSwitch.h"

#include "audio/plugins/panels/PanelPainter.h"

#include <QMouseEvent>

namespace sorvane {
namespace {

using namespace panels;

struct Geometry {
    QRectF track;
    QRectF activeHalf;
    QRectF lever;
    QRectF onText;
    QRectF offText;
};

// On is at the top. With h = 90 the track runs from 12 to 78, and the lever from 10 to 32 when on
// or 58 to 80 when off, so it stands 2 pixels past the track's end.
Geometry verticalGeometry(double w, double h, bool on)
{
    const QRectF track(w / 2 - 12, 12, 24, h - 24);
    return {
        .track = track,
        .activeHalf = {track.x(), on ? track.top() : track.center().y(), track.width(), track.height() / 2},
        .lever = {track.x() - 2, on ? track.top() - 2 : track.bottom() - 20, 28, 22},
        .onText = {0, 0, w, 12},
        .offText = {0, h - 12, w, 12},
    };
}

// On is at the right. With h = 36 the track runs from 10 to 26 down the widget and the lever from
// 6 to 30.
Geometry horizontalGeometry(double w, double h, bool on)
{
    const QRectF track(12, h / 2 - 8, w - 24, 16);
    return {
        .track = track,
        .activeHalf = {on ? track.center().x() : track.left(), track.y(), track.width() / 2, track.height()},
        .lever = {on ? track.right() - 20 : track.left() - 2, track.y() - 4, 22, 24},
        .onText = {w - 14, h / 2 - 7, 14, 14},
        .offText = {0, h / 2 - 7, 14, 14},
    };
}

} // namespace

ToggleSwitch::ToggleSwitch(const QString& onText, const QString& offText, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_onText(onText), m_offText(offText), m_orientation(orientation)
{
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::setChecked(bool on)
{
    // An unchanged state is silent, so two switches that set each other come to rest.
    if (on == m_checked)
        return;
    m_checked = on;
    update();
    emit toggled(on);
}

void ToggleSwitch::setOnColor(const QColor& color)
{
    m_onColor = color;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return m_orientation == Qt::Vertical ? QSize(60, 90) : QSize(90, 36);
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setChecked(!m_checked);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const Geometry shape = m_orientation == Qt::Vertical ? verticalGeometry(width(), height(), m_checked)
                                                         : horizontalGeometry(width(), height(), m_checked);
    // Gradient points are painter coordinates, so they are taken from the lever's present place.
    QLinearGradient steel(shape.lever.topLeft(), shape.lever.bottomRight());
    steel.setStops({{0, {245, 245, 250}}, {1, {160, 165, 180}}});

    PanelPainter painter(this);
    painter.box(shape.track, 4, QColor(35, 35, 42), QColor(10, 10, 14));
    painter.box(shape.activeHalf, 3, m_checked ? m_onColor : QColor(60, 60, 70));
    painter.box(shape.lever, 3, steel, QColor(40, 40, 50));
    // The lettering comes last because the lever reaches a few pixels into the label area at its
    // end.
    painter.centred(shape.onText, m_onText, kLabel);
    painter.centred(shape.offText, m_offText, kLabel);
}

} // namespace sorvane
