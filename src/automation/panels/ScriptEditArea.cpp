/*
 * A plain text editor that reserves a left viewport margin and lays a child widget over it for
 * line numbers. The child holds no state: it forwards its size and paint requests to the editor,
 * which knows the block positions. Changes in block count adjust the margin, while scrolling and
 * repainting of the text are mirrored in the gutter.
 */
#include "automation/panels/ScriptEditArea.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QTextBlock>

namespace sorvane {
namespace {

constexpr int kGutterPadding = 6;
constexpr int kNumberMargin = 3;
constexpr int kTabStopSpaces = 4;

} // namespace

LineNumberArea::LineNumberArea(ScriptEditArea* editor) : QWidget(editor), m_editor(editor) {}

QSize LineNumberArea::sizeHint() const
{
    return {m_editor->lineNumberAreaWidth(), 0};
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    m_editor->lineNumberAreaPaintEvent(event);
}

ScriptEditArea::ScriptEditArea(QWidget* parent) : QPlainTextEdit(parent), m_lineNumbers(new LineNumberArea(this))
{
    QFont font("Consolas", 11);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setStyleSheet(theme::styleSheet("script-edit-area"));
    // The distance is in pixels, so it is measured with the font chosen above.
    setTabStopDistance(kTabStopSpaces * QFontMetricsF(font).horizontalAdvance(' '));

    connect(this, &QPlainTextEdit::blockCountChanged, this, &ScriptEditArea::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &ScriptEditArea::updateLineNumberArea);
    updateLineNumberAreaWidth(0);
}

int ScriptEditArea::lineNumberAreaWidth() const
{
    const int digits = int(QString::number(std::max(1, blockCount())).size());
    return kGutterPadding + digits * fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void ScriptEditArea::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void ScriptEditArea::updateLineNumberArea(const QRect& rect, int dy)
{
    // A vertical scroll shifts the pixels already painted; otherwise just the strip beside the
    // changed text is redrawn.
    if (dy != 0)
        m_lineNumbers->scroll(0, dy);
    else
        m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void ScriptEditArea::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    // The margin only frees the space; the gutter itself must be placed again on each resize.
    m_lineNumbers->setGeometry(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height());
}

void ScriptEditArea::lineNumberAreaPaintEvent(QPaintEvent* event)
{
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), QColor("#141414"));
    painter.setPen(QColor("#444444"));

    QTextBlock block = firstVisibleBlock();
    // Adding the content offset turns document coordinates into viewport ones, which the gutter
    // shares vertically.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            // Block numbers start at 0, the displayed ones at 1.
            painter.drawText(0, top, m_lineNumbers->width() - kNumberMargin, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

} // namespace sorvane
