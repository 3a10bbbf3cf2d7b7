#include "core/OutsideText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace sorvane {
namespace {

constexpr QChar kEllipsis(0x2026);

bool breaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

/// Characters that are not drawn but change how the rest of the line reads, such as a right-to-left override that
/// turns "metsyS" into "System", or a mark that moves a bracket to the other end of a name.
bool steersText(QChar c)
{
    const char16_t code = c.unicode();
    return c.category() == QChar::Other_Control || code == 0x200e || code == 0x200f || code == 0x061c ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString outsideText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    bool afterBreak = false;
    for (const QChar c : text) {
        if (breaksLine(c)) {
            if (!afterBreak)
                shown += u' ';
            afterBreak = true;
        } else if (!steersText(c)) {
            shown += c;
            afterBreak = false;
        }
    }
    return shown;
}

QString outsideName(const QString& text, qsizetype longest)
{
    QString shown = outsideText(text);
    if (shown.size() <= longest || longest < 1)
        return shown;

    // Cut between two characters as the reader sees them, never inside an accent or an emoji.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, shown);
    boundaries.setPosition(longest - 1);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    shown.truncate(std::max<qsizetype>(boundaries.position(), 0));
    return shown + kEllipsis;
}

} // namespace sorvane
