#include "app/PerformanceBar.h"

#include "app/RenderLoop.h"
#include "widgets/Controls.h"
#include "widgets/Theme.h"

namespace sorvane {

PerformanceBar::PerformanceBar(QWidget* parent)
    : QStatusBar(parent),
      m_outputSize(addField("Sortie 0000×0000")),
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
    const QSize size = statistics.outputSize;
    m_outputSize->setText(QString("Sortie %1×%2").arg(size.width()).arg(size.height()));
    m_frameRate->setText(QString("%1 fps").arg(statistics.framesPerSecond, 0, 'f', 1));
    m_renderTime->setText(QString("Rendu %1 ms").arg(statistics.renderTimeMs, 0, 'f', 1));
    m_gpuMemory->setText(QString("GPU %1 Mo").arg(statistics.gpuMemoryBytes / kMebibyte));
}

QLabel* PerformanceBar::addField(const QString& widestText)
{
    constexpr int kPadding = 16;
    QLabel* field = plainLabel();
    field->setAlignment(Qt::AlignCenter);
    // With a fixed width, a changing figure neither moves its neighbours nor lays the window out again.
    field->setFixedSize(field->fontMetrics().size(Qt::TextSingleLine, widestText) + QSize(kPadding, 0));
    addPermanentWidget(field);
    return field;
}

} // namespace sorvane
