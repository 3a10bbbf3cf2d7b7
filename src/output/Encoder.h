#pragma once

#include "output/EncoderConfig.h"
#include "sources/AVFrameBundle.h"
#include "sources/FFmpeg.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane {

/// Turns RGBA pictures into BT.709 video packets, with the best encoder that opens on this machine. It knows nothing
/// of containers. One thread at a time.
class Encoder {
public:
    /// Where the codec's parameter sets go. The container decides, and the encoder must know before it opens.
    enum class Headers { InStream, Global };

    /// Times are in frames. The data lasts only for the call.
    std::function<void(const uint8_t* data, int size, int64_t pts, int64_t dts, bool keyframe)> onPacket;

    /// How soon a packet must follow its picture. A file can wait for it, which lets the software encoder work on
    /// several pictures at once instead of cutting each one into slices that all have to be done before the next: on a
    /// busy machine that keeps up at twice the rate.
    enum class Latency { Low, Any };

    /// Closes whatever is open first, so the next picture is a key frame with time 0.
    bool init(const EncoderConfig& config, Headers headers = Headers::InStream, Latency latency = Latency::Low);

    /// A picture of the configured size, top row first.
    bool encodeFrame(const uint8_t* rgba, int stride);

    /// A frame of any size. Without @p pts it follows the one before.
    bool encodeFrame(const AVFrameBundle& frame, std::optional<int64_t> pts = {});

    /// Delivers the last packets. No picture is accepted until the next init().
    bool flush();
    void close();

    std::string codecName() const;

    /// Null while closed.
    const AVCodecContext* context() const { return m_codec.get(); }

private:
    bool openHardwareCodec();
    bool tryOpenCodec(const char* name, EncoderConfig::HwAccel kind);
    bool openSoftwareCodec();
    bool trySoftwareCodec(const AVCodec& codec, AVPixelFormat format);
    ffmpeg::CodecContext makeContext(const AVCodec& codec, AVPixelFormat format) const;
    bool adopt(ffmpeg::CodecContext codec);
    bool prepareScaler(QSize source);
    bool encode(const uint8_t* topRow, int stride, QSize size, int64_t pts);
    bool wrapSource(const uint8_t* topRow, int stride, QSize size);
    bool drainPackets();

    EncoderConfig m_config;
    Headers m_headers = Headers::InStream;
    Latency m_latency = Latency::Low;
    ffmpeg::CodecContext m_codec;
    ffmpeg::Frame m_frame;
    /// The caller's picture, lent for one conversion.
    ffmpeg::Frame m_source;
    ffmpeg::Packet m_packet;
    ffmpeg::Scaler m_scaler;
    QSize m_scalerSource;
    int64_t m_nextPts = 0;
};

} // namespace sorvane
