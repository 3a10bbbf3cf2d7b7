#pragma once

#include "core/Time.h"
#include "designer/model/DesignerTemplate.h"
#include "designer/runtime/RenderState.h"

#include <QVariant>

#include <chrono>
#include <vector>

namespace sorvane::designer {

/// One transition being played.
struct AnimationRun {
    int token = 0;
    Transition transition;
    StoryboardKind storyboardKind = StoryboardKind::TransitionIn;
    TimePoint startTime;
    bool ticked = false;
    bool finished = false;
};

/// Plays the storyboards of one template into a RenderState, where the last values stay after a run has ended.
/// It never changes the template, and has no lock.
class AnimationEngine {
public:
    static constexpr int kNothingFired = -1;

    /// @p document, which may be null, must outlive the engine.
    explicit AnimationEngine(const DesignerTemplate* document, TimeSource now = steadyNow);

    /// Starts a run for each transition of the storyboard, on top of those already playing. Returns the token that
    /// they share, or kNothingFired when the storyboard is missing or empty.
    int fireStoryboard(StoryboardKind kind);

    void tick(TimePoint now, RenderState& state);

    /// A continuous run keeps the engine active for ever.
    bool isActive() const { return !m_runs.empty(); }

    void removeRuns(int token);

    /// The object's own value; invalid for a missing object or an unknown property.
    static QVariant readProperty(const DesignerTemplate& document, int objectId, AnimatedProperty property);

    /// Numbers, colours and rectangles blend; anything else switches halfway.
    static QVariant interpolate(const QVariant& from, const QVariant& to, double t);

    static void setOverride(RenderState& state, int objectId, AnimatedProperty property, const QVariant& value);

private:
    void holdWaitingEntrances(TimePoint now, RenderState& state);
    void applyRun(const AnimationRun& run, std::chrono::milliseconds elapsed, double value, RenderState& state) const;
    void applyRaw(const Transition& transition, double value, RenderState& state) const;

    const DesignerTemplate* m_template;
    TimeSource m_now;
    int m_lastToken = 0;
    std::vector<AnimationRun> m_runs; ///< In firing order: the later one wins.
};

/// Scrolls each visible ticker by one frame's step.
void advanceTickers(const DesignerTemplate& document, RenderState& state);

} // namespace sorvane::designer
