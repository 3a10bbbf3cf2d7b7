#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QString>

namespace sorvane::designer {

/// A ticker's line of text, kept shaped from one frame to the next: a whole news feed takes milliseconds to shape,
/// and as long again to draw in a large font. GUI thread only.
class TickerLine {
public:
    /// Costs nothing when both are as before.
    void setText(const QString& text, const QFont& font);

    double advance() const { return m_advance; }

    /// Draws, with the painter's pen, the glyphs that may show in @p box.
    void draw(QPainter& painter, QPointF baselineStart, const QRectF& box) const;

private:
    QString m_text;
    QFont m_font;
    QList<QGlyphRun> m_runs; ///< One for each font that the text needs.
    double m_ascent = 0;
    double m_advance = 0;
};

} // namespace sorvane::designer
