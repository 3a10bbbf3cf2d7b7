/*
 * Keys the input's newest frame into an image on a timer and paints that image over a
 * checkerboard. A tick looks up the key and the source again and skips the keying when neither
 * picture nor settings have changed. m_shown and m_shownSettings describe what m_keyed holds, so
 * code that redraws the image has to update them. The timer runs only between showEvent() and
 * hideEvent().
 */
#include "ui/properties/ChromaKeyPreviewWidget.h"

#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/effects/SoftwareKeyer.h"

#include <QPainter>

#include <algorithm>
#include <chrono>

namespace sorvane {
namespace {

constexpr std::chrono::milliseconds kRefreshInterval{33};
constexpr float kWideRatio = 16.0f / 9.0f;
constexpr int kSquare = 12;

} // namespace

ChromaKeyPreviewWidget::ChromaKeyPreviewWidget(SourceRegistry* sources, SourceId inputId,
                                               const ChromaKeyManager* chromaKeys, QWidget* parent)
    : QWidget(parent),
      m_sources(sources),
      m_inputId(inputId),
      m_chromaKeys(chromaKeys),
      m_keyed(kArea, QImage::Format_RGBA8888),
      m_checkerboard(buildCheckerboard(kArea.width(), kArea.height()))
{
    setMinimumSize(kArea);
    setStyleSheet("background: #222;");
    m_keyed.fill(Qt::transparent);
    m_timer.setInterval(kRefreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &ChromaKeyPreviewWidget::refresh);
}

void ChromaKeyPreviewWidget::refresh()
{
    const ChromaKeyEffect* effect = m_chromaKeys ? m_chromaKeys->find(m_inputId) : nullptr;
    const auto source = m_sources ? m_sources->source(m_inputId) : nullptr;
    // With no key or no source the last keyed image stays; only a source without a picture clears
    // it.
    if (!effect || !source)
        return update();

    const FramePtr frame = source->acquireFrame();
    if (!frame || !frame->hasPicture()) {
        m_keyed.fill(Qt::transparent);
        // Forgets the picture along with the image, so that the same frame is keyed again if it
        // returns.
        m_shown = {};
        return update();
    }
    const ChromaKeySettings& settings = *effect;
    if (m_shown.matches(*frame) && m_shownSettings == settings)
        return;
    key(*frame, settings, m_keyed);
    m_shown = PictureIdentity(*frame);
    m_shownSettings = settings;
    update();
}

void ChromaKeyPreviewWidget::key(const AVFrameBundle& frame, const ChromaKeySettings& settings, QImage& keyed)
{
    const int areaWidth = keyed.width();
    const int areaHeight = keyed.height();
    const float aspect = float(frame.width) / float(frame.height);
    int width = areaWidth;
    int height = areaHeight;
    // A wider picture gets bars above and below, a narrower one at the sides. In 480 by 270, a 2:1
    // frame becomes 480 by 240 with top 15, and a square one 270 by 270 with left 105. The test is
    // against 16:9, so keyed should have that shape, as kArea does.
    if (aspect > kWideRatio)
        height = int(float(areaWidth) / aspect);
    else
        width = int(aspect * float(areaHeight));
    // An extreme ratio can truncate a side to 0, by which the mapping below would divide.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int left = (areaWidth - width) / 2;
    const int top = (areaHeight - height) / 2;

    keyed.fill(Qt::transparent);
    const SoftwareKeyer keyer(settings);
    // The source column for each picture column, worked out once for all rows. From 1920 to 480
    // wide, column 479 reads 1916. The product is 64-bit so that it can't overflow.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i)
        columns[size_t(i)] = std::min(int(int64_t(i) * frame.width / width), frame.width - 1);
    for (int j = 0; j < height; ++j) {
        // Frames are stored bottom row first: the top of the image is the last stored row.
        const int stored = std::clamp(int(int64_t(height - 1 - j) * frame.height / height), 0, frame.height - 1);
        // The offset is added after the cast, so left counts pixels and not bytes.
        keyer.keyRow(frame, stored, columns, reinterpret_cast<SoftwareKeyer::Rgba*>(keyed.scanLine(top + j)) + left);
    }
}

QImage ChromaKeyPreviewWidget::buildCheckerboard(int width, int height)
{
    QImage board(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = board.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The parity of the two square indices alternates: (0, 0) is 180, (12, 0) is 120 and
            // (12, 12) is 180 again.
            const uchar level = ((x / kSquare) ^ (y / kSquare)) % 2 == 0 ? 180 : 120;
            std::fill_n(line + x * 3, 3, level);
        }
    }
    return board;
}

void ChromaKeyPreviewWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x14, 0x14, 0x14));
    const QPoint origin((width() - kArea.width()) / 2, (height() - kArea.height()) / 2);
    painter.drawImage(origin, m_checkerboard);
    painter.drawImage(origin, m_keyed);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    // One pixel smaller, because drawRect() with a one-pixel pen draws its right and bottom edges
    // just past the rectangle's size.
    painter.drawRect(QRect(origin, kArea - QSize(1, 1)));
}

// A preview on a page that is not shown does no work.
void ChromaKeyPreviewWidget::showEvent(QShowEvent*)
{
    // Shows the current picture at once instead of after the first interval.
    refresh();
    m_timer.start();
}

void ChromaKeyPreviewWidget::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

} // namespace sorvane
