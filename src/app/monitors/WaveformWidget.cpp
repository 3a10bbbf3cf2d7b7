/*
 * Reduces incoming pictures to a grid, renders the chosen scope from it into an image and paints
 * that image. Because the grid is kept, a new mode or widget size can be redrawn at once without
 * waiting for another picture.
 */
#include "app/monitors/WaveformWidget.h"

#include <QPainter>

#include <chrono>
#include <utility>

namespace sorvane {
namespace {

constexpr std::chrono::milliseconds kAnalysisInterval{100};

} // namespace

WaveformWidget::WaveformWidget(QWidget* parent, TimeSource now) : QWidget(parent), m_now(std::move(now))
{
    setMinimumSize(260, 180);
    setAttribute(Qt::WA_OpaquePaintEvent);
    replaceImage();
}

void WaveformWidget::setMode(ScopeMode mode)
{
    // The exchange returns the old mode, so choosing the current one again costs no redraw.
    if (std::exchange(m_mode, mode) != mode)
        redrawScope();
}

void WaveformWidget::analyzeFrame(const uint8_t* pixels, int width, int height, int stride)
{
    // Pictures that come too early are dropped, not queued: of pictures 40 ms apart, about every
    // third is analysed.
    if (!pixels || width <= 0 || height <= 0 || (m_lastAnalysis && m_now() - *m_lastAnalysis < kAnalysisInterval))
        return;
    m_grid.reduce(pixels, width, height, stride != 0 ? stride : width * 4);
    redrawScope();
    // Read again after the work, so that the interval is a pause between analyses however long one
    // takes.
    m_lastAnalysis = m_now();
}

void WaveformWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(rect(), kScopeBackground);
    else
        painter.drawImage(rect(), m_image);
}

void WaveformWidget::resizeEvent(QResizeEvent*)
{
    replaceImage();
    // Before the first analysis there is no picture to draw, and the image stays black.
    if (m_lastAnalysis)
        redrawScope();
}

void WaveformWidget::replaceImage()
{
    // Without alpha: a trace brighter than its alpha would overflow in a premultiplied image and come out dark.
    m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(Qt::black);
}

void WaveformWidget::redrawScope()
{
    renderScope(m_mode, m_grid, m_image);
    update();
}

} // namespace sorvane
