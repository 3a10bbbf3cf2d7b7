/*
 * Turns a millisecond value into mm:ss text and typed text back into milliseconds, keeping the
 * current value when the text cannot be read.
 */
#include "virtualsets/panels/DurationSpin.h"

namespace sorvane {

DurationSpin::DurationSpin(QWidget* parent) : QSpinBox(parent) {}

QValidator::State DurationSpin::validate(QString& text, int&) const
{
    // Empty text is only intermediate, so the field can be cleared before typing; a minus sign is
    // refused below.
    if (text.isEmpty())
        return QValidator::Intermediate;
    for (const QChar character : text) {
        if (!character.isDigit() && character != ':')
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QString DurationSpin::textFromValue(int value) const
{
    // Both divisions round down: 90500 gives 1 and 30, shown as 01:30.
    const int minutes = value / 60000;
    const int seconds = value / 1000 - 60 * minutes;
    return QString("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(seconds, 2, 10, QChar('0'));
}

int DurationSpin::valueFromText(const QString& text) const
{
    const QString trimmed = text.trimmed();
    // The text hides the milliseconds, so reading back what is shown would round them away.
    if (trimmed == textFromValue(value()))
        return value();
    const qsizetype colon = trimmed.indexOf(':');
    // A leading colon, as in :30, skips this branch and fails toInt() below, so the value stays.
    // 1:75 is taken as 135000.
    if (colon > 0) {
        bool minutesOk = false;
        bool secondsOk = false;
        const int minutes = trimmed.left(colon).toInt(&minutesOk, 10);
        const int seconds = trimmed.mid(colon + 1).toInt(&secondsOk, 10);
        if (minutesOk && secondsOk)
            return minutes * 60000 + seconds * 1000;
    }
    bool ok = false;
    const int milliseconds = trimmed.toInt(&ok, 10);
    return ok ? milliseconds : value();
}

} // namespace sorvane
