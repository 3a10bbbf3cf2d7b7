#include "core/Files.h"
#include "e2e/RunningProgram.h"
#include "support/Clips.h"
#include "support/MediaProbe.h"
#include "support/RtmpServer.h"
#include "support/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace sorvane::test {
namespace {

constexpr char kStreamKey[] = "show";

/// A program on air: a moving clip on the program monitor.
struct OnAir {
    OnAir()
    {
        EXPECT_TRUE(post("/api/debug/loadMedia", R"({"path": ")" + clip.toUtf8() + "\"}")["loaded"].toBool());
        post("/api/debug/take");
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

    ASSERT_TRUE(post("/api/debug/startStream")["started"].toBool());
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
    // A full disk refuses writes; a file-size limit does the same but also sends a signal, which the program is
    // spared here as it inherits what this process ignores.
    std::signal(SIGXFSZ, SIG_IGN);
    OnAir show;
    ASSERT_TRUE(post("/api/record/start", R"({"path": "take.mkv"})")["started"].toBool());
    const auto logSize = [] { return QFileInfo("logs/sorvane.log").size(); };
    ASSERT_TRUE(waitFor([&] { return QFileInfo("take.mkv").size() > logSize() + 1'000'000; }));

    // The log keeps some room to tell of the failure.
    rlimit usual{};
    ASSERT_EQ(prlimit(pid_t(show.program.pid()), RLIMIT_FSIZE, nullptr, &usual), 0);
    const rlim_t room = rlim_t(logSize() + 200'000);
    const rlimit full{room, usual.rlim_max};
    ASSERT_EQ(prlimit(pid_t(show.program.pid()), RLIMIT_FSIZE, &full, nullptr), 0);
    EXPECT_TRUE(show.program.logs("RecordingEngine: cannot write 'take.mkv'"));
    EXPECT_TRUE(show.program.keepsMoving());

    ASSERT_EQ(prlimit(pid_t(show.program.pid()), RLIMIT_FSIZE, &usual, nullptr), 0);
    EXPECT_TRUE(show.program.logs("RecordingEngine: the earlier recording is now"));
    EXPECT_TRUE(waitFor([&] { return QFileInfo("take.mkv").size() > qint64(room); }));
    EXPECT_TRUE(post("/api/record/stop")["stopped"].toBool());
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
    EXPECT_FALSE(post("/api/debug/loadMedia", R"({"path": ")" + show.clip.toUtf8() + "\"}")["loaded"].toBool());
    EXPECT_TRUE(show.program.logs("debug/loadMedia: file does not exist"));
    EXPECT_TRUE(show.program.keepsMoving());
    EXPECT_EQ(show.program.quit(), 0);
}

TEST(FaultsOnAir, AKillLosesNeitherTheRecordingNorTheLastSavedProject)
{
    OnAir show;
    for (int copy = 0; copy < 20; ++copy)
        post("/api/debug/loadMedia", R"({"path": ")" + show.clip.toUtf8() + "\"}");
    ASSERT_TRUE(post("/api/record/start", R"({"path": "take.mkv"})")["started"].toBool());

    constexpr char kSaved[] = "Project: saved ";
    show.program.press({"ctrl+shift+s"});
    show.program.press({"Return"}, "Sauvegarder le projet");
    ASSERT_TRUE(show.program.logs(kSaved));
    const QString log = show.program.log();
    const qsizetype pathAt = log.indexOf('\'', log.indexOf(kSaved)) + 1;
    const QString project = log.mid(pathAt, log.indexOf('\'', pathAt) - pathAt);
    const std::optional<QByteArray> saved = readFile(project);
    ASSERT_TRUE(saved && saved->size() > 10'000) << project.toStdString();
    ASSERT_TRUE(waitFor([] { return QFileInfo("take.mkv").size() > 300'000; }));

    // Saves queue up behind each other, and the kill comes while the next ones are being written.
    show.program.press(QStringList(20, "ctrl+s"));
    EXPECT_TRUE(waitFor([&] { return show.count(kSaved) >= 3; }));
    show.program.kill();

    const std::optional<QByteArray> left = readFile(project);
    ASSERT_TRUE(left);
    QJsonParseError parsing;
    const QJsonDocument whole = QJsonDocument::fromJson(*left, &parsing);
    EXPECT_EQ(parsing.error, QJsonParseError::NoError);
    EXPECT_EQ(whole["sources"].toArray().size(), 21);

    const MediaInfo take = probe("take.mkv");
    EXPECT_EQ(take.format, "matroska,webm");
    EXPECT_GT(take.frames, 10);
    EXPECT_FALSE(decodeFrame("take.mkv", take.frames - 1).isNull());
}

} // namespace
} // namespace sorvane::test
