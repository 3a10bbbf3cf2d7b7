/*
 * Buffers recent frames for each angle and moves a playhead across their timestamps. Capturing
 * appends and trims under the buffer lock; playback state has a lock of its own. frameAtPlayhead()
 * joins the two: it advances the playhead by the elapsed time and the speed, then looks up the
 * newest frame that is not later. Marks, clips and the playhead use the microsecond scale of the
 * captured timestamps. Exporting reads only the buffer and the clip it is given.
 */
#include "output/replay/InstantReplay.h"

#include "output/VideoWriter.h"

#include <algorithm>
#include <vector>

namespace sorvane {
namespace {

constexpr int kExportKbps = 8000;

float clampSpeed(float speed)
{
    return std::clamp(speed, float(InstantReplay::kMinSpeed), float(InstantReplay::kMaxSpeed));
}

} // namespace

void InstantReplay::captureProgramFrame(const AVFrameBundle& frame, int64_t timestampUs)
{
    captureAngleFrame(kProgramAngle, frame, timestampUs);
}

void InstantReplay::captureAngleFrame(int angle, const AVFrameBundle& frame, int64_t timestampUs)
{
    if (!frame.hasPicture())
        return;
    const std::scoped_lock lock(m_bufferMutex);
    PictureQueue<ReplayFrame>& frames = m_angles[angle];
    frames.push_back({frame.data, frame.width, frame.height, frame.bytesPerRow(), timestampUs, angle});
    // With a 30 second window, a frame at 40 s removes those before 10 s. The new frame has age 0
    // and so passes the time limit; the size check keeps it even when it alone exceeds the byte
    // budget.
    while (frames.size() > kMaxFramesPerAngle || timestampUs - frames.front().timestampUs > m_window.count() ||
           (frames.bytes() > kMaxBytesPerAngle && frames.size() > 1))
        frames.pop_front();
}

void InstantReplay::setBufferDuration(int seconds)
{
    const std::scoped_lock lock(m_bufferMutex);
    m_window = std::chrono::seconds(std::clamp(seconds, kMinBufferSeconds, kMaxBufferSeconds));
}

void InstantReplay::play()
{
    const std::scoped_lock lock(m_playbackMutex);
    m_playheadUs = m_current.inUs;
    // Restarts the clock, or the first frameAtPlayhead() would add the time since the last
    // playback.
    m_lastAdvance = m_now();
    m_playing = true;
}

void InstantReplay::stop()
{
    const std::scoped_lock lock(m_playbackMutex);
    m_playing = false;
    m_playheadUs = m_current.inUs;
}

void InstantReplay::setSpeed(float speed)
{
    const std::scoped_lock lock(m_playbackMutex);
    m_current.speed = clampSpeed(speed);
}

void InstantReplay::setAngle(int angle)
{
    const std::scoped_lock lock(m_playbackMutex);
    m_current.angle = angle;
}

int64_t InstantReplay::playheadUs() const
{
    const std::scoped_lock lock(m_playbackMutex);
    return m_playheadUs;
}

void InstantReplay::queueClip(const ReplayClip& clip)
{
    const std::scoped_lock lock(m_playbackMutex);
    m_clips.push_back(clip);
}

void InstantReplay::clearClips()
{
    const std::scoped_lock lock(m_playbackMutex);
    m_playing = false;
    m_clips.clear();
}

int InstantReplay::clipCount() const
{
    const std::scoped_lock lock(m_playbackMutex);
    return int(m_clips.size());
}

std::shared_ptr<ReplayFrame> InstantReplay::frameAtPlayhead()
{
    std::unique_lock playback(m_playbackMutex);
    if (!m_playing)
        return nullptr;
    // The call that reaches the end still returns the picture at the out mark; the next one
    // returns null.
    advancePlayhead();
    const int64_t playhead = m_playheadUs;
    const int angle = m_current.angle;
    // The playhead and angle are copied out so that this lock can be released before the buffer's
    // is taken.
    playback.unlock();

    const std::scoped_lock lock(m_bufferMutex);
    const ReplayFrame* frame = findFrame(playhead, angle);
    // The copy is made under the lock because findFrame() points into the queue, where the next
    // capture may remove the frame.
    return frame ? std::make_shared<ReplayFrame>(*frame) : nullptr;
}

bool InstantReplay::exportClip(const std::string& path, const ReplayClip& clip) const
{
    EncoderConfig config{.bitrateKbps = kExportKbps};
    std::vector<ReplayFrame> frames;
    {
        // The frames are shared, so capturing can go on while they are encoded.
        const std::scoped_lock lock(m_bufferMutex);
        const auto angle = m_angles.find(clip.angle);
        // This frame only sets the picture size. If the angle has none as early as the in point,
        // the program's is used, but the exported frames still come from the angle.
        const ReplayFrame* first = findFrame(clip.inUs, clip.angle);
        if (!first)
            first = findFrame(clip.inUs, kProgramAngle);
        if (clip.inUs >= clip.outUs || !first || angle == m_angles.end())
            return false;
        config.width = first->width;
        config.height = first->height;
        // Both ends are included: a clip from 1 s to 2 s takes the frames stamped exactly 1 s and
        // 2 s.
        std::ranges::copy_if(angle->second, std::back_inserter(frames), [&](const ReplayFrame& frame) {
            return frame.timestampUs >= clip.inUs && frame.timestampUs <= clip.outUs;
        });
    }

    VideoWriter writer;
    const auto target = ContainerTarget::file({}, path);
    return !frames.empty() && writer.prepare(target, config) && writer.open(target) &&
           std::ranges::all_of(frames, [&](const ReplayFrame& frame) { return writer.append(frame.toBundle()); }) &&
           writer.close();
}

void InstantReplay::mark(int64_t ReplayClip::*point)
{
    std::unique_lock buffer(m_bufferMutex);
    const auto program = m_angles.find(kProgramAngle);
    if (program == m_angles.end())
        return;
    // A queue, once created, keeps at least its newest frame, so back() has something to return.
    const int64_t newest = program->second.back().timestampUs;
    buffer.unlock();

    const std::scoped_lock lock(m_playbackMutex);
    if (newest >= 0)
        m_current.*point = newest;
}

void InstantReplay::advancePlayhead()
{
    const TimePoint now = m_now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_lastAdvance);
    m_lastAdvance = now;
    // At speed 0.5, 16000 elapsed microseconds move the playhead by 8000. The current speed
    // applies to all the time since the last call.
    m_playheadUs += int64_t(double(elapsed.count()) * m_current.speed);
    if (m_playheadUs >= m_current.outUs && !startNextClip()) {
        m_playing = false;
        m_playheadUs = m_current.outUs;
    }
}

// The clip replaces m_current with its marks and angle, so a later play() starts at this clip's in
// point. Its speed is clamped here because queueClip() stores it as given.
bool InstantReplay::startNextClip()
{
    if (m_clips.empty())
        return false;
    m_current = m_clips.front();
    m_clips.pop_front();
    m_current.speed = clampSpeed(m_current.speed);
    m_playheadUs = m_current.inUs;
    return true;
}

const ReplayFrame* InstantReplay::findFrame(int64_t timeUs, int angle) const
{
    const auto found = m_angles.find(angle);
    if (found == m_angles.end())
        return nullptr;
    const PictureQueue<ReplayFrame>& frames = found->second;
    // Relies on frames being in time order. With frames at 100, 200 and 300, time 250 gives the
    // one at 200 and time 50 gives null, as does an empty queue. The caller must hold the buffer
    // lock for as long as it uses the result.
    const auto later =
        std::ranges::find_if(frames, [&](const ReplayFrame& frame) { return frame.timestampUs > timeUs; });
    return later == frames.begin() ? nullptr : &*std::prev(later);
}

} // namespace sorvane
