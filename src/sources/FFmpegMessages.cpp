#include "sources/FFmpegMessages.h"

#include "core/Secrets.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>

namespace sorvane {
namespace {

void printMasked(void* sender, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_WARNING)
        return;
    thread_local int startsLine = 1;
    char text[4096];
    av_log_format_line2(sender, level, format, arguments, text, sizeof text, &startsLine);
    std::fputs(qUtf8Printable(maskSecrets(text)), stderr);
}

} // namespace

void maskFFmpegMessages()
{
    av_log_set_callback(printMasked);
}

} // namespace sorvane
