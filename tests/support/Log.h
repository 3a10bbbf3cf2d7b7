#pragma once

#include <QString>
#include <QStringList>

/// What the code under test has logged since the test began.
namespace sorvane::test {

/// Each as "<level> <message>", for example "warning Logger: cannot write".
QStringList logLines();

/// How many lines contain @p text.
int logCount(const QString& text);

inline bool logged(const QString& text)
{
    return logCount(text) > 0;
}

void clearLog();

/// Installs the logger that all of this reads.
void captureLog();

} // namespace sorvane::test
