/*
 * Keeps the state and progress of a transition, which the clock moves in automatic drive and
 * setProgress() in manual. Reaching 1 does not complete it; that takes a call to complete().
 */
#include "engine/transitions/Transition.h"

namespace sorvane {

void Transition::start(Drive drive, TimePoint now)
{
    m_drive = drive;
    m_state = TransitionState::Running;
    m_progress = 0.0f;
    m_startTime = now;
}

void Transition::advance(TimePoint now)
{
    if (m_state == TransitionState::Running && !isManual())
        setProgress(m_durationMs == 0 ? 1.0f : float(millisecondsBetween(m_startTime, now) / m_durationMs));
}

void Transition::setProgress(float progress)
{
    // Written this way round, the comparison also turns NaN into 0.
    m_progress = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
}

void Transition::complete()
{
    m_progress = 1.0f;
    m_state = TransitionState::Complete;
    // Emptied before the call, so that a nested complete() finds nothing to run.
    if (const Completion completion = std::exchange(m_completion, {}))
        completion();
}

void Transition::restartClock(TimePoint now, int durationMs)
{
    m_startTime = now;
    m_durationMs = std::max(durationMs, 0);
}

} // namespace sorvane
