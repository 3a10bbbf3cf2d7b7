#include "designer/runtime/paint/TickerLine.h"

namespace sorvane::designer {

void TickerLine::setText(const QString& text, const QFont& font)
{
    if (text == m_text && font == m_layout.font())
        return;
    m_text = text;

    QTextOption oneLine(Qt::AlignLeft | Qt::AlignAbsolute);
    oneLine.setWrapMode(QTextOption::NoWrap);
    oneLine.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(oneLine);
    m_layout.setCacheEnabled(true);
    m_layout.setFont(font);
    m_layout.setText(QString(text).replace(u'\n', u' ').replace(QChar::LineSeparator, u' '));

    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    m_advance = line.isValid() ? line.naturalTextWidth() : 0;
}

void TickerLine::draw(QPainter& painter, QPointF baselineStart) const
{
    if (m_layout.lineCount() == 0)
        return;
    const QTextLine line = m_layout.lineAt(0);
    line.draw(&painter, baselineStart - QPointF(0, line.ascent()));
}

} // namespace sorvane::designer
