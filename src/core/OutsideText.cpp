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
/// turns "metsyS" into "System", a mark that moves a bracket to the other end of a name, or a zero-width space that
/// makes two names look alike. The joiner stays: emoji are made with it.
bool steersText(char32_t code)
{
    constexpr char32_t kZeroWidthJoiner = 0x200d;
    const QChar::Category category = QChar::category(code);
    return category == QChar::Other_Control || (category == QChar::Other_Format && code != kZeroWidthJoiner);
}

} // namespace

QString outsideText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    bool afterBreak = false;
    for (const char32_t code : text.toUcs4()) {
        if (code <= 0xffff && breaksLine(QChar(char16_t(code)))) {
            if (!afterBreak)
                shown += u' ';
            afterBreak = true;
        } else if (!steersText(code)) {
            shown += QStringView(QChar::fromUcs4(code));
            afterBreak = false;
        }
    }
    return shown;
}

QString outsideName(const QString& text, qsizetype longest)
{
    if (longest < 1)
        return outsideText(text);
    // Only the first characters shown count, so a long text is read only as far as they need: a peer may send
    // megabytes of it, many times a second.
    for (qsizetype read = 2 * longest + 16;; read *= 2) {
        const bool whole = read >= text.size();
        QString shown = outsideText(whole ? text : text.left(read));
        if (shown.size() <= longest && whole)
            return shown;
        if (shown.size() <= longest)
            continue;

        // Cut between two characters as the reader sees them, never inside an accent or an emoji.
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, shown);
        boundaries.setPosition(longest - 1);
        if (!boundaries.isAtBoundary())
            boundaries.toPreviousBoundary();
        shown.truncate(std::max<qsizetype>(boundaries.position(), 0));
        return shown + kEllipsis;
    }
}

} // namespace sorvane
