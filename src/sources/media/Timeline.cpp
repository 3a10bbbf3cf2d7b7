/*
 * Works out the time of a running or halted clock from an anchor, and which run and picture are
 * due at it. Runs and pictures are queued ahead; each query about them first calls catchUp(),
 * which drops what has passed. One mutex guards all of it: the public methods take it, while
 * readClock() and catchUp() expect it to be held. After reset() a run must be added before its
 * pictures.
 */
#include "sources/media/Timeline.h"

#include <algorithm>

namespace sorvane {

Timeline::Timeline(TimeSource now) : m_now(std::move(now)) {}

void Timeline::reset(int64_t timeUs)
{
    const std::scoped_lock lock(m_mutex);
    m_anchorUs = timeUs;
    // m_anchoredAt may stay stale, since a halted clock reads only m_anchorUs and setRunning()
    // sets both. m_shown runs on, so sequence numbers do not repeat.
    m_running = false;
    m_runs.clear();
    m_waiting.clear();
    m_current.reset();
}

void Timeline::setRunning(bool running)
{
    const std::scoped_lock lock(m_mutex);
    // The old time has to be read before the anchor moves. Halted two seconds after an anchor of
    // 1'000'000, the clock stays at 3'000'000 and resumes from there.
    m_anchorUs = readClock();
    m_anchoredAt = m_now();
    m_running = running;
}

void Timeline::nudge(int64_t offsetUs)
{
    const std::scoped_lock lock(m_mutex);
    m_anchorUs += offsetUs;
}

int64_t Timeline::timeUs() const
{
    const std::scoped_lock lock(m_mutex);
    return readClock();
}

void Timeline::addRun(const ClipRun& run)
{
    const std::scoped_lock lock(m_mutex);
    m_runs.push_back(run);
}

void Timeline::addPicture(const DecodedVideoFrame& picture)
{
    std::shared_ptr<AVFrameBundle> frame;
    if (picture.data) {
        frame = std::make_shared<AVFrameBundle>(AVFrameBundle{.data = picture.data,
                                                              .width = picture.width,
                                                              .height = picture.height,
                                                              .stride = picture.stride,
                                                              .opaque = picture.opaque,
                                                              .ptsUs = picture.ptsUs});
    }
    const std::scoped_lock lock(m_mutex);
    // The first picture shows at once, even when the sound starts before it.
    const bool isFirst = m_runs.size() == 1 && !m_current && m_waiting.empty();
    m_waiting.push_back({m_runs.back().startUs + (isFirst ? 0 : picture.ptsUs), std::move(frame)});
}

bool Timeline::needsPicture(int64_t untilUs, size_t maxCount, size_t maxBytes)
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    // An empty queue asks for a picture whatever the limits, so one heavier than maxBytes cannot
    // stall the output.
    return m_waiting.empty() || (m_waiting.hasRoom(maxCount, maxBytes) && m_waiting.back().dueUs <= untilUs);
}

FramePtr Timeline::currentPicture()
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    return m_current;
}

FramePtr Timeline::nextPicture(int64_t untilUs)
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    return m_waiting.empty() || m_waiting.front().dueUs > untilUs ? nullptr : m_waiting.front().frame;
}

uint64_t Timeline::picturesShown()
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    return m_shown;
}

ClipRun Timeline::currentRun()
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    return m_runs.empty() ? ClipRun{} : m_runs.front();
}

int64_t Timeline::positionUs()
{
    const std::scoped_lock lock(m_mutex);
    catchUp();
    if (m_runs.empty())
        return 0;
    return std::clamp<int64_t>(readClock() - m_runs.front().startUs, 0, m_runs.front().durationUs);
}

int64_t Timeline::readClock() const
{
    return m_running ? m_anchorUs + toMicroseconds(m_now()) - toMicroseconds(m_anchoredAt) : m_anchorUs;
}

void Timeline::catchUp()
{
    const int64_t nowUs = readClock();
    while (m_runs.size() > 1 && m_runs[1].startUs <= nowUs)
        m_runs.pop_front();
    // With pictures due at 0, 40'000 and 80'000 and the time at 90'000, all three are counted and
    // the last is shown. An empty one clears m_current uncounted.
    for (; !m_waiting.empty() && m_waiting.front().dueUs <= nowUs; m_waiting.pop_front()) {
        const auto& frame = m_waiting.front().frame;
        if (frame)
            frame->sequence = ++m_shown;
        m_current = frame;
    }
}

} // namespace sorvane
