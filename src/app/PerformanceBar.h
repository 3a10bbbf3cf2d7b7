#pragma once

#include <QStatusBar>

class QLabel;

namespace sorvane {

struct RenderStatistics;

/// The status bar: output size, frame rate, render time and GPU memory. GUI thread only.
class PerformanceBar : public QStatusBar {
    Q_OBJECT

public:
    explicit PerformanceBar(QWidget* parent = nullptr);

    void showStatistics(const RenderStatistics& statistics);
    void showOutputSize(QSize size);

private:
    QLabel* addField(const QString& widestText);

    QLabel* m_outputSize;
    QLabel* m_frameRate;
    QLabel* m_renderTime;
    QLabel* m_gpuMemory;
};

} // namespace sorvane
