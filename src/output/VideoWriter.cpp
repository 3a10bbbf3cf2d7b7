/*
 * Numbers frames, encodes them and passes each packet to the container through the encoder's
 * onPacket callback. prepare() must come before open(), which fails without an open encoder.
 * write() picks a slot from the capture time and append() takes the next free one; both end in
 * encode().
 */
#include "output/VideoWriter.h"

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr int kVideoStream = 0;

} // namespace

VideoWriter::VideoWriter() : m_packet(av_packet_alloc())
{
    m_encoder.onPacket = [this](const uint8_t* data, int size, int64_t pts, int64_t dts, bool keyframe) {
        m_packet->data = const_cast<uint8_t*>(data);
        m_packet->size = size;
        m_packet->pts = pts;
        m_packet->dts = dts;
        m_packet->duration = 1; // Without one, MP4 hides the last frame.
        m_packet->flags = keyframe ? AV_PKT_FLAG_KEY : 0;
        m_container.write(kVideoStream, *m_packet);
    };
}

bool VideoWriter::prepare(const ContainerTarget& target, const EncoderConfig& config)
{
    // An encoder that is already open ignores a new config or target until close().
    return m_encoder.context() ||
           m_encoder.init(config, target.needsGlobalHeader() ? Encoder::Headers::Global : Encoder::Headers::InStream,
                          target.isFile() ? Encoder::Latency::Any : Encoder::Latency::Low);
}

bool VideoWriter::open(const ContainerTarget& target, std::vector<const AVCodecContext*> soundEncoders)
{
    if (!m_encoder.context())
        return false;
    m_firstCapture.reset();
    m_nextPts = 0;
    m_framesWritten = 0;
    // The picture's context goes first, so that its stream index is kVideoStream.
    soundEncoders.insert(soundEncoders.begin() + kVideoStream, m_encoder.context());
    return m_container.open(target, soundEncoders);
}

bool VideoWriter::write(const AVFrameBundle& frame, TimePoint captured)
{
    if (!isOpen())
        return false;
    if (!m_firstCapture)
        m_firstCapture = captured;
    const double seconds = std::chrono::duration<double>(captured - *m_firstCapture).count();
    // At 60 fps, 0.51 s gives 30.6 and so slot 31. If m_nextPts is 33 by then, the frame is left
    // out, which still counts as success.
    const int64_t due = std::llround(seconds * av_q2d(m_encoder.context()->framerate));
    const std::optional<int64_t> slot = frameSlotFor(due, m_nextPts);
    return !slot || encode(frame, *slot);
}

bool VideoWriter::append(const AVFrameBundle& frame)
{
    return isOpen() && encode(frame, m_nextPts);
}

bool VideoWriter::close()
{
    const bool flushed = isOpen() && m_encoder.flush();
    m_encoder.close();
    // The container stands left of the && so that it is closed even when the flush failed.
    return m_container.close() && flushed;
}

std::string VideoWriter::errorText() const
{
    return m_container.failure() ? m_container.failure().text() : "the encoder failed";
}

bool VideoWriter::encode(const AVFrameBundle& frame, int64_t pts)
{
    m_nextPts = pts + 1;
    // onPacket returns nothing, so a failed write shows only in the container's failure().
    if (!m_encoder.encodeFrame(frame, pts) || m_container.failure())
        return false;
    ++m_framesWritten;
    return true;
}

} // namespace sorvane
