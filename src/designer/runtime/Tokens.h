#pragma once

#include <QString>

#include <concepts>

namespace sorvane::designer {

inline bool containsTokenStart(const QString& text)
{
    return text.contains(u"${");
}

/// @p text with each "${…}" replaced by what @p replacement makes of the part between the braces.
/// The first "}" closes a token, a token that is never closed stays as it is, and results are not scanned again.
QString replaceTokens(const QString& text, std::invocable<QString> auto&& replacement)
{
    QString result;
    qsizetype done = 0;
    for (qsizetype open; (open = text.indexOf(u"${", done)) >= 0;) {
        const qsizetype inside = open + 2;
        const qsizetype close = text.indexOf(u'}', inside);
        if (close < 0)
            break;
        result += QStringView(text).sliced(done, open - done);
        result += replacement(text.sliced(inside, close - inside));
        done = close + 1;
    }
    return done == 0 ? text : result + text.sliced(done);
}

inline QString asToken(const QString& inside)
{
    return "${" + inside + '}';
}

} // namespace sorvane::designer
