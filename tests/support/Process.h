#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace sorvane::test {

/// A program that runs beside the test. It ends with this object, and also when the test process crashes.
class ChildProcess : public QProcess {
public:
    /// Not started yet, for a caller that sets it up first.
    ChildProcess();

    /// Started at once, with its output shown among the test's own.
    ChildProcess(const QString& program, const QStringList& arguments);

    ~ChildProcess() override;

    /// Asks the program to end, kills it when it does not, and waits.
    void stop();
};

/// Runs a program to its end and returns its standard output. Fails the test unless it exits with 0.
QByteArray run(const QString& program, const QStringList& arguments);

} // namespace sorvane::test
