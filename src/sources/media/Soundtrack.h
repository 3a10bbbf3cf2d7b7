#pragma once

#include "sources/MediaDecoder.h"
#include "sources/media/AudioRing.h"

#include <atomic>

namespace sorvane {

/// The sound of a Timeline on its way to the audio callback, and what keeps the two in step.
///
/// The sound card has its own crystal, and sound cannot be stretched unheard, so while the sound is being read the
/// timeline is steered towards it. While it is not, the sound is dropped as its time passes.
/// read() is for the audio callback; the rest for one other thread at a time.
class Soundtrack {
public:
    size_t read(float* buffer, size_t maxFloats);

    /// Drops what is buffered. Returns the time at which the timeline must start again.
    int64_t restart();

    /// Lays @p sound at @p dueUs, after silence or cut short as its time demands. Unless @p exactly is set, it joins
    /// the sound before it when that is nearly right, since many files round their time stamps.
    void place(const DecodedAudioFrame& sound, int64_t dueUs, bool exactly);

    /// Where the sound placed so far ends.
    int64_t endUs() const;

    /// To be called often, with the timeline's time. Returns what to add to that time.
    int64_t synchronise(int64_t nowUs);

private:
    AudioRing m_ring;
    std::atomic<bool> m_wasRead{false};
    int64_t m_lastReadUs = 0;
};

} // namespace sorvane
