#pragma once

#include "sources/FFmpeg.h"

#include <cstdint>
#include <memory>

namespace sorvane {

/// Decodes one stream of an open file and gives each frame a sane time. One thread at a time.
class StreamDecoder {
public:
    /// Empty when the stream's codec is not available.
    static std::unique_ptr<StreamDecoder> open(AVFormatContext& file, AVStream& stream);

    StreamDecoder(AVFormatContext& file, AVStream& stream, ffmpeg::CodecContext codec);

    /// A null @p packet marks the end of the stream.
    void send(const AVPacket* packet);

    /// Fills @p frame, with `pts` and `pkt_duration` in microseconds from the start of the file.
    bool receive(AVFrame& frame);

    /// Whether the end was sent and every frame has been received.
    bool isDrained() const { return m_drained; }

    /// Forgets everything in flight, after a seek.
    void restartAt(int64_t positionUs);

    const AVStream& stream() const { return m_stream; }
    double fps() const { return m_fps; }

private:
    int64_t toFileTime(int64_t timestamp) const;
    int64_t startOf(const AVFrame& frame);
    int64_t durationOf(const AVFrame& frame) const;
    void trimEncoderPadding(AVFrame& frame) const;

    const AVFormatContext& m_file;
    const AVStream& m_stream;
    const ffmpeg::CodecContext m_codec;
    const double m_fps;
    int64_t m_expectedUs = 0;
    int64_t m_spliceOffsetUs = 0;
    bool m_hasDecoded = false;
    bool m_endSent = false;
    bool m_drained = false;
};

} // namespace sorvane
