/*
 * Expands time tokens in text through a table of names, default formats and writer functions.
 * replaceTokens() finds the tokens, and expandToken() splits each into name and format, looks the
 * name up and calls its writer. A token that names no entry is put back as it was. The same table
 * answers isTimeVariableName() and, through it, hasTimeVariables().
 */
#include "designer/runtime/TimeVariables.h"

#include "designer/runtime/Tokens.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace sorvane::designer {
namespace {

using Formatter = QString (*)(const QDateTime& now, const QString& format);

struct TimeVariable {
    QStringView name;
    QStringView format; ///< A Qt date or time format.
    // When false, a format in the token is ignored: "${year:yy}" still gives four digits.
    bool takesFormat = false;
    Formatter write = [](const QDateTime& now, const QString& format) { return now.toString(format); };
};

// Formats the time alone, so date letters in a custom format are not replaced by the date.
QString timeOfDay(const QDateTime& now, const QString& format)
{
    return now.time().toString(format);
}

QString calendarDate(const QDateTime& now, const QString& format)
{
    return now.date().toString(format);
}

QString weekdayName(const QDateTime& now, const QString&)
{
    // Both count from 1 for Monday, so the number needs no shift. The name is in the application's
    // default locale.
    return QLocale().dayName(now.date().dayOfWeek());
}

QString monthName(const QDateTime& now, const QString&)
{
    return QLocale().monthName(now.date().month());
}

QString secondsSinceEpoch(const QDateTime& now, const QString&)
{
    return QString::number(now.toSecsSinceEpoch());
}

constexpr TimeVariable kTimeVariables[] = {
    {.name = u"time", .format = u"HH:mm", .takesFormat = true, .write = timeOfDay},
    {.name = u"date", .format = u"yyyy-MM-dd", .takesFormat = true, .write = calendarDate},
    {.name = u"datetime", .format = u"yyyy-MM-dd HH:mm:ss", .takesFormat = true},
    {.name = u"weekday", .write = weekdayName},
    {.name = u"monthname", .write = monthName},
    {.name = u"month", .format = u"MM"},
    {.name = u"day", .format = u"dd"},
    {.name = u"year", .format = u"yyyy"},
    {.name = u"hour", .format = u"HH"},
    {.name = u"minute", .format = u"mm"},
    {.name = u"second", .format = u"ss"},
    {.name = u"epoch", .write = secondsSinceEpoch},
};

const TimeVariable* findVariable(QStringView name)
{
    const auto found = std::ranges::find_if(kTimeVariables, [name](const TimeVariable& variable) {
        return variable.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == std::end(kTimeVariables) ? nullptr : found;
}

QString expandToken(const QString& inside, const QDateTime& now)
{
    const QString trimmed = inside.trimmed();
    // Only the first colon splits, so "time:HH:mm" gives the name "time" and the format "HH:mm".
    const qsizetype colon = trimmed.indexOf(u':');
    const QString format = colon < 0 ? QString() : trimmed.sliced(colon + 1);
    // Without a colon the index is -1, for which left() returns the whole string.
    const TimeVariable* variable = findVariable(trimmed.left(colon));
    // A month with a format is kept as written. The untrimmed text goes back, so its spaces
    // survive.
    if (!variable || (variable->name == u"month" && !format.isEmpty()))
        return asToken(inside);
    // An empty format, as in "${date:}", falls back to the table's.
    return variable->write(now, variable->takesFormat && !format.isEmpty() ? format : variable->format.toString());
}

} // namespace

QString expandTimeVariables(const QString& text)
{
    // Text without a token start is returned without reading the clock.
    return containsTokenStart(text) ? expandTimeVariables(text, QDateTime::currentDateTime()) : text;
}

QString expandTimeVariables(const QString& text, const QDateTime& now)
{
    // All tokens share one moment, so "${hour}:${minute}" cannot mix the hour of 10:59 with the
    // minute of 11:00.
    return replaceTokens(text, [&now](const QString& inside) { return expandToken(inside, now); });
}

bool hasTimeVariables(const QString& text)
{
    static const QRegularExpression kFirstWord(R"(^\s*(\w+))");
    bool found = false;
    // Used only to visit the tokens; the text it builds is thrown away. A token with no leading
    // word yields an empty name, which matches no entry.
    replaceTokens(text, [&found](const QString& inside) {
        found = found || isTimeVariableName(kFirstWord.match(inside).captured(1));
        return QString();
    });
    return found;
}

bool isTimeVariableName(QStringView name)
{
    return findVariable(name) != nullptr;
}

} // namespace sorvane::designer
