#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QTextLayout>

namespace sorvane::designer {

/// A ticker's line of text, kept shaped from one frame to the next: a whole news feed takes milliseconds to shape.
/// GUI thread only.
class TickerLine {
public:
    /// Costs nothing when both are as before.
    void setText(const QString& text, const QFont& font);

    double advance() const { return m_advance; }

    /// Draws with the painter's pen.
    void draw(QPainter& painter, QPointF baselineStart) const;

private:
    QString m_text;
    QTextLayout m_layout;
    double m_advance = 0;
};

} // namespace sorvane::designer
