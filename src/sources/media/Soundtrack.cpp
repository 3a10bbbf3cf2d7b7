/*
 * Uses ring positions as a clock: frame n of the ring is due at n / 48 ms on the timeline. Sound
 * is placed by padding or trimming until the write position agrees with its due time. Comparing
 * the read position with the timeline then yields small corrections, or a jump when they are too
 * far apart.
 */
#include "sources/media/Soundtrack.h"

#include <algorithm>
#include <cstdlib>

namespace sorvane {
namespace {

constexpr int64_t kFramesPerMs = DecodedAudioFrame::kSampleRate / 1000;
constexpr int64_t kJoinToleranceUs = 20'000;

/// Longer than the pause between two bursts of any sound card.
constexpr int64_t kReaderPatienceUs = 200'000;

/// Steering averages over this long, which hides the bursts, and changes the pace by a twentieth at most.
constexpr int64_t kSteeringTimeUs = 500'000;
constexpr int64_t kLargestSteeredErrorUs = kSteeringTimeUs / 20;

constexpr int64_t toFrames(int64_t timeUs)
{
    // Both conversions round to nearest, so positions survive the round trip: frame 1 is 21 µs,
    // and 21 µs is frame 1.
    return (timeUs * kFramesPerMs + 500) / 1000;
}

constexpr int64_t toTime(int64_t frames)
{
    return (frames * 1000 + kFramesPerMs / 2) / kFramesPerMs;
}

} // namespace

size_t Soundtrack::read(float* buffer, size_t maxFloats)
{
    const size_t count = m_ring.read(buffer, maxFloats);
    if (count > 0)
        m_wasRead = true;
    return count;
}

int64_t Soundtrack::restart()
{
    m_ring.skipTo(m_ring.writePosition());
    m_lastReadUs = endUs();
    return m_lastReadUs;
}

void Soundtrack::place(const DecodedAudioFrame& sound, int64_t dueUs, bool exactly)
{
    std::span<const float> samples = sound.samples;
    // Due at frame 4,800 with 5,800 written, the gap is -1,000: beyond the tolerance of 960, so
    // the first 1,000 frames are cut. Smaller gaps are ignored unless exactly is set.
    const int64_t gap = toFrames(dueUs) - m_ring.writePosition();
    if (exactly || std::abs(gap) > toFrames(kJoinToleranceUs)) {
        if (gap > 0)
            m_ring.writeSilence(gap);
        else
            samples = samples.subspan(std::min(size_t(-gap) * DecodedAudioFrame::kChannels, samples.size()));
    }
    m_ring.write(samples);
}

int64_t Soundtrack::endUs() const
{
    return toTime(m_ring.writePosition());
}

int64_t Soundtrack::synchronise(int64_t nowUs)
{
    // Taken before m_lastReadUs moves on, so it spans the time since the previous noticed read.
    const int64_t sinceReadUs = std::max<int64_t>(nowUs - m_lastReadUs, 0);
    const bool wasRead = m_wasRead.exchange(false);
    if (wasRead)
        m_lastReadUs = nowUs;

    const int64_t aheadUs = toTime(m_ring.readPosition()) - nowUs;
    const bool nobodyReads = !wasRead && sinceReadUs > kReaderPatienceUs;
    const bool ranDry = m_ring.readPosition() == m_ring.writePosition() && aheadUs < -kJoinToleranceUs;
    if (nobodyReads || ranDry || aheadUs < -kReaderPatienceUs) {
        // Puts the ring back in step with the timeline, so there is nothing left to steer.
        m_ring.skipTo(toFrames(nowUs));
        return 0;
    }
    if (!wasRead)
        return 0;
    const int64_t errorUs = std::clamp(aheadUs, -kLargestSteeredErrorUs, kLargestSteeredErrorUs);
    // Being 10,000 µs ahead after 20,000 µs gives 400 µs; the clamp limits that to 1,000 µs, a
    // twentieth.
    return errorUs * std::min(sinceReadUs, kReaderPatienceUs) / kSteeringTimeUs;
}

} // namespace sorvane
