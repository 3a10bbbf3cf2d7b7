/*
 * Decodes a clip on a background thread and hands its frames to a caller that asks by position.
 * shotAt() records the wanted position and wakes the thread, which decodes ahead while the queue
 * has room; enqueue() adds the frames. The mutex guards the status, the queue and the flags that
 * both sides share.
 */
#include "engine/transitions/StingerClip.h"

#include "core/Logger.h"
#include "sources/MediaDecoder.h"

#include <algorithm>
#include <utility>

namespace sorvane {
namespace {

constexpr const QueueBudget& kQueued = queueBudget(PictureQueueKind::StingerFrames);

} // namespace

// The thread is the last member, so the others exist before it starts and outlive its join.
StingerClip::StingerClip(const QString& path)
    : m_thread([this, path](const std::stop_token& stop) { decodeThreadFunc(stop, path); })
{
}

StingerClip::Status StingerClip::status() const
{
    const std::lock_guard lock(m_mutex);
    return m_status;
}

int64_t StingerClip::durationUs() const
{
    const std::lock_guard lock(m_mutex);
    return m_durationUs;
}

StingerClip::Shot StingerClip::shotAt(int64_t positionUs)
{
    const std::lock_guard lock(m_mutex);
    // Only a step back to before the oldest queued frame needs a seek. With that frame at 80000,
    // going from 100000 to 90000 is served from the queue.
    if (positionUs < m_wantedUs && (m_frames.empty() || positionUs < m_frames.front().frame->ptsUs)) {
        m_frames.clear();
        m_rewind = true;
    }
    m_wantedUs = positionUs;
    dropPastFrames();
    m_wake.notify_one();

    if (m_frames.empty())
        return {m_shown, positionUs};
    m_shown = m_frames.front().frame;
    // A lone frame before the end may mean that the decoder is late, so the position stops within
    // that frame: one ending at 40000, asked for 50000, reports 39999.
    const bool behind = m_frames.size() == 1 && !m_ended;
    return {m_shown, behind ? std::min(positionUs, m_frames.front().endUs - 1) : positionUs};
}

void StingerClip::decodeThreadFunc(const std::stop_token& stop, const QString& path)
{
    MediaDecoder decoder;
    decoder.setVideoCallback([this](const DecodedVideoFrame& frame) { enqueue(frame); });
    const bool readable = decoder.open(path.toStdString(), MediaDecoder::Streams::VideoOnly) && decoder.readNextFrame();
    if (!readable) {
        Logger::get()->error("StingerTransition: cannot read clip path={}: {}", path,
                             decoder.isOpen() ? "no picture" : decoder.errorText());
    }
    {
        const std::lock_guard lock(m_mutex);
        m_status = readable ? Status::Ready : Status::Failed;
        m_durationUs = readable ? decoder.durationUs() : 0;
    }
    if (readable)
        decodeAhead(stop, decoder);
}

void StingerClip::decodeAhead(const std::stop_token& stop, MediaDecoder& decoder)
{
    const auto hasRoom = [this] { return m_frames.hasRoom(kQueued); };
    // A rewind counts as work even after the end, or a finished clip could not be played again.
    const auto hasWork = [&] { return m_rewind || (!m_ended && hasRoom()); };
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, hasWork) && !stop.stop_requested()) {
        const bool rewind = std::exchange(m_rewind, false);
        const int64_t wantedUs = m_wantedUs;

        // Decoding runs unlocked, because enqueue() takes the mutex itself and shotAt() must not
        // wait for a picture.
        lock.unlock();
        if (rewind)
            decoder.seek(wantedUs);
        decoder.skipVideoBefore(wantedUs);
        const bool ended = !decoder.readNextFrame();
        lock.lock();

        m_ended = ended;
    }
}

void StingerClip::enqueue(const DecodedVideoFrame& decoded)
{
    auto frame = std::make_shared<AVFrameBundle>(AVFrameBundle{.data = decoded.data,
                                                               .width = decoded.width,
                                                               .height = decoded.height,
                                                               .stride = decoded.stride,
                                                               .opaque = decoded.opaque,
                                                               .ptsUs = decoded.ptsUs});
    const std::lock_guard lock(m_mutex);
    // A rewind asked for during decoding has emptied the queue, and this frame belongs to the old
    // position.
    if (m_rewind)
        return;
    m_frames.push_back({std::move(frame), decoded.ptsUs + decoded.durationUs});
    dropPastFrames();
}

void StingerClip::dropPastFrames()
{
    // Starts of 0, 40000 and 80000 with 50000 wanted leave 40000 in front. One frame always stays.
    while (m_frames.size() > 1 && m_frames[1].frame->ptsUs <= m_wantedUs)
        m_frames.pop_front();
}

} // namespace sorvane
