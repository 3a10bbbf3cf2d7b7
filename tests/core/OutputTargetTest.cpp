#include "core/OutputTarget.h"
#include "support/NotFiles.h"

#include <QFile>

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
        {"udp://127.0.0.1:1234", true},
        {"rtp://127.0.0.1:5004", true},
        {"rtsp://127.0.0.1:8554/live", true},
        {"new.flv", true},
        {"file:new.flv", true},
        {"earlier.flv", true},
        {"/no/such/folder/new.flv", true},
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
    for (const QString path : {"take.mkv", "file:take.mkv", "earlier.MKV", "pipe:1", "rtmp://127.0.0.1/live"})
        EXPECT_FALSE(recordingRefusal(path, ".mkv")) << path.toStdString();
    EXPECT_EQ(withoutFileScheme("file:take.mkv"), "take.mkv");
    EXPECT_EQ(withoutFileScheme("take.mkv"), "take.mkv");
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
