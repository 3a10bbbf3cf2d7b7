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
/// outside as an operator would. The constructor returns once its engine runs.
class RunningProgram {
public:
    RunningProgram();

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

    /// Chooses "Exit" in the menu and returns the exit code; -1 when the program crashes or stays.
    int quit();

    /// Ends the program at once, as a power cut or the kernel would, and waits until it is gone.
    void kill();

    qint64 pid() const { return m_process.processId(); }

    static constexpr quint16 kHttpPort = 9088;
    static constexpr QPointF kPreviewMonitor{0.25, 0.35};
    static constexpr QPointF kProgramMonitor{0.75, 0.35};

private:
    ChildProcess m_process;
};

/// Posts @p body to the program's HTTP API and returns the reply's JSON. Fails the test unless the reply is 200.
QJsonObject post(const QByteArray& path, const QByteArray& body = {});

} // namespace sorvane::test
