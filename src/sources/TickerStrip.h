#pragma once

#include <QColor>
#include <QImage>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <map>

namespace sorvane {

/// A ticker's band as one endless ribbon: a frame's width of empty band, the text, and so on again. It is painted in
/// tiles as they come into view, so a frame costs a copy however long the text is. GUI thread.
class TickerStrip {
public:
    TickerStrip(const QString& text, int fontSize, QSize window, const QColor& textColor, const QColor& bandColor);

    /// After this many pixels the ribbon repeats.
    int period() const { return m_window.width() + m_textWidth; }

    /// Writes the window that starts @p offset pixels into the ribbon: its lowest @p rows rows, bottom row first.
    void copyWindow(int offset, int rows, uint8_t* out, size_t stride);

private:
    const QImage& tile(int index);

    const QSize m_window;
    const QColor m_textColor;
    const QColor m_bandColor;
    QTextLayout m_layout;
    int m_textWidth = 0;
    std::map<int, QImage> m_tiles;
};

} // namespace sorvane
