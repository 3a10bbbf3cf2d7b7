#pragma once

#include "app/monitors/Scopes.h"
#include "core/Time.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace sorvane {

/// Shows one of the three scopes of the latest picture it was given. GUI thread only.
class WaveformWidget : public QWidget {
    Q_OBJECT

public:
    explicit WaveformWidget(QWidget* parent = nullptr, TimeSource now = steadyNow);

    void setMode(ScopeMode mode);

    /// Takes RGBA pixels, at most ten pictures a second. A stride of 0 stands for width × 4.
    void analyzeFrame(const uint8_t* pixels, int width, int height, int stride);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replaceImage();
    void redrawScope();

    TimeSource m_now;
    ScopeMode m_mode = ScopeMode::Waveform;
    ScopeGrid m_grid;
    QImage m_image;
    std::optional<TimePoint> m_lastAnalysis;
};

} // namespace sorvane
