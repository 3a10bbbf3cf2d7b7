#pragma once

#include "core/Time.h"

#include <QTimer>
#include <QWidget>

namespace sorvane {

/// A vertical level bar, linear in amplitude, with a peak marker that holds for two seconds and then falls.
/// GUI thread only.
class VuMeterWidget : public QWidget {
    Q_OBJECT

public:
    explicit VuMeterWidget(QWidget* parent = nullptr, TimeSource clock = steadyNow);

    /// Kept between 0 and 1; NaN counts as 0.
    void setLevel(float level);
    float level() const { return m_level; }
    float peak() const { return m_peak; }

    /// The decibel scale to the right of the bar, shown unless switched off.
    void setShowScale(bool show);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void lowerPeak();
    int heightOf(float level) const { return int(float(height()) * level); }
    void paintScale(QPainter& painter, int left) const;

    TimeSource m_clock;
    float m_level = 0.0f;
    float m_peak = 0.0f;
    TimePoint m_peakHoldUntil;
    bool m_showScale = true;
    QTimer m_fallTimer{this};
};

} // namespace sorvane
