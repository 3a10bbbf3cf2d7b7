#pragma once

#include "core/Time.h"
#include "output/ContainerWriter.h"
#include "output/Encoder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

/// The slot of a frame due in slot @p due when @p next is the first one free; none when it comes too late for any.
/// One frame of slack absorbs the jitter of the render tick, which would otherwise drop a frame and leave a gap.
inline std::optional<int64_t> frameSlotFor(int64_t due, int64_t next)
{
    return next > due + 1 ? std::nullopt : std::optional(std::max(due, next));
}

/// An encoder feeding a container: frames in, a playable file or stream out. One thread at a time.
class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter() { close(); }

    /// Opens the encoder as @p target's container needs it. An open encoder is kept, so that a destination can be
    /// tried again and again at little cost.
    bool prepare(const ContainerTarget& target, const EncoderConfig& config);

    /// Opens the destination, with a stream for each of @p soundEncoders after the picture's.
    bool open(const ContainerTarget& target, std::vector<const AVCodecContext*> soundEncoders = {});

    /// Places @p frame at the time of its capture, so that the result lasts as long as the show did. Frames that come
    /// faster than the frame rate are left out; when they come slower, each stays on screen longer.
    bool write(const AVFrameBundle& frame, TimePoint captured);

    /// Places @p frame right after the one before.
    bool append(const AVFrameBundle& frame);

    /// Writes the last packets and the trailer. False when anything was lost since open().
    bool close();

    bool isOpen() const { return m_container.isOpen(); }
    int64_t framesWritten() const { return m_framesWritten; }

    /// The frame slots from the first frame to the end of the last one, as the file has them; empty holes included.
    int64_t slotsCovered() const { return m_nextPts; }
    std::optional<TimePoint> firstCapture() const { return m_firstCapture; }
    std::string errorText() const;
    const Encoder& encoder() const { return m_encoder; }
    ContainerWriter& container() { return m_container; }

private:
    bool encode(const AVFrameBundle& frame, int64_t pts);

    Encoder m_encoder;
    ContainerWriter m_container;
    ffmpeg::Packet m_packet;
    std::optional<TimePoint> m_firstCapture;
    int64_t m_nextPts = 0;
    int64_t m_framesWritten = 0;
};

} // namespace sorvane
