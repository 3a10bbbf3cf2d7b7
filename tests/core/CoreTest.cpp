#include "core/Files.h"
#include "core/Logger.h"
#include "core/Painting.h"
#include "core/Secrets.h"
#include "support/FullDisk.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QDir>
#include <QScopeGuard>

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
