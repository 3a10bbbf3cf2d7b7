#pragma once

#include "core/Time.h"
#include "engine/Texture.h"
#include "engine/transitions/TransitionType.h"
#include "sources/AVFrameBundle.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace sorvane {

class IRenderBackend;

enum class TransitionState { Idle = 0, Running = 1, Complete = 2 };

/// One passage from the program picture to the preview picture. Make it, give it a completion if you need one, and
/// hand it to the compositor, which does the rest. It holds nothing on the graphics processor. GUI thread only.
class Transition {
public:
    using Completion = std::function<void()>;

    /// What moves the progress: the clock or the T-bar.
    enum class Drive { Automatic, Manual };

    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;
    virtual ~Transition() = default;

    void setCompletion(Completion completion) { m_completion = std::move(completion); }

    TransitionType type() const { return m_type; }
    int durationMs() const { return m_durationMs; }
    float progress() const { return m_progress; }
    TransitionState state() const { return m_state; }
    bool isManual() const { return m_drive == Drive::Manual; }

    void start(Drive drive, TimePoint now);

    /// Called on every tick. An automatic transition moves on by the time that has passed.
    virtual void advance(TimePoint now);

    /// Kept within 0..1.
    void setProgress(float progress);

    /// Jumps to the end and calls the completion, once.
    void complete();

    /// Fills @p target with the mix of two opaque pictures of its own size: exactly @p from at progress 0 and exactly
    /// @p to at 1.
    virtual void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) = 0;

    /// A frame for the compositor to lay over the mix; empty for most kinds.
    virtual FramePtr cover() const { return {}; }

protected:
    /// A negative duration counts as 0.
    Transition(TransitionType type, int durationMs) : m_type(type), m_durationMs(std::max(durationMs, 0)) {}

    TimePoint startTime() const { return m_startTime; }
    void restartClock(TimePoint now, int durationMs);

private:
    TransitionType m_type;
    int m_durationMs;
    float m_progress = 0.0f;
    TransitionState m_state = TransitionState::Idle;
    Drive m_drive = Drive::Automatic;
    TimePoint m_startTime;
    Completion m_completion;
};

} // namespace sorvane
