/*
 * Lays out one line of text once and serves any window of the long band it scrolls through. The
 * band is cut into tiles that are painted when a window first touches them and dropped when it has
 * passed, so a long text never needs one huge image.
 */
#include "sources/TickerStrip.h"

#include "core/Painting.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>
#include <cstring>

namespace sorvane {
namespace {

constexpr int kTileWidth = 256;

/// QTextLayout measures in 26.6 fixed point, which a longer line would overflow at the largest font size.
constexpr qsizetype kLongestText = 10'000;

QString asOneLine(QString text)
{
    // A run of breaks becomes a single gap of three spaces.
    static const QRegularExpression lineBreaks("\\R+");
    return text.replace(lineBreaks, "   ").left(kLongestText);
}

} // namespace

TickerStrip::TickerStrip(const QString& text, int fontSize, QSize window, const QColor& textColor,
                         const QColor& bandColor)
    : m_window(window), m_textColor(textColor), m_bandColor(bandColor)
{
    // The font is resolved against the same kind of canvas that the tiles are painted on, so
    // measured and drawn sizes agree.
    const QImage metrics = makeCanvas({1, 1});
    m_layout.setFont(QFont(QFont(installedFontFamily("Arial"), fontSize, QFont::Bold), &metrics));
    m_layout.setText(asOneLine(text));
    m_layout.setCacheEnabled(true);

    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);

    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    // Limits the line by characters instead of width, so it takes in the whole text.
    line.setNumColumns(int(m_layout.text().size()));
    line.setPosition({0.0, std::round((window.height() - line.height()) / 2)});
    m_layout.endLayout();
    m_textWidth = qCeil(line.naturalTextWidth());
}

void TickerStrip::copyWindow(int offset, int rows, uint8_t* out, size_t stride)
{
    // With a window of 1920 and an offset of 300, the end is 2220 and tiles 1 to 8 are needed.
    // Tile 1 gives its columns from 44 on, 212 pixels, to the left edge of the output.
    const int end = offset + m_window.width();
    const int first = offset / kTileWidth;
    const int last = (end - 1) / kTileWidth;
    std::erase_if(m_tiles, [&](const auto& entry) { return entry.first < first || entry.first > last; });

    for (int index = first; index <= last; ++index) {
        const QImage& image = tile(index);
        const int from = std::max(offset, index * kTileWidth);
        const int to = std::min(end, (index + 1) * kTileWidth);
        for (int row = 0; row < rows; ++row) {
            std::memcpy(out + size_t(row) * stride + size_t(from - offset) * 4,
                        image.constScanLine(image.height() - 1 - row) + size_t(from % kTileWidth) * 4,
                        size_t(to - from) * 4);
        }
    }
}

const QImage& TickerStrip::tile(int index)
{
    QImage& image = m_tiles[index];
    if (image.isNull()) {
        image = makeCanvas({kTileWidth, m_window.height()});
        image.fill(m_bandColor);
        {
            QPainter painter(&image);
            painter.setPen(m_textColor);
            // The text begins one window width into the band, so offset 0 shows none of it yet.
            // For a width of 1920, tile 7 starts at 1792 and draws the text at 128.
            m_layout.draw(&painter, QPointF(m_window.width() - index * kTileWidth, 0));
        }
        // Done after the painter has ended; copyWindow() counts on four bytes per pixel.
        image.convertTo(QImage::Format_RGBA8888);
    }
    return image;
}

} // namespace sorvane
