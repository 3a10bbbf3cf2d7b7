#pragma once

#include <QDateTime>
#include <QString>

namespace sorvane::designer {

/// Replaces ${time}, ${date:dd/MM} and their kin by the local date and time. Any other token stays as written.
QString expandTimeVariables(const QString& text);
QString expandTimeVariables(const QString& text, const QDateTime& now);

bool hasTimeVariables(const QString& text);

/// Whether @p name, in any letter case, is "time", "date" or one of their kin.
bool isTimeVariableName(QStringView name);

} // namespace sorvane::designer
