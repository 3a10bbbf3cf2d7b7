#include "support/Process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdarg>

#include <sched.h>
#include <sys/prctl.h>

#ifdef __SANITIZE_THREAD__
extern "C" int __interceptor_clone(int (*run)(void*), void* stack, int flags, void* argument, ...);

// QProcess starts a child that shares our memory. The thread sanitizer's notes in that child would make it take this
// process for a forked one, and end it at its next thread. So the child gets a copy of the memory.
extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...) noexcept
{
    va_list rest;
    va_start(rest, argument);
    int* const pidfd = va_arg(rest, int*);
    va_end(rest);
    return __interceptor_clone(run, stack, flags & ~(CLONE_VM | CLONE_VFORK), argument, pidfd, nullptr, nullptr);
}
#endif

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
