/*
 * Paints the current colour as the button's face and opens a colour prompt on a click. A colour
 * picked there is stored and announced with colorPicked(), while setColor() alone only stores and
 * repaints.
 */
#include "widgets/ColorButton.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QPointer>

namespace sorvane {

ColorButton::ColorButton(const QColor& color, QString promptTitle, prompt::Alpha alpha, QWidget* parent)
    : QPushButton(parent), m_color(color), m_promptTitle(std::move(promptTitle)), m_alpha(alpha)
{
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ColorButton::pick);
}

void ColorButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorButton::pick()
{
    // The event loop runs while the prompt is open, and may rebuild the page that this button is on.
    const QPointer alive(this);
    const std::optional<QColor> picked = prompt::color(window(), m_promptTitle, m_color, m_alpha);
    if (!alive || !picked)
        return;
    // Stored before the signal, so that a slot calling color() reads the new value.
    setColor(*picked);
    emit colorPicked(*picked);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() || underMouse() ? theme::kAccent : theme::kBorder);

    // Half a pixel inwards, so that the one-pixel outline falls on whole pixels.
    const QRectF swatch = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The checkerboard goes first, to show through a translucent colour.
    for (const QBrush& brush : {theme::checkerboard(), QBrush(m_color)}) {
        painter.setBrush(brush);
        painter.drawRoundedRect(swatch, 3, 3);
    }

    // Opaque yellow has a grey value of 215 and gets black text; at an alpha of 100 it gets white.
    const bool isLight = m_color.alpha() > 127 && qGray(m_color.rgb()) > 140;
    painter.setPen(isLight ? Qt::black : Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace sorvane
