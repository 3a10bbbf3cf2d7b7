/*
 * Sound enters a ring and leaves in chunks, while its total is compared with the picture's
 * position. follow() measures the lead, makes the cuts and sets debts of silence or drift, which
 * nextChunk() pays while it fills chunks. Both change the same plain fields, so they belong on one
 * thread.
 */
#include "output/streaming/SoundAligner.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sorvane {
namespace {

constexpr int64_t kStereo = 2;
constexpr std::chrono::milliseconds kWindow{500};
constexpr int64_t kToleratedMs = 10;
constexpr int64_t kCutAboveMs = 50;
constexpr int64_t kStarvedAfterMs = 300;

} // namespace

void SoundAligner::follow(int64_t picturePosition, TimePoint now)
{
    const int64_t cut = std::min(m_excess, int64_t(m_ring.available()));
    m_ring.skip(size_t(cut));
    m_excess -= cut;

    const auto waiting = int64_t(m_ring.available());
    // Owed silence counts as delivered and a pending cut as already made, so a correction under
    // way is not ordered twice.
    int64_t lead = m_position + m_owedSilence + waiting - m_excess - picturePosition;
    lead -= lead % kStereo;

    if (m_starved || lead < -kStarvedAfterMs * kFloatsPerMs) {
        // Dropping the pending cut gives back that much lead: at -30000 with 1000 still to cut,
        // 29000 floats of silence are added.
        m_owedSilence += std::max<int64_t>(-lead - std::exchange(m_excess, 0), 0);
        m_starved = waiting < int64_t(Chunk().size());
        m_windowLead.reset();
        return;
    }

    // Sound arrives in bursts and is often late, but never early: the greatest lead of a window is the true one.
    if (!m_windowLead)
        m_windowEnd = now + kWindow;
    m_windowLead = std::max(m_windowLead.value_or(lead), lead);
    if (now >= m_windowEnd) {
        correct(*m_windowLead);
        m_windowLead.reset();
    }
}

bool SoundAligner::nextChunk(Chunk& chunk)
{
    const auto size = int64_t(chunk.size());
    const int64_t silence = std::min(m_owedSilence, size);
    // One sample in 512, left out or repeated, is not heard.
    const int64_t nudge = silence == 0 ? std::clamp(m_drift, -kStereo, kStereo) : 0;
    if (int64_t(m_ring.available()) < size - silence + nudge)
        return false;

    std::fill_n(chunk.begin(), silence, 0.0f);
    m_ring.read(std::span(chunk).subspan(size_t(silence), size_t(size - silence + std::min<int64_t>(nudge, 0))));
    if (nudge > 0)
        m_ring.skip(size_t(nudge));
    else if (nudge < 0)
        std::copy_n(chunk.end() - 2 * kStereo, kStereo, chunk.end() - kStereo);

    m_owedSilence -= silence;
    m_drift -= nudge;
    m_position += size;
    return true;
}

void SoundAligner::correct(int64_t lead)
{
    // Each nudged chunk has already shifted the measured lead, so the new figure replaces the old
    // remainder.
    m_drift = 0;
    if (lead > kCutAboveMs * kFloatsPerMs) {
        // Silence not yet sent is cancelled first: a lead of 6000 with 2000 owed leaves 4000 to
        // cut.
        const int64_t unsentSilence = std::min(lead, m_owedSilence);
        m_owedSilence -= unsentSilence;
        m_excess += lead - unsentSilence;
    } else if (lead < -kCutAboveMs * kFloatsPerMs) {
        m_owedSilence -= lead;
    } else if (std::abs(lead) > kToleratedMs * kFloatsPerMs) {
        m_drift = lead;
    }
}

} // namespace sorvane
