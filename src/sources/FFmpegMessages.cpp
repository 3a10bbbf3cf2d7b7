#include "sources/FFmpegMessages.h"

#include "core/Logger.h"
#include "core/Secrets.h"

extern "C" {
#include <libavutil/log.h>
}

#include <string>

namespace sorvane {
namespace {

/// A line that never ends is written in pieces of this size.
constexpr size_t kLongestLine = 4096;

thread_local std::stop_token t_silencedBy;

void logMasked(void* sender, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_WARNING || t_silencedBy.stop_requested())
        return;
    // The libraries write a line in pieces, each thread its own; the last piece ends it.
    thread_local int startsLine = 1;
    thread_local std::string line;
    char text[kLongestLine];
    av_log_format_line2(sender, level, format, arguments, text, sizeof text, &startsLine);
    line += text;
    if (!line.ends_with('\n') && line.size() < kLongestLine)
        return;
    while (line.ends_with('\n'))
        line.pop_back();
    if (!line.empty())
        Logger::get()->log(level <= AV_LOG_ERROR ? spdlog::level::err : spdlog::level::warn, "FFmpeg: {}",
                           maskSecrets(QString::fromStdString(line)));
    line.clear();
}

} // namespace

void maskFFmpegMessages()
{
    av_log_set_callback(logMasked);
}

void silenceFFmpegMessagesOnThisThread(std::stop_token stop)
{
    t_silencedBy = std::move(stop);
}

} // namespace sorvane
