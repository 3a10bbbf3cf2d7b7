/*
 * Holds the transition at its start until the clip opens, then ties progress to the position in
 * the clip and swaps the pictures beneath it. The phase leaves Opening once, for Playing or
 * Uncovered, and advance() fetches the cover only while Playing.
 */
#include "engine/transitions/StingerTransition.h"

#include "core/Logger.h"
#include "engine/IRenderBackend.h"
#include "engine/transitions/StingerClip.h"

#include <cmath>

namespace sorvane {
namespace {

/// How long a take may be held up by a clip that is slow to open.
constexpr double kOpenLimitMs = 2000.0;

} // namespace

StingerTransition::StingerTransition(int durationMs, const StingerConfig& config)
    : Transition(TransitionType::Stinger, durationMs),
      m_config(config),
      m_clip(std::make_unique<StingerClip>(config.path))
{
}

StingerTransition::~StingerTransition() = default;

void StingerTransition::advance(TimePoint now)
{
    if (m_phase == Phase::Opening)
        awaitClip(now);
    if (m_phase == Phase::Opening)
        return;

    Transition::advance(now);
    m_cover.reset();
    if (m_phase != Phase::Playing || progress() <= 0.0f || progress() >= 1.0f)
        return;

    // Half of 2000 ms asks for 1000000. If the clip has only come to 900000, an automatic
    // transition is set back to 0.45, and the next tick computes its progress from the clock
    // afresh.
    const double durationUs = durationMs() * 1000.0;
    const int64_t wantedUs = std::llround(progress() * durationUs);
    const StingerClip::Shot shot = m_clip->shotAt(wantedUs);
    m_cover = shot.frame;
    // Running ahead of a slow decoder would show the cut before the clip has covered it.
    if (shot.positionUs < wantedUs && !isManual())
        setProgress(float(double(shot.positionUs) / durationUs));
}

void StingerTransition::render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend)
{
    // The first test keeps the old picture at progress 0 even with a swap point of 0; the minimum
    // ensures the new one at 1 even with a swap point above 1.
    const bool swapped = progress() > 0.0f && progress() >= std::min(m_config.swapPoint, 1.0f);
    backend.bindFramebuffer(target);
    backend.drawTexturedQuad(swapped ? to : from, {}, {.opaque = true});
}

void StingerTransition::awaitClip(TimePoint now)
{
    const StingerClip::Status status = m_clip->status();
    if (status == StingerClip::Status::Ready) {
        const int clipMs = int(m_clip->durationUs() / 1000);
        // Restarting keeps the time spent opening out of the progress.
        restartClock(now, clipMs > 0 ? clipMs : durationMs());
        m_phase = Phase::Playing;
    } else if (status == StingerClip::Status::Failed) {
        m_phase = Phase::Uncovered;
    } else if (millisecondsBetween(startTime(), now) > kOpenLimitMs) {
        Logger::get()->warn("StingerTransition: clip did not open in time path={}", m_config.path);
        m_phase = Phase::Uncovered;
    }
}

} // namespace sorvane
