#include "core/OutputTarget.h"
#include "support/NotFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

using namespace outputTarget;

TEST(OutputTarget, PeersStreamOnlyToNetworkAddressesAndFiles)
{
    const NotFiles notFiles;
    QFile earlier("earlier.flv");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));

    const std::pair<QString, bool> cases[] = {
        {"rtmp://127.0.0.1/live/key", true},
        {"rtmps://127.0.0.1/live/key", true},
        {"srt://127.0.0.1:9000?mode=caller", true},
        {"srt://127.0.0.1:9000?mode=caller&latency=120000&passphrase=secret&streamid=#!::r=live", true},
        {"srt://127.0.0.1:9000?mode=listener", false},
        {"srt://127.0.0.1:9000?localport=8190", false},
        {"udp://127.0.0.1:1234", true},
        {"udp://127.0.0.1:1234?pkt_size=1316&fifo_size=1000000", true},
        {"udp://127.0.0.1:1234?localport=8190&reuse=1", false},
        {"udp://127.0.0.1:1234?pkt_size=1316&reuse", false},
        {"udp://127.0.0.1:1234?localaddr=192.168.1.20", false},
        {"rtp://127.0.0.1:5004?localrtpport=8190", false},
        {"rtmp://127.0.0.1/live/key?token=abc&localport=1", true},
        {"udp://127.0.0.1:65535", true},
        {"udp://127.0.0.1:0", false},
        {"udp://127.0.0.1:99999", false},
        {"udp://127.0.0.1:12a", false},
        {"rtmp://me:pass@127.0.0.1:70000/live/key", false},
        {"rtmp://[::1]:1935/live/key", true},
        {"rtmp://[::1]:-1/live/key", false},
        {"rtp://127.0.0.1:5004", true},
        {"rtsp://127.0.0.1:8554/live", true},
        {"new.flv", true},
        {"file:new.flv", true},
        {"earlier.flv", true},
        {"/no/such/folder/new.flv", true},
        {"new.sh", false},
        {"new.FLV", true},
        {"pipe:1", false},
        {"tcp://127.0.0.1:1935", false},
        {"concat:earlier.flv|new.flv", false},
        {"subfile,,start,0,end,0,,:earlier.flv", false},
        {"crypto+file:new.flv", false},
        {"http://127.0.0.1/live", false},
        {"RTMP://127.0.0.1/live/key", false},
        {"a:new.flv", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(!streamRefusal(url, ".flv"), allowed) << url.toStdString();
    for (const QByteArray& path : NotFiles::paths()) {
        EXPECT_TRUE(streamRefusal(path, ".flv")) << path.toStdString();
        EXPECT_TRUE(recordingRefusal(path, ".mkv")) << path.toStdString();
    }
    EXPECT_EQ(*recordingRefusal("folder", ".mkv"), "'folder' is a folder");
    EXPECT_EQ(*streamRefusal("file:notes.txt", ".flv"), "'notes.txt' is a file that does not end in .flv");
    EXPECT_EQ(*streamRefusal("pipe:1", ".flv"),
              "a stream goes to a file or to rtmp, rtmps, srt, udp, rtp, rtsp, not to 'pipe:'");
}

TEST(OutputTarget, RecordingsGoToNewOrEarlierFilesOfTheirKind)
{
    QFile earlier("earlier.MKV");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    for (const QString path : {"take.mkv", "file:take.mkv", "earlier.MKV", "/no/such/folder/take.mkv"})
        EXPECT_FALSE(recordingRefusal(path, ".mkv")) << path.toStdString();
    for (const QString path : {"take.sh", "pipe:1", "rtmp://127.0.0.1/live", "take.mkv.sh"})
        EXPECT_TRUE(recordingRefusal(path, ".mkv")) << path.toStdString();
    EXPECT_EQ(*recordingRefusal("new.sh", ".mkv"), "'new.sh' would be a new file, and a new file must end in .mkv");
    EXPECT_EQ(withoutFileScheme("file:take.mkv"), "take.mkv");
    EXPECT_EQ(withoutFileScheme("take.mkv"), "take.mkv");
    EXPECT_EQ(localFile("file:take.flv"), "take.flv");
    EXPECT_EQ(localFile("/shows/take.flv"), "/shows/take.flv");
    EXPECT_EQ(localFile("rtmp://127.0.0.1/live"), std::nullopt);
}

TEST(OutputTarget, ALinkIsJudgedByWhatItNames)
{
    QFile settings("settings.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write("[General]\n") > 0);
    settings.close();
    QFile earlier("earlier.flv");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir().mkdir("folder.flv"));
    const std::pair<QString, QString> links[] = {
        {"settings_link.flv", "settings.conf"},
        {"folder_link.flv", "folder.flv"},
        {"new_link.flv", "new.sh"},
        {"circle_a.flv", "circle_b.flv"},
        {"circle_b.flv", "circle_a.flv"},
        {"take_link.flv", "earlier.flv"},
        {"to_new.sh", "new.flv"},
        {"chain.flv", "settings_link.flv"},
    };
    for (const auto& [link, target] : links)
        ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();

    const std::pair<QString, bool> cases[] = {
        {"settings_link.flv", false}, {"file:settings_link.flv", false},
        {"folder_link.flv", false},   {"new_link.flv", false},
        {"circle_a.flv", false},      {"chain.flv", false},
        {"take_link.flv", true},      {"to_new.sh", true},
    };
    for (const auto& [path, allowed] : cases)
        EXPECT_EQ(!streamRefusal(path, ".flv"), allowed) << path.toStdString();
    EXPECT_EQ(*streamRefusal("settings_link.flv", ".flv"),
              QString("'settings_link.flv', a link to '%1', is a file that does not end in .flv")
                  .arg(QFileInfo("settings.conf").absoluteFilePath()));
    EXPECT_THAT(streamRefusal("new_link.flv", ".flv")->toStdString(),
                testing::EndsWith("would be a new file, and a new file must end in .flv"));
    EXPECT_EQ(*streamRefusal("circle_a.flv", ".flv"), "'circle_a.flv' is a link that leads round in a circle");
    EXPECT_TRUE(recordingRefusal("settings_link.flv", ".mkv"));
}

TEST(OutputTarget, ATargetIsJudgedOnTheStringThatWillBeOpened)
{
    // Each would pass the rules read on the whole string, and then open the file before its NUL.
    const NotFiles notFiles;
    QFile settings("settings.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write("[General]\n") > 0);
    settings.close();
    const QString nul(QChar(0));
    const QString cases[] = {
        "settings.conf" + nul + ".mkv",
        "file:settings.conf" + nul + ".mkv",
        "fifo" + nul + ".mkv",
        "/dev/null" + nul + ".mkv",
        "take\n.mkv",
        "take\r.mkv",
        "take\t.mkv",
        "take\x1b[2J.mkv",
        "take\x7f.mkv",
        QString("take%1.mkv").arg(QChar(0x85)),
        "rtmp://127.0.0.1/live/key" + nul + ".flv",
        "srt://127.0.0.1:9000\n",
    };
    const QString invisible[] = {
        QString("take%1.mkv").arg(QChar(0x200b)),
        QString("%1vkm.take").arg(QChar(0x202e)),
        QString("take%1.mkv").arg(QChar(0xfeff)),
        "take" + QString::fromUcs4(U"\U000E0001") + ".mkv",
    };
    for (const QString& target : invisible) {
        EXPECT_THAT(recordingRefusal(target, ".mkv").value_or("").toStdString(),
                    testing::HasSubstr("invisible format character"))
            << target.toStdString();
    }
    EXPECT_THAT(controlCharacterRefusal(invisible[3])->toStdString(), testing::EndsWith("U+E0001"));
    for (const QString& target : cases) {
        const QString suffix = target.startsWith("rtmp") || target.startsWith("srt") ? ".flv" : ".mkv";
        EXPECT_THAT(streamRefusal(target, suffix).value_or("").toStdString(), testing::HasSubstr("control character"))
            << target.toStdString();
        EXPECT_TRUE(recordingRefusal(target, ".mkv")) << target.toStdString();
        EXPECT_TRUE(controlCharacterRefusal(target)) << target.toStdString();
    }
    EXPECT_EQ(*recordingRefusal("settings.conf" + nul + ".mkv", ".mkv"),
              "'settings.conf.mkv' holds the control character U+0000");
    for (const QString text : {"take.mkv", "Prise de vue é ✓.mkv", "rtmp://127.0.0.1/live/key"})
        EXPECT_FALSE(controlCharacterRefusal(text)) << text.toStdString();
    EXPECT_TRUE(notFiles.untouched());
}

TEST(OutputTarget, FFmpegOpensOnlyTheProtocolsOfTheScheme)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rtmp://127.0.0.1/live/key", "rtmp,tcp"},
        {"rtmps://127.0.0.1/live/key", "rtmps,tls,tcp"},
        {"https://127.0.0.1/live.m3u8", "https,tls,tcp"},
        {"rtsp://127.0.0.1:8554/live", "rtp,udp,tcp"},
        {"file:take.mkv", "file"},
        {"/tmp/take.mkv", "file"},
        {"pipe:1", ""},
        {"tcp://127.0.0.1:1935", ""},
        {"subfile,,start,0,end,0,,:/etc/passwd", ""},
    };
    for (const auto& [url, protocols] : cases)
        EXPECT_EQ(ffmpegProtocols(url), protocols) << url;
}

} // namespace
} // namespace sorvane::test
