#pragma once

#include "core/SampleRing.h"
#include "core/Time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace sorvane {

/// Keeps a channel's sound in step with its picture.
///
/// ffmpeg knows the time of either only by counting what it has read, while the sound card has a clock of its own, may
/// be absent, and goes on when frames are dropped. So the newest sample is compared with the picture's position: a
/// small difference is worked off one sample at a time, a large one by a cut or by silence.
///
/// push() belongs to the audio callback, nextChunk() to one other thread. Counts are in floats of interleaved stereo.
class SoundAligner {
public:
    using Chunk = std::array<float, 1024>;

    void push(std::span<const float> samples) { m_ring.write(samples); }

    /// Forgets the sound so far, for use while there is no picture to go with it.
    void discard() { m_ring.skip(m_ring.available()); }

    /// Notes that the stream's picture has reached @p picturePosition. Call often, also while nothing is taken.
    void follow(int64_t picturePosition, TimePoint now);

    /// False until a whole chunk is ready.
    bool nextChunk(Chunk& chunk);

    int fillPercent() const { return int(m_ring.available() * 100 / m_ring.capacity()); }

private:
    static constexpr int64_t kFloatsPerMs = 96;

    void correct(int64_t lead);

    SampleRing m_ring{3000 * kFloatsPerMs};
    int64_t m_position = 0; ///< Handed out so far.
    int64_t m_owedSilence = 0;
    int64_t m_excess = 0; ///< Still to be cut.
    int64_t m_drift = 0;  ///< Still to be worked off gently.
    bool m_starved = true;
    std::optional<int64_t> m_windowLead;
    TimePoint m_windowEnd;
};

} // namespace sorvane
