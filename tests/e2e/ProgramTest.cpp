#include "core/FileDescriptor.h"
#include "core/Files.h"
#include "e2e/RunningProgram.h"
#include "support/MediaProbe.h"
#include "support/RtmpServer.h"
#include "support/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <csignal>
#include <functional>
#include <vector>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvane::test {
namespace {

TEST(Program, TakesAnInputToAirAndQuitsCleanly)
{
    RunningProgram program;
    EXPECT_TRUE(program.shows(Qt::black, RunningProgram::kProgramMonitor));

    program.press({"ctrl+shift+n"});
    constexpr int kColorRow = 8;
    program.press(QStringList(kColorRow, "Down") << "Return", "Sélection d'entrée");
    ASSERT_TRUE(program.shows(Qt::red, RunningProgram::kPreviewMonitor));

    program.press({"F2"});
    EXPECT_TRUE(program.shows(Qt::red, RunningProgram::kProgramMonitor));
    EXPECT_TRUE(program.shows(Qt::black, RunningProgram::kPreviewMonitor));

    // Another open window must not keep the process alive.
    program.press({"F11"});
    ASSERT_TRUE(program.logs("External fullscreen output opened"));
    EXPECT_EQ(program.quit(), 0);
    EXPECT_TRUE(program.logs("MainWindow destroyed"));
}

/// The ids of the processes that @p parent has started and not yet reaped.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QString threads = QString("/proc/%1/task").arg(parent);
    for (const QString& thread : QDir(threads).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray ids = readFile(threads + '/' + thread + "/children").value_or(QByteArray());
        for (const QByteArray& id : ids.split(' ')) {
            if (!id.trimmed().isEmpty())
                children.append(id.toLongLong());
        }
    }
    return children;
}

bool runsFfmpeg(qint64 process)
{
    return readFile(QString("/proc/%1/cmdline").arg(process)).value_or(QByteArray()).contains("ffmpeg");
}

qint64 parentOf(qint64 process)
{
    // The name in brackets may hold spaces and brackets of its own; the state and the parent follow the last one.
    const QByteArray status = readFile(QString("/proc/%1/stat").arg(process)).value_or(QByteArray());
    const QList<QByteArray> fields = status.mid(status.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

bool hasExited(const FileDescriptor& process)
{
    pollfd ended{.fd = process.get(), .events = POLLIN, .revents = 0};
    return poll(&ended, 1, 0) == 1;
}

/// The encoders that @p parent runs, each held by a descriptor that names that process alone: once one exits, its id
/// may be given to another process.
std::vector<FileDescriptor> encodersOf(qint64 parent)
{
    std::vector<FileDescriptor> encoders;
    for (const qint64 child : childrenOf(parent)) {
        FileDescriptor held(int(syscall(SYS_pidfd_open, pid_t(child), 0)));
        // What the id shows is the held process's as long as that one has not exited.
        if (held && runsFfmpeg(child) && parentOf(child) == parent && !hasExited(held))
            encoders.push_back(std::move(held));
    }
    return encoders;
}

TEST(Program, QuittingClosingOrASignalOnAirLeavesNoEncoderNorFifoAndFinishesTheRecording)
{
    const RtmpServer server;

    const auto bySignal = [](int number) {
        return [number](RunningProgram& program) { return program.signal(number); };
    };
    const std::pair<const char*, std::function<int(RunningProgram&)>> ends[] = {
        {"quit", &RunningProgram::quit}, {"close", &RunningProgram::close}, {"SIGTERM", bySignal(SIGTERM)},
        {"SIGINT", bySignal(SIGINT)},    {"SIGHUP", bySignal(SIGHUP)},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        QSettings settings("Sorvane", "Sorvane");
        settings.setValue("streaming/ch0/url", QString(RtmpServer::kUrl) + '/' + name);
        settings.setValue("streaming/ch0/quality", "480p");
        settings.setValue("streaming/ch0/hwEncoder", false);
        settings.sync();
        const QString take = QString(name) + ".mkv";
        RunningProgram program;
        ASSERT_TRUE(httpPost("/api/debug/startStream")["started"].toBool());
        ASSERT_TRUE(httpPost("/api/record/start", R"({"path": ")" + take.toUtf8() + "\"}")["started"].toBool());
        ASSERT_TRUE(server.waitForBytes(name, 10'000));
        ASSERT_TRUE(waitFor([&] { return QFileInfo(take).size() > 0; }));
        const std::vector<FileDescriptor> encoders = encodersOf(program.processId());
        ASSERT_FALSE(encoders.empty());
        const QString fifo = program.log().section("audio_fifo=", 1, 1).section('\n', 0, 0);
        const QFileInfo folder(QFileInfo(fifo).path());
        ASSERT_TRUE(QFileInfo(fifo).exists());
        EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());

        EXPECT_EQ(end(program), 0);
        EXPECT_TRUE(std::ranges::all_of(encoders, hasExited));
        EXPECT_FALSE(QFileInfo(fifo).exists() || QFileInfo::exists(folder.filePath()));
        if (QString(name).startsWith("SIG")) {
            EXPECT_TRUE(program.logs(QString("%1 received: the show ends").arg(name)));
        }
        // A recording that was not finished has no duration in its header.
        const MediaInfo recorded = probe(take);
        EXPECT_GT(recorded.seconds, 0);
        ASSERT_GT(recorded.frames, 0);
        EXPECT_FALSE(decodeFrame(take, recorded.frames - 1).isNull());
    }
}

} // namespace
} // namespace sorvane::test
