/*
 * Draws a level bar with a peak marker that lingers and then sinks. setLevel stores the level,
 * lifts the peak and starts the timer; lowerPeak runs on that timer until the peak is back at 0
 * and then stops it, so a silent meter costs no ticks. paintEvent only reads this state.
 */
#include "audio/mixer/VuMeterWidget.h"

#include "core/Decibels.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace sorvane {
namespace {

constexpr std::chrono::milliseconds kPeakHold{2000};
constexpr std::chrono::milliseconds kFallInterval{50};
// At one step per 50 ms, a peak of 0.5 is gone after 13 steps, or 650 ms, once its hold is over.
constexpr float kFallStep = 0.04f;
constexpr float kClipLevel = 0.97f;

constexpr int kBarWidth = 14;
constexpr int kScaleWidth = 12;
constexpr int kMinimumHeight = 120;
constexpr int kScaleMarksDb[] = {0, 3, 6, 10, 20, 40, 60};

} // namespace

VuMeterWidget::VuMeterWidget(QWidget* parent, TimeSource clock) : QWidget(parent), m_clock(std::move(clock))
{
    setMinimumSize(kBarWidth, kMinimumHeight);
    setMaximumWidth(2 * kBarWidth);
    m_fallTimer.setInterval(kFallInterval);
    connect(&m_fallTimer, &QTimer::timeout, this, &VuMeterWidget::lowerPeak);
}

void VuMeterWidget::setLevel(float level)
{
    // The comparison is false for NaN, which therefore ends up as 0 along with negative levels.
    level = level > 0.0f ? std::min(level, 1.0f) : 0.0f;
    // Must be taken before m_peak changes below, or it would never be true.
    const bool raisesPeak = level > m_peak;
    // A level equal to the peak renews the hold, so a steady tone keeps its marker up.
    if (level > 0.0f && level >= m_peak) {
        m_peak = level;
        m_peakHoldUntil = m_clock() + kPeakHold;
        if (!m_fallTimer.isActive())
            m_fallTimer.start();
    }
    if (level != m_level || raisesPeak)
        update();
    m_level = level;
}

void VuMeterWidget::setShowScale(bool show)
{
    m_showScale = show;
    // The scale is part of sizeHint, 26 pixels wide against 14, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize VuMeterWidget::sizeHint() const
{
    return {m_showScale ? kBarWidth + kScaleWidth : kBarWidth, kMinimumHeight};
}

void VuMeterWidget::lowerPeak()
{
    if (m_clock() <= m_peakHoldUntil)
        return;
    m_peak = std::max(m_peak - kFallStep, 0.0f);
    if (m_peak == 0.0f)
        m_fallTimer.stop();
    update();
}

void VuMeterWidget::paintEvent(QPaintEvent*)
{
    const int barWidth = m_showScale ? width() - kScaleWidth : width();
    QPainter painter(this);
    painter.fillRect(0, 0, barWidth, height(), QColor(14, 18, 28));
    if (m_showScale)
        paintScale(painter, barWidth);

    // The gradient spans the full height, not just the filled part, so a given height has the same
    // colour at every level.
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setStops({{0, {40, 220, 80}}, {0.55, {200, 230, 60}}, {0.8, {255, 165, 40}}, {1, {255, 50, 50}}});
    painter.fillRect(0, height() - heightOf(m_level), barWidth, heightOf(m_level), gradient);

    // A peak of less than one pixel draws no marker: at a height of 120, 0.008 gives 0.96, cut to
    // 0.
    if (const int peakHeight = heightOf(m_peak); peakHeight > 0) {
        painter.fillRect(0, height() - peakHeight - 1, barWidth, 2,
                         m_peak > kClipLevel ? QColor(255, 80, 80) : QColor(245, 240, 230));
    }
    if (m_level >= kClipLevel)
        painter.fillRect(0, 0, barWidth, 4, QColor(255, 30, 30));
}

void VuMeterWidget::paintScale(QPainter& painter, int left) const
{
    constexpr int kDigitHeight = 7;
    QFont digits = font();
    digits.setPixelSize(kDigitHeight);
    painter.setFont(digits);
    painter.setPen(QColor(120, 130, 150, 160));

    int firstFreeRow = 0;
    for (const int db : kScaleMarksDb) {
        const int y = height() - heightOf(dbToGain(float(-db)));
        painter.drawLine(left + 1, y, left + 4, y);

        // The lowest marks fall on nearly the same row, where their numbers would print over each other.
        const int top = std::min(std::max(y + 2, 6), height() - 2) - 6;
        if (top < firstFreeRow)
            continue;
        painter.drawText(QRect(left + 5, top, 12, kDigitHeight + 1), Qt::AlignLeft, QString::number(db));
        firstFreeRow = top + kDigitHeight;
    }
}

} // namespace sorvane
