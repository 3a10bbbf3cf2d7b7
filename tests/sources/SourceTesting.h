#pragma once

#include "core/Time.h"
#include "sources/FrameImage.h"
#include "sources/ISource.h"
#include "support/Clips.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <atomic>
#include <chrono>
#include <vector>

namespace sorvane::test {

inline constexpr size_t kFloatsPerMs = 96;

/// A time that the test moves and a decode thread reads.
class SharedTime {
public:
    void advance(std::chrono::microseconds step) { m_elapsedUs += step.count(); }

    TimeSource source() const
    {
        return [this] { return TimePoint(std::chrono::hours(1) + std::chrono::microseconds(m_elapsedUs)); };
    }

private:
    std::atomic<int64_t> m_elapsedUs{0};
};

/// What @p source shows at a point counted from the top left; invalid when it shows nothing.
inline QColor pixelOf(ISource& source, QPoint point = {4, 4})
{
    const FramePtr frame = source.acquireFrame();
    return frame ? frameView(*frame).pixelColor(point.x(), frame->height - 1 - point.y()) : QColor();
}

[[nodiscard]] inline bool comesToShow(ISource& source, const QColor& color)
{
    return waitFor([&] { return source.acquireFrame() && isNear(pixelOf(source), color, 6); });
}

/// Waits for exactly this much sound.
inline std::vector<float> listen(ISource& source, size_t milliseconds)
{
    std::vector<float> samples(milliseconds * kFloatsPerMs);
    size_t filled = 0;
    EXPECT_TRUE(waitFor([&] {
        filled += source.readAudio(samples.data() + filled, samples.size() - filled);
        return filled == samples.size();
    }));
    return samples;
}

/// Plays the sound card: reads 20 ms at a time, and lets @p stepTime pass for each.
inline std::vector<float> playFor(ISource& source, SharedTime& time, int milliseconds,
                                  std::chrono::microseconds stepTime = std::chrono::milliseconds(20))
{
    std::vector<float> heard;
    for (int played = 0; played < milliseconds && !testing::Test::HasFailure(); played += 20) {
        const std::vector<float> block = listen(source, 20);
        heard.insert(heard.end(), block.begin(), block.end());
        time.advance(stepTime);
    }
    return heard;
}

/// A small clip of one colour, with exact sound: @p sound is an expression of the time `t`.
inline QString makeColorClip(const QString& color, double seconds, const QString& sound = {})
{
    return makeClip(color + ".mov", {.video = "color=" + color + ":size=64x36:rate=25",
                                     .audio = sound.isEmpty() ? QString() : "aevalsrc=" + sound + ":s=48000",
                                     .seconds = seconds,
                                     .encoding = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "pcm_f32le"}});
}

} // namespace sorvane::test
