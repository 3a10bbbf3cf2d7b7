#pragma once

#include "support/FakeSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace sorvane::test {

/// An input that plays a pattern of interleaved stereo samples over and over.
class SoundSource : public FakeSource {
public:
    SoundSource(SourceId id, std::vector<float> pattern, std::string name = "Sound")
        : FakeSource(id, std::move(name)), m_pattern(std::move(pattern))
    {
    }

    bool isPaused() const override { return paused; }

    size_t readAudio(float* buffer, size_t maxFloats) override
    {
        if (whileRead)
            whileRead();
        const size_t count = std::min(maxFloats, length - floatsRead);
        for (size_t done = 0; done < count;) {
            const size_t offset = (floatsRead + done) % m_pattern.size();
            const size_t run = std::min(count - done, m_pattern.size() - offset);
            std::copy_n(m_pattern.data() + offset, run, buffer + done);
            done += run;
        }
        floatsRead += count;
        return count + overstatement;
    }

    std::atomic<bool> paused = false;
    std::atomic<size_t> floatsRead = 0;
    size_t length = std::numeric_limits<size_t>::max(); ///< In floats.
    size_t overstatement = 0;                           ///< Added to the count that readAudio() reports.
    std::function<void()> whileRead;

private:
    std::vector<float> m_pattern;
};

/// A tenth of a second of a sine at 48 kHz, the same on both sides.
inline std::vector<float> stereoTone(double hertz, float amplitude)
{
    std::vector<float> samples;
    for (int frame = 0; frame < 4800; ++frame)
        samples.insert(samples.end(), 2, amplitude * float(std::sin(2 * std::numbers::pi * hertz * frame / 48000)));
    return samples;
}

} // namespace sorvane::test
