#include "support/Process.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>

namespace sorvane::test {

ChildProcess::ChildProcess()
{
    setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments) : ChildProcess()
{
    setProcessChannelMode(ForwardedChannels);
    start(program, arguments);
    EXPECT_TRUE(waitForStarted()) << "Cannot start " << program.toStdString();
}

ChildProcess::~ChildProcess()
{
    stop();
}

void ChildProcess::stop()
{
    if (state() == NotRunning)
        return;
    terminate();
    if (!waitForFinished(5000)) {
        kill();
        waitForFinished();
    }
}

QByteArray run(const QString& program, const QStringList& arguments)
{
    ChildProcess process;
    process.start(program, arguments);
    const bool succeeded =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(succeeded) << program.toStdString() << ' ' << arguments.join(' ').toStdString() << '\n'
                           << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace sorvane::test
