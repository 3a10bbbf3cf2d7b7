/*
 * Shapes a text once into glyph runs, then draws from them at a moving position. setText() must
 * come first, since it fills the runs, the ascent and the advance that the rest reads. draw()
 * passes on only glyphs near the box, and draws underline and strike-out itself.
 */
#include "designer/runtime/paint/TickerLine.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace sorvane::designer {
namespace {

// Tests where each glyph starts, in the layout's own coordinates. The run is a copy, so the stored
// one stays whole for the next frame.
QGlyphRun glyphsBetween(QGlyphRun run, double left, double right)
{
    const QList<quint32> allGlyphs = run.glyphIndexes();
    const QList<QPointF> allPositions = run.positions();
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (qsizetype i = 0; i < allGlyphs.size(); ++i) {
        if (allPositions[i].x() >= left && allPositions[i].x() <= right) {
            glyphs.append(allGlyphs[i]);
            positions.append(allPositions[i]);
        }
    }
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    // Left on, these would be drawn for each run as well as by draw().
    run.setUnderline(false);
    run.setStrikeOut(false);
    return run;
}

} // namespace

void TickerLine::setText(const QString& text, const QFont& font)
{
    if (text == m_text && font == m_font)
        return;
    m_text = text;
    m_font = font;

    QTextOption oneLine(Qt::AlignLeft | Qt::AlignAbsolute);
    oneLine.setWrapMode(QTextOption::NoWrap);
    // Spaces at the end count towards the advance, and so towards the ticker's period.
    oneLine.setFlags(QTextOption::IncludeTrailingSpaces);
    // Only one line is created below, so text after a line separator would not be laid out.
    QTextLayout layout(QString(text).replace(u'\n', u' ').replace(QChar::LineSeparator, u' '), font);
    layout.setTextOption(oneLine);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    m_runs = layout.glyphRuns();
    m_ascent = line.ascent();
    m_advance = line.naturalTextWidth();
}

void TickerLine::draw(QPainter& painter, QPointF baselineStart, const QRectF& box) const
{
    // Glyph positions count from the top of the line, not from its baseline.
    const QPointF origin = baselineStart - QPointF(0, m_ascent);
    // A glyph that starts left of the box may still reach into it, hence a generous margin. With
    // ascent 20, an origin at -500 and a box from 0 to 800, glyphs from 420 to 1380 are kept.
    const double widestGlyph = 4 * m_ascent;
    const QRectF inReach = box.translated(-origin).adjusted(-widestGlyph, 0, widestGlyph, 0);
    for (const QGlyphRun& run : m_runs) {
        if (const QGlyphRun shown = glyphsBetween(run, inReach.left(), inReach.right()); !shown.isEmpty())
            painter.drawGlyphRun(origin, shown);
    }

    // One line under or through the whole text, whatever fonts it mixes.
    const QFontMetricsF metrics(m_font);
    const auto drawRule = [&](double belowBaseline) {
        const QRectF rule(baselineStart + QPointF(0, belowBaseline), QSizeF(m_advance, metrics.lineWidth()));
        painter.fillRect(rule & box, painter.pen().color());
    };
    if (m_font.underline())
        drawRule(metrics.underlinePos());
    // The font gives this distance upwards from the baseline, hence the minus sign.
    if (m_font.strikeOut())
        drawRule(-metrics.strikeOutPos());
}

} // namespace sorvane::designer
