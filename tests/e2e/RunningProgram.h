#pragma once

#include "support/Process.h"

#include <QColor>
#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace sorvane::test {

/// The real executable, started on the test's own display and network and in its working folder, and worked from
/// outside as an operator would. The constructor returns once its engine runs. What the program wrote to its standard
/// error is shown among the test's output once it is gone; a report of the race checker there, or the exit code by
/// which the checker ends a program that it reported on, fails the test.
class RunningProgram {
public:
    RunningProgram();
    ~RunningProgram();

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    static QString executable();

    /// What the program has logged so far.
    QString log() const;
    testing::AssertionResult logs(const QString& text) const;

    /// Waits for the window with this title and presses keys in it, named as xdotool names them ("ctrl+shift+n").
    void press(const QStringList& keys, const QString& windowTitle = "Sorvane") const;

    /// The same, but returns at once while the keys are still on their way; they stop with the returned process.
    std::unique_ptr<ChildProcess> startPressing(const QStringList& keys, const QString& windowTitle) const;

    /// Waits until the screen shows @p color at @p place, in fractions of the main window's size.
    testing::AssertionResult shows(const QColor& color, QPointF place) const;

    /// Waits until the program monitor shows another picture than it does now: the show goes on.
    testing::AssertionResult keepsMoving() const;

    /// Clicks the left mouse button at @p place, in fractions of the size of the window with this title.
    void click(QPointF place, const QString& windowTitle = "Sorvane") const;

    /// The process id it was started with; it stays known after the end.
    qint64 processId() const { return m_processId; }

    /// Chooses "Exit" in the menu and returns the exit code; -1 when the program crashes or stays.
    int quit();

    /// Closes the main window as a window manager's close button does, and returns as quit() does.
    int close();

    /// Sends @p signal and returns as quit() does.
    int signal(int signal);

    /// Ends the program at once, as a power cut or the kernel would, and waits until it is gone.
    void kill();

    static constexpr QPointF kPreviewMonitor{0.25, 0.35};
    static constexpr QPointF kProgramMonitor{0.75, 0.35};

private:
    int exitCode();

    ChildProcess m_process;
    qint64 m_processId = 0;
};

inline constexpr quint16 kHttpPort = 9088;
inline constexpr quint16 kTcpPort = 8099;

/// Sends one line to the program's TCP command port and returns its answer.
QByteArray tcpCommand(const QByteArray& line);

/// Posts @p body to the program's HTTP API and returns the JSON answer. Fails the test unless the status is 200.
QJsonObject httpPost(const QByteArray& path, const QByteArray& body = "{}");

} // namespace sorvane::test
