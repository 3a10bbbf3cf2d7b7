/*
 * Ties FFmpeg objects to unique_ptr types that release them with the matching FFmpeg function, and
 * turns FFmpeg's error codes into text.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

/// Owning pointers to FFmpeg's objects.
namespace sorvane::ffmpeg {

/// Most of FFmpeg's destructors take the address of the pointer.
template <auto Free>
struct FreeByAddress {
    // Free() sets the pointer it is given to null, which here is only the local parameter.
    void operator()(auto* object) const { Free(&object); }
};

struct FreeScaler {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

using CodecContext = std::unique_ptr<AVCodecContext, FreeByAddress<avcodec_free_context>>;
using Frame = std::unique_ptr<AVFrame, FreeByAddress<av_frame_free>>;
using InputContext = std::unique_ptr<AVFormatContext, FreeByAddress<avformat_close_input>>;
using Packet = std::unique_ptr<AVPacket, FreeByAddress<av_packet_free>>;
using Resampler = std::unique_ptr<SwrContext, FreeByAddress<swr_free>>;
using Scaler = std::unique_ptr<SwsContext, FreeScaler>;

inline std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code that it does not know, av_strerror() still writes a generic text, so the result
    // is usable either way.
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace sorvane::ffmpeg
