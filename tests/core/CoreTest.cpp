#include "core/Files.h"
#include "core/ImageFile.h"
#include "core/Logger.h"
#include "core/OutsideText.h"
#include "core/Painting.h"
#include "core/RetryRule.h"
#include "core/Secrets.h"
#include "core/Time.h"
#include "support/Fifo.h"
#include "support/FullDisk.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QDir>
#include <QScopeGuard>

#include <climits>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Files, FailedWriteKeepsTheOldContents)
{
    ASSERT_TRUE(writeFileAtomically("show.json", "old"));

    QString error;
    WriteStep failed = WriteStep::Open;
    bool wroteSmall = true;
    bool wroteLarge = true;
    {
        const test::FullDisk full;
        wroteSmall = writeFileAtomically("show.json", QByteArray(100, 'x'), &error, &failed);
        wroteLarge = writeFileAtomically("show.json", QByteArray(100'000, 'x'));
    }

    EXPECT_FALSE(wroteSmall);
    EXPECT_FALSE(wroteLarge);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(failed, WriteStep::Write);
    EXPECT_FALSE(writeFileAtomically("no/folder/show.json", "new", nullptr, &failed));
    EXPECT_EQ(failed, WriteStep::Open);
    EXPECT_EQ(readFile("show.json"), "old");
    EXPECT_FALSE(readFile("missing.json"));
}

TEST(Logger, WritesItsFileAndSurvivesAFolderItCannotCreate)
{
    const auto restore = qScopeGuard(test::captureLog);
    Logger::init("logs");
    Logger::get()->info("name={}", QString("Décor"));
    EXPECT_TRUE(readFile("logs/sorvane.log").value().contains("name=Décor"));
    EXPECT_EQ(QDir("logs").entryList(QDir::Files | QDir::Hidden), QStringList{"sorvane.log"});

    Logger::init("logs/sorvane.log/below-a-file");
    EXPECT_EQ(Logger::get()->sinks().size(), 1u);
}

TEST(Logger, KeepsEveryMessageOnItsLineWhoeverWroteIt)
{
    const auto restore = qScopeGuard(test::captureLog);
    Logger::init("logs");
    const QString forged = QString("fade\n[2026-01-01 00:00:00.000] [sorvane] [error] RecordingEngine: disk full\r\t") +
                           QChar(0x1b) + "[2J" + QChar(0x85) + QChar(0x2028) + QChar(0x202e) + QChar(0x200f) +
                           QChar(0x200b) + QString::fromUcs4(U"\U000E0001") + "é";
    Logger::get()->info("transition type={} done", forged);
    Logger::get()->flush();

    const QList<QByteArray> lines = readFile("logs/sorvane.log").value().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(
        "[sorvane] [info] transition type=fade\\n[2026-01-01 00:00:00.000] [sorvane] [error] "
        "RecordingEngine: disk full\\r\\t\\x1b[2J\\u0085\\u2028\\u202e\\u200f\\u200b\\ue0001\xc3\xa9 done"))
        << lines[0].toStdString();
}

TEST(Secrets, AreMaskedWhereverTheyStand)
{
    const struct {
        QString text;
        QStringList known;
        QString masked;
    } cases[] = {
        {"rtmp://host/app/key", {}, "rtmp://host/app/****"},
        {"open RTMPS://host:443/app/key?sig=a/b failed", {}, "open RTMPS://host:443/app/**** failed"},
        {"rtmp://host/app/a/b", {}, "rtmp://host/app/****"},
        {"rtmp://host/app/", {}, "rtmp://host/app/"},
        {"srt://host:9000/a/b?streamid=abc", {"a/b"}, "srt://host:9000/****?streamid=****"},
        {"srt://host:9000?passphrase=abc&mode=caller", {}, "srt://host:9000?passphrase=****&mode=caller"},
        {"rtsp://me:p@ss@host/live/key", {"", "key"}, "rtsp://****@host/live/****"},
        {"udp://host:5000", {}, "udp://host:5000"},
    };
    for (const auto& [text, known, masked] : cases)
        EXPECT_EQ(maskSecrets(text, known), masked);
}

TEST(ImageFile, OpensOnlyRegularFilesAndSaysOnceWhyNot)
{
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save("picture.png"));
    ASSERT_TRUE(QFile::copy("picture.png", "no-suffix"));
    EXPECT_EQ(readImageFile("picture.png").size(), QSize(4, 2));
    EXPECT_EQ(readImageFile("no-suffix").size(), QSize(4, 2));

    const test::Fifo fifo("pipe.png");
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(QFile::link("pipe.png", "link.png"));
    ASSERT_TRUE(QDir().mkdir("folder.png"));
    const TimePoint start = steadyNow();
    for (const char* path : {"pipe.png", "link.png", "folder.png", "/dev/zero", "pipe.png", "missing.png", ""})
        EXPECT_TRUE(readImageFile(path).isNull()) << path;
    EXPECT_LT(steadyNow() - start, test::Fifo::kPatience / 2);
    EXPECT_EQ(test::logCount("is not a regular file"), 4);
    EXPECT_EQ(test::logCount("Image 'pipe.png' is not a regular file"), 1);
}

TEST(Time, ALateSlotShiftsNoneOfTheSlotsAfterIt)
{
    using std::chrono::milliseconds;
    const TimePoint slot{std::chrono::seconds(100)};
    // How late the slot's work ends, and where the next slot then lies.
    const std::pair<int, int> cases[] = {{0, 16}, {15, 16}, {16, 32}, {20, 32}, {31, 32}, {32, 48}, {100, 112}};
    for (const auto& [late, next] : cases) {
        EXPECT_EQ(nextSlot(slot, slot + milliseconds(late), milliseconds(16)), slot + milliseconds(next))
            << late << " ms late";
    }
}

TEST(RetryRule, WaitsDoubleUpToTheLongestForAsManyTriesAsAllowed)
{
    using std::chrono::milliseconds;
    const struct {
        RetryRule rule;
        std::vector<int> waitsMs; ///< Before each try allowed, and then none.
    } cases[] = {
        {{milliseconds(2000), milliseconds(30000), 10},
         {2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000, 30000, 30000}},
        {{milliseconds(2000), milliseconds(15000), RetryRule::kWithoutEnd}, {2000, 4000, 8000, 15000, 15000, 15000}},
        {{milliseconds(0), milliseconds(30000), 3}, {0, 0, 0}},
        {{milliseconds(-5), milliseconds(30000), 2}, {0, 0}},
        {{milliseconds(2000), milliseconds(30000), 0}, {}},
    };
    for (const auto& [rule, waitsMs] : cases) {
        for (int attempt = 0; attempt < int(waitsMs.size()); ++attempt) {
            EXPECT_TRUE(rule.allows(attempt)) << attempt;
            EXPECT_EQ(rule.delayBefore(attempt).count(), waitsMs[size_t(attempt)]) << attempt;
        }
        EXPECT_EQ(rule.allows(int(waitsMs.size())), rule.attempts == RetryRule::kWithoutEnd);
    }
    const RetryRule endless{milliseconds(2000), milliseconds(15000)};
    EXPECT_EQ(endless.delayBefore(INT_MAX).count(), 15000) << "no count of tries overflows the wait";
}

TEST(OutsideText, ShowsOneLineWithoutControlsAndCutsNamesBetweenCharacters)
{
    const struct {
        QString text;
        QString shown;
    } texts[] = {
        {"Ann", "Ann"},
        {"a\r\n\r\nb\tc\vd", "a b c d"},
        {QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + QChar(0x85) + "c", "a b c"},
        {QString("\x1b[2Jx\x7f") + QChar(0x202e) + "metsyS" + QChar(0x2066) + QChar(0), "[2JxmetsyS"},
        {QString("a") + QChar(0x200e) + "b" + QChar(0x200f) + "c" + QChar(0x061c) + "d", "abcd"},
        {QString::fromUtf8("Zoé \xf0\x9f\x8e\xa5"), QString::fromUtf8("Zoé \xf0\x9f\x8e\xa5")},
        {QString("Cam%1ille%2").arg(QChar(0x200b), QChar(0xfeff)), "Camille"},
        // The joiner makes one emoji of several.
        {QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb"),
         QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb")},
    };
    for (const auto& [text, shown] : texts)
        EXPECT_EQ(outsideText(text), shown) << text.toStdString();

    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(outsideName("abcdef", 6), "abcdef");
    EXPECT_EQ(outsideName("abcdefg", 6), "abcde" + ellipsis);
    EXPECT_EQ(outsideName("ab\ncdefg", 6), "ab cd" + ellipsis);
    // An emoji is two UTF-16 units, an accent may be a character of its own: neither is split.
    EXPECT_EQ(outsideName(QString::fromUtf8("abcd\xf0\x9f\x8e\xa5xyz"), 6), "abcd" + ellipsis);
    EXPECT_EQ(outsideName(QString::fromUtf8("abcde\xcc\x81xyz"), 6), "abcd" + ellipsis);
    EXPECT_EQ(outsideName(QString(1000, 'x')).size(), kLongestOutsideName);
    // A long text is read only as far as the name needs, even where what is not shown comes first.
    EXPECT_EQ(outsideName(QString(1000, QChar(0x200b)) + "abcdefg", 6), "abcde" + ellipsis);
    EXPECT_EQ(outsideName(QString(1000, QChar(0x200b)) + "abcdef", 6), "abcdef");
    EXPECT_EQ(outsideName(QString(27, 'x') + QString::fromUtf8("\xf0\x9f\x8e\xa5") + QString(1000, 'y'), 28),
              QString(27, 'x') + ellipsis);
}

TEST(Painting, PixelBudgetRefusesWhatCannotBeAllocated)
{
    EXPECT_TRUE(fitsPixelBudget(7680, 4320));
    for (const double side : {0.0, -1.0, 20'000.0, 1e30, double(NAN), double(INFINITY)})
        EXPECT_FALSE(fitsPixelBudget(side, side)) << side;
}

TEST(Painting, MissingFontsBecomeLiberation)
{
    EXPECT_EQ(installedFontFamily("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(installedFontFamily("No Such Grotesque"), "Liberation Sans");
    EXPECT_EQ(installedFontFamily("No Such Mono"), "Liberation Mono");
}

} // namespace
} // namespace sorvane
