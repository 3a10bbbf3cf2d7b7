#include "core/FileDescriptor.h"
#include "core/Files.h"
#include "e2e/RunningProgram.h"
#include "support/Clips.h"
#include "support/MediaProbe.h"
#include "support/Process.h"
#include "support/RtmpServer.h"
#include "support/Wait.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <csignal>
#include <optional>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace sorvane::test {
namespace {

constexpr char kStreamKey[] = "show";

/// A program on air: a moving clip on the program monitor.
struct OnAir {
    OnAir()
    {
        EXPECT_TRUE(httpPost("/api/debug/loadMedia", R"({"path": ")" + clip.toUtf8() + "\"}")["loaded"].toBool());
        httpPost("/api/debug/take");
        EXPECT_TRUE(program.keepsMoving());
    }

    /// How often the log says @p text.
    qsizetype count(const QString& text) const { return program.log().count(text); }

    bool logsAgain(const QString& text, qsizetype before) const
    {
        return waitFor([&] { return count(text) > before; });
    }

    const QString clip = makeClip("moving.mp4", {.seconds = 120});
    RunningProgram program;
};

qint64 newestChild(const QString& log)
{
    constexpr char kStarted[] = "started (pid=";
    const qsizetype at = log.lastIndexOf(kStarted) + qsizetype(std::size(kStarted)) - 1;
    return log.mid(at, log.indexOf(')', at) - at).toLongLong();
}

TEST(FaultsOnAir, TheStreamOutlivesItsServerAndItsEncoder)
{
    QSettings settings("Sorvane", "Sorvane");
    settings.setValue("streaming/ch0/url", QString(RtmpServer::kUrl) + '/' + kStreamKey);
    settings.setValue("streaming/ch0/quality", "480p");
    settings.setValue("streaming/ch0/hwEncoder", false);
    settings.sync();
    std::optional<RtmpServer> server(std::in_place);
    OnAir show;
    constexpr char kDown[] = "OutputManager: stream ch0 down";
    const auto received = [&] { return QFileInfo(server->recording(kStreamKey)).size(); };

    ASSERT_TRUE(httpPost("/api/debug/startStream")["started"].toBool());
    ASSERT_TRUE(server->waitForBytes(kStreamKey, 100'000));

    // The server starts the file again for each new publisher.
    const qint64 before = received();
    ASSERT_EQ(::kill(pid_t(newestChild(show.program.log())), SIGKILL), 0);
    EXPECT_TRUE(show.program.logs(kDown));
    EXPECT_TRUE(show.program.keepsMoving());
    EXPECT_TRUE(waitFor([&] { return received() < before; }));
    EXPECT_TRUE(server->waitForBytes(kStreamKey, 100'000));

    const qsizetype down = show.count(kDown);
    server.reset();
    EXPECT_TRUE(show.logsAgain(kDown, down));
    EXPECT_TRUE(show.program.keepsMoving());
    server.emplace();
    EXPECT_TRUE(server->waitForBytes(kStreamKey, 100'000));
    EXPECT_TRUE(show.program.keepsMoving());

    EXPECT_EQ(show.program.quit(), 0);
}

TEST(FaultsOnAir, AFullDiskStopsOnlyTheRecordingUntilThereIsRoomAgain)
{
    // A full disk refuses writes; a file-size limit does the same but also sends a signal, which must not end the
    // program.
    std::signal(SIGXFSZ, SIG_DFL);
    OnAir show;
    ASSERT_TRUE(httpPost("/api/record/start", R"({"path": "take.mkv"})")["started"].toBool());
    const auto logSize = [] { return QFileInfo("logs/sorvane.log").size(); };
    ASSERT_TRUE(waitFor([&] { return QFileInfo("take.mkv").size() > logSize() + 1'000'000; }));

    // The log keeps some room to tell of the failure.
    rlimit usual{};
    ASSERT_EQ(prlimit(pid_t(show.program.processId()), RLIMIT_FSIZE, nullptr, &usual), 0);
    const rlim_t room = rlim_t(logSize() + 200'000);
    const rlimit full{room, usual.rlim_max};
    ASSERT_EQ(prlimit(pid_t(show.program.processId()), RLIMIT_FSIZE, &full, nullptr), 0);
    EXPECT_TRUE(show.program.logs("RecordingEngine: cannot write 'take.mkv'"));
    EXPECT_TRUE(show.program.keepsMoving());

    ASSERT_EQ(prlimit(pid_t(show.program.processId()), RLIMIT_FSIZE, &usual, nullptr), 0);
    EXPECT_TRUE(show.program.logs("RecordingEngine: the earlier recording is now"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo("take.mkv").size() > qint64(room); }));
    EXPECT_TRUE(httpPost("/api/record/stop")["stopped"].toBool());
    EXPECT_TRUE(show.program.keepsMoving());
    EXPECT_EQ(show.program.quit(), 0);

    // A limit on each file's size lets every new part grow a little, where a full disk would let none.
    const QStringList takes = QDir().entryList({"take*.mkv"});
    EXPECT_GE(takes.size(), 2);
    for (const QString& take : takes)
        EXPECT_GT(probe(take).frames, 0) << take.toStdString();
}

TEST(FaultsOnAir, ADeletedClipPlaysOnAndCannotBeLoadedAgain)
{
    OnAir show;
    ASSERT_TRUE(QFile::remove(show.clip));

    const TimePoint later = steadyNow() + std::chrono::seconds(3);
    while (steadyNow() < later)
        ASSERT_TRUE(show.program.keepsMoving());
    EXPECT_FALSE(httpPost("/api/debug/loadMedia", R"({"path": ")" + show.clip.toUtf8() + "\"}")["loaded"].toBool());
    EXPECT_TRUE(show.program.logs("debug/loadMedia: file does not exist"));
    EXPECT_TRUE(show.program.keepsMoving());
    EXPECT_EQ(show.program.quit(), 0);
}

/// Saves @p project over and over and kills the program the moment one of the saves begins to write.
void killWhileSaving(RunningProgram& program, const QString& project)
{
    const FileDescriptor watch(inotify_init1(IN_CLOEXEC));
    ASSERT_GE(inotify_add_watch(watch.get(), QFile::encodeName(QFileInfo(project).path()).constData(), IN_CREATE), 0);
    const auto keys = program.startPressing(QStringList(50, "ctrl+s"), QFileInfo(project).fileName());
    const QByteArray name = QFile::encodeName(QFileInfo(project).fileName());
    alignas(inotify_event) char events[4096];
    for (bool writing = false; !writing;) {
        pollfd ready{watch.get(), POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, 60'000), 1) << "no save begins";
        const ssize_t length = read(watch.get(), events, sizeof events);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            writing = writing || (event->len > 0 && QByteArray(event->name).startsWith(name + '.'));
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    program.kill();
    // Stopped between a key's press and its release, the presser would leave Control held on the display for the
    // tests that follow in this process.
    keys->stop();
    run("xdotool", {"keyup", "ctrl", "s"});
}

/// Whether @p project still holds the production that was saved: whole JSON with all its inputs.
testing::AssertionResult isWhole(const QString& project, qsizetype inputs)
{
    const std::optional<QByteArray> left = readFile(project);
    QJsonParseError parsing{};
    const QJsonDocument whole = QJsonDocument::fromJson(left.value_or(""), &parsing);
    if (parsing.error != QJsonParseError::NoError)
        return testing::AssertionFailure() << "the project is no JSON: " << parsing.errorString().toStdString();
    if (whole["sources"].toArray().size() != inputs)
        return testing::AssertionFailure() << "the project has " << whole["sources"].toArray().size() << " inputs";
    return testing::AssertionSuccess();
}

TEST(FaultsOnAir, AKillLosesNeitherTheRecordingNorTheLastSavedProject)
{
    constexpr int kInputs = 21;
    QString project;
    {
        OnAir show;
        for (int copy = 1; copy < kInputs; ++copy)
            httpPost("/api/debug/loadMedia", R"({"path": ")" + show.clip.toUtf8() + "\"}");
        ASSERT_TRUE(httpPost("/api/record/start", R"({"path": "take.mkv"})")["started"].toBool());

        constexpr char kSaved[] = "Project saved: ";
        show.program.press({"ctrl+shift+s"});
        show.program.press({"Return"}, "Sauvegarder le projet");
        ASSERT_TRUE(show.program.logs(kSaved));
        const QString log = show.program.log();
        const qsizetype pathAt = log.indexOf(kSaved) + qsizetype(std::size(kSaved)) - 1;
        project = log.mid(pathAt, log.indexOf('\n', pathAt) - pathAt);
        ASSERT_TRUE(isWhole(project, kInputs)) << project.toStdString();
        ASSERT_TRUE(waitFor([] { return QFileInfo("take.mkv").size() > 300'000; }));

        killWhileSaving(show.program, project);
        EXPECT_TRUE(isWhole(project, kInputs));
    }
    const MediaInfo take = probe("take.mkv");
    EXPECT_EQ(take.format, "matroska,webm");
    EXPECT_GT(take.frames, 10);
    EXPECT_FALSE(decodeFrame("take.mkv", take.frames - 1).isNull());

    // Each kill lands at another point of a save.
    for (int round = 0; round < 3; ++round) {
        RunningProgram program;
        program.press({"ctrl+o"});
        // Typed, the path would open a list of completions that takes some of the keys.
        QGuiApplication::clipboard()->setText(project);
        program.press({"ctrl+v", "Return"}, "Ouvrir un projet");
        ASSERT_TRUE(program.logs("Project opened: " + project));
        killWhileSaving(program, project);
        EXPECT_TRUE(isWhole(project, kInputs)) << "round " << round;
    }
}

} // namespace
} // namespace sorvane::test
