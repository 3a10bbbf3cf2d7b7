#include "core/Files.h"
#include "core/Logger.h"
#include "core/PeerLog.h"
#include "sources/FFmpegMessages.h"
#include "support/Log.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

namespace sorvane {
namespace {

// What a peer names reaches the libraries' messages: a terminal command or a line break in it must not reach the
// terminal, nor a key the log.
TEST(LibraryMessages, AreLoggedEscapedAndMaskedLikeOurOwn)
{
    const auto restore = qScopeGuard([] {
        av_log_set_callback(av_log_default_callback);
        qInstallMessageHandler(nullptr);
        test::captureLog();
    });
    Logger::init("logs");
    maskFFmpegMessages();
    const char forged[] = "\x1b[2J\x1b]0;title\x07\n[sorvane] [error] forged";
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    av_log(nullptr, AV_LOG_ERROR, "Cannot open rtmp://host/app/secretkey%s", forged);
    av_log(nullptr, AV_LOG_ERROR, " in two pieces\n");
    av_log(nullptr, AV_LOG_INFO, "chatter\n");
    qWarning("Qt read %s", forged);
    Logger::get()->flush();
    const std::string printed = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed.find('\x1b' + std::string("[2J")), std::string::npos);
    EXPECT_EQ(printed.find("secretkey"), std::string::npos);
    const QList<QByteArray> lines = readFile("logs/sorvane.log").value().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << readFile("logs/sorvane.log").value().toStdString();
    EXPECT_TRUE(lines[0].contains("[error] FFmpeg: Cannot open rtmp://host/app/****")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("\\n[sorvane] [error] forged in two pieces")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("[warning] Qt: Qt read \\x1b[2J\\x1b]0;title\\x07\\n[sorvane] [error] forged"))
        << lines[1].toStdString();

    // A message that a peer can make Qt repeat, such as the image reader's for each broken picture, is paced.
    for (int i = 0; i < 100; ++i)
        qWarning("Not a JPEG file");
    Logger::get()->flush();
    EXPECT_LE(readFile("logs/sorvane.log").value().count("Not a JPEG file"), qsizetype(PeerLog::kBurst));
}

} // namespace
} // namespace sorvane
