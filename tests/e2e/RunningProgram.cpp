/*
 * Starts the program as a child process and observes it from outside: through its log file, screen
 * grabs, xdotool and its network ports. Nearly every check polls, since the program reacts in its
 * own time. Methods that act on a window first wait for its title, and the ways of ending the
 * program that return a code share one wait for the exit. The destructor stops whatever still runs
 * and then searches the error output for race reports.
 */
#include "e2e/RunningProgram.h"

#include "core/Files.h"
#include "support/Desktop.h"
#include "support/HttpClient.h"
#include "support/JsonText.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTcpSocket>

#include <csignal>
#include <cstdio>

namespace sorvane::test {
namespace {

constexpr char kLogFile[] = "logs/sorvane.log";
constexpr char kErrorFile[] = "sorvane-errors.txt"; ///< A file, so that the program never waits for the test to read.
constexpr char kRaceReport[] = "WARNING: ThreadSanitizer:";
constexpr int kRaceExitCode = 66; ///< The race checker's exit code for a program that it reported on.
constexpr int kColorTolerance = 8;
constexpr double kMonitorPatch = 0.1; ///< The side of the patch watched on a monitor, in fractions of the window.

/// The id of the visible window whose title ends in @p title; empty when none appears.
QString awaitWindow(const QString& title)
{
    // xdotool reads the name as a regular expression, so the added $ ties the title to its end.
    // After a timeout the id stays empty, which callers turn into window 0.
    QString id;
    const bool found = waitFor([&] {
        ChildProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--limit", "1", "--name", title + '$'});
        search.waitForFinished(-1);
        id = search.readAllStandardOutput().trimmed();
        return !id.isEmpty();
    });
    EXPECT_TRUE(found) << "No window is called " << title.toStdString();
    return id;
}

} // namespace

RunningProgram::RunningProgram()
{
    // A log left by an earlier run would satisfy the wait for the engine below at once.
    QFile::remove(kLogFile);
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process.setStandardErrorFile(kErrorFile);
    m_process.start(executable(), {});
    // Kept now because QProcess reports 0 once the process has ended.
    m_processId = m_process.processId();
    EXPECT_TRUE(logs("Engine initialised successfully"));
}

RunningProgram::~RunningProgram()
{
    // The program has to be gone before the file is read, or its last errors could be missed.
    m_process.stop();
    const QByteArray errors = readFile(kErrorFile).value_or(QByteArray());
    std::fwrite(errors.constData(), 1, size_t(errors.size()), stderr);
    const bool reported = errors.contains(kRaceReport);
#ifdef __SANITIZE_THREAD__
    // Only in a build with the race checker does 66 count as a report, and only after a normal
    // exit, as the code means nothing after a crash.
    const bool racy =
        reported || (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == kRaceExitCode);
#else
    const bool racy = reported;
#endif
    if (racy) {
        QByteArrayList summaries;
        for (const QByteArray& line : errors.split('\n'))
            if (line.startsWith("SUMMARY: ThreadSanitizer:"))
                summaries.append(line);
        // Null when no test is running, hence the fallback text below.
        const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
        ADD_FAILURE() << "The race checker reported in the program started by "
                      << (test ? std::string(test->test_suite_name()) + '.' + test->name() : "the test")
                      << " (its standard error is above):\n"
                      << summaries.join('\n').toStdString();
    }
}

QString RunningProgram::executable()
{
    return QCoreApplication::applicationDirPath() + "/sorvane";
}

QString RunningProgram::log() const
{
    // A log that does not exist yet reads as empty, so waiting for a text can begin before the
    // file is there.
    return readFile(kLogFile).value_or(QByteArray());
}

testing::AssertionResult RunningProgram::logs(const QString& text) const
{
    // Searches the whole log each time, so a line written before the call counts too; a repeated
    // message cannot be told from its first occurrence.
    if (waitFor([&] { return log().contains(text); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the log never says: " << text.toStdString();
}

void RunningProgram::press(const QStringList& keys, const QString& windowTitle) const
{
    // The rig has no window manager to hand out the focus.
    run("xdotool", QStringList{"windowfocus", "--sync", awaitWindow(windowTitle), "key"} + keys);
}

std::unique_ptr<ChildProcess> RunningProgram::startPressing(const QStringList& keys, const QString& windowTitle) const
{
    // The wait for the window still blocks here; only the key presses run in the background.
    return std::make_unique<ChildProcess>("xdotool",
                                          QStringList{"windowfocus", "--sync", awaitWindow(windowTitle), "key"} + keys);
}

testing::AssertionResult RunningProgram::shows(const QColor& color, QPointF place) const
{
    const WId window = awaitWindow("Sorvane").toULongLong();
    QColor seen;
    const bool found = waitFor([&] {
        const QImage picture = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        // Fractions must stay below 1 to hit a pixel. In a 1366 by 768 window the place (0.75,
        // 0.35) is pixel (1024, 268).
        seen = picture.pixelColor(int(place.x() * picture.width()), int(place.y() * picture.height()));
        return isNear(seen, color, kColorTolerance);
    });
    if (found)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the window shows " << testing::PrintToString(seen);
}

testing::AssertionResult RunningProgram::keepsMoving() const
{
    const WId window = awaitWindow("Sorvane").toULongLong();
    const auto patch = [window] {
        const QImage picture = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        // The patch is centred on the monitor: its corner is at (0.70, 0.30), which gives 136 by
        // 76 pixels from (956, 230) in a 1366 by 768 window.
        const QPointF corner = kProgramMonitor - QPointF(kMonitorPatch, kMonitorPatch) / 2;
        return picture.copy(int(corner.x() * picture.width()), int(corner.y() * picture.height()),
                            int(kMonitorPatch * picture.width()), int(kMonitorPatch * picture.height()));
    };
    // Compared with this one picture throughout, so a still image on air fails even while the
    // program runs well.
    const QImage before = patch();
    if (waitFor([&] { return patch() != before; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the program monitor stands still";
}

void RunningProgram::click(QPointF place, const QString& windowTitle) const
{
    const QString window = awaitWindow(windowTitle);
    // The grab serves only to learn the window's size; xdotool then takes the position relative to
    // that window.
    const QRect frame = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).rect();
    run("xdotool", {"mousemove", "--sync", "--window", window, QString::number(int(place.x() * frame.width())),
                    QString::number(int(place.y() * frame.height())), "click", "1"});
}

int RunningProgram::quit()
{
    press({"alt+f", "x"});
    return exitCode();
}

int RunningProgram::close()
{
    askToClose(awaitWindow("Sorvane").toULongLong());
    return exitCode();
}

int RunningProgram::signal(int signal)
{
    ::kill(pid_t(m_processId), signal);
    return exitCode();
}

int RunningProgram::exitCode()
{
    const bool ended = waitFor([this] { return m_process.state() == QProcess::NotRunning; });
    // A program killed by a signal it does not handle counts as a crash and gives -1, so 0 after
    // signal() shows that it shut down by itself.
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void RunningProgram::kill()
{
    m_process.kill();
    EXPECT_TRUE(m_process.waitForFinished(-1));
}

QByteArray tcpCommand(const QByteArray& line)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, kTcpPort);
    client.write(line + "\n");
    // Each command has its own connection. The socket holds the line back until it is connected,
    // and the answer is read only once a whole line has arrived.
    EXPECT_TRUE(waitFor([&] { return client.canReadLine(); }));
    return client.readLine().trimmed();
}

QJsonObject httpPost(const QByteArray& path, const QByteArray& body)
{
    const HttpReply reply = httpRequest(kHttpPort, "POST", path, body);
    // The function returns a value, which rules out ASSERT; after a wrong status the body is still
    // parsed and returned.
    EXPECT_EQ(reply.status, 200) << path.toStdString() << ": " << reply.body.toStdString();
    return jsonObject(reply.body);
}

} // namespace sorvane::test
