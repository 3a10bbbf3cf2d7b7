/*
 * Shows render statistics in four labels of fixed width, each sized once from a sample text and
 * afterwards only given new text.
 */
#include "app/PerformanceBar.h"

#include "studio/RenderLoop.h"
#include "widgets/Controls.h"
#include "widgets/Theme.h"

namespace sorvane {

// The fields are added while the members initialise, so the members' declaration order in the
// class sets their order from left to right.
PerformanceBar::PerformanceBar(QWidget* parent)
    : QStatusBar(parent),
      m_outputSize(addField("0000x0000p60")),
      m_frameRate(addField("00.0 fps")),
      m_renderTime(addField("Rendu 000.0 ms")),
      m_gpuMemory(addField("GPU 0000 Mo"))
{
    setStyleSheet(theme::styleSheet("performance-bar"));
    setSizeGripEnabled(false);
}

void PerformanceBar::showStatistics(const RenderStatistics& statistics)
{
    constexpr size_t kMebibyte = 1024 * 1024;
    showOutputSize(statistics.outputSize);
    m_frameRate->setText(QString("%1 fps").arg(statistics.framesPerSecond, 0, 'f', 1));
    m_renderTime->setText(QString("Rendu %1 ms").arg(statistics.renderTimeMs, 0, 'f', 1));
    m_gpuMemory->setText(QString("GPU %1 Mo").arg(statistics.gpuMemoryBytes / kMebibyte));
}

void PerformanceBar::showOutputSize(QSize size)
{
    // A size of 1920 by 1080 reads "1920x1080p60"; the "60" is literal text.
    m_outputSize->setText(QString("%1x%2p%3").arg(size.width()).arg(size.height()).arg("60"));
}

QLabel* PerformanceBar::addField(const QString& widestText)
{
    constexpr int kPadding = 16;
    QLabel* field = plainLabel();
    field->setAlignment(Qt::AlignCenter);
    // With a fixed width, a changing figure neither moves its neighbours nor lays the window out again.
    field->setFixedSize(field->fontMetrics().size(Qt::TextSingleLine, widestText) + QSize(kPadding, 0));
    // Temporary status messages do not cover a permanent widget. The bar also becomes the label's
    // parent and so deletes it.
    addPermanentWidget(field);
    return field;
}

} // namespace sorvane
