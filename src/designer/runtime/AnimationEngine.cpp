/*
 * Plays storyboards by turning each transition into a timed run and writing its current value into
 * a RenderState. Firing adds runs, and each tick works out their progress, applies them in firing
 * order and drops those that are done. A run goes either to the raw path, which blends a single
 * property, or to applyMotion. The template is only read, so an ended run leaves its last override
 * behind.
 */
#include "designer/runtime/AnimationEngine.h"

#include "core/Logger.h"
#include "designer/model/AnimationNames.h"
#include "designer/model/Objects.h"
#include "designer/runtime/Easing.h"
#include "designer/runtime/Motion.h"
#include "designer/runtime/TemplateRenderer.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvane::designer {
namespace {

using std::chrono::milliseconds;

/// Where a Raw transition reads and writes, in the order of the property numbers. Files may hold the numbers after
/// Rotation, although the editor does not offer them.
struct RawProperty {
    // Null for a property that Transform does not hold: opacity and the reveals.
    double Transform::*own;
    std::optional<double> PropertyOverrides::*animated;
    bool isFraction = false;
};

// The property's number is the index, so rows must keep the order of the enumeration. The last row
// has neither member: it reads as 0 and writes nothing.
constexpr RawProperty kRawProperties[] = {
    {nullptr, &PropertyOverrides::opacity, true},
    {&Transform::x, &PropertyOverrides::x},
    {&Transform::y, &PropertyOverrides::y},
    {&Transform::sx, &PropertyOverrides::sx},
    {&Transform::sy, &PropertyOverrides::sy},
    {&Transform::rotation, &PropertyOverrides::rotation},
    {nullptr, &PropertyOverrides::revealE, true},
    {nullptr, &PropertyOverrides::revealW, true},
    {nullptr, &PropertyOverrides::revealS, true},
    {nullptr, &PropertyOverrides::revealN, true},
    {nullptr, nullptr},
};

const RawProperty* findRawProperty(AnimatedProperty property)
{
    // A negative number turns into a huge index and fails the same test as one past the end.
    return size_t(property) < std::size(kRawProperties) ? &kRawProperties[size_t(property)] : nullptr;
}

milliseconds elapsedTime(const AnimationRun& run, TimePoint now)
{
    // Negative while the delay still runs. The cast cuts towards zero, so a run due in 0.4 ms
    // already counts as started.
    return std::chrono::duration_cast<milliseconds>(now - run.startTime);
}

bool isEndless(const AnimationRun& run)
{
    // Either is enough: a continuous kind inside an entrance also runs until its token is removed.
    return run.storyboardKind == StoryboardKind::Continuous || animationKindIsContinuous(run.transition.kind);
}

bool isNumber(const QVariant& value)
{
    // The stored type decides, not whether the value could be converted: the text "12" is no
    // number here and will not blend.
    constexpr int kNumberTypes[] = {QMetaType::Double, QMetaType::Float,    QMetaType::Int,
                                    QMetaType::UInt,   QMetaType::LongLong, QMetaType::ULongLong};
    return std::ranges::count(kNumberTypes, value.typeId()) > 0;
}

} // namespace

AnimationEngine::AnimationEngine(const DesignerTemplate* document, TimeSource now)
    : m_template(document), m_now(std::move(now))
{
}

int AnimationEngine::fireStoryboard(StoryboardKind kind)
{
    if (!m_template)
        return kNothingFired;
    const Storyboard* storyboard = m_template->findStoryboard(kind);
    if (!storyboard || storyboard->transitions.empty()) {
        Logger::get()->debug("AnimationEngine::fireStoryboard kind={} — not found or empty", int(kind));
        return kNothingFired;
    }

    // Counting up first makes the tokens begin at 1, clear of kNothingFired.
    const int token = ++m_lastToken;
    // The clock is read once for all transitions, so delays of 0 and 500 start exactly 500 ms
    // apart.
    const TimePoint now = m_now();
    for (const Transition& transition : storyboard->transitions) {
        m_runs.push_back({.token = token,
                          .transition = transition,
                          .storyboardKind = kind,
                          .startTime = now + milliseconds(transition.delay)});
    }
    Logger::get()->info("AnimationEngine::fireStoryboard kind={} transitions={} token={}", int(kind),
                        storyboard->transitions.size(), token);
    return token;
}

void AnimationEngine::tick(TimePoint now, RenderState& state)
{
    // Must come before the loop, so that runs already playing overwrite the held start values.
    holdWaitingEntrances(now, state);
    for (AnimationRun& run : m_runs) {
        const milliseconds elapsed = elapsedTime(run, now);
        if (elapsed.count() < 0)
            continue;
        const Transition& transition = run.transition;
        // 250 ms of 1000 give 0.25. The lower bound of 1 avoids a division by zero: a duration of
        // 0 ends at the first tick that is at least 1 ms after the start.
        const double progress = double(elapsed.count()) / std::max(transition.duration, 1);
        // Endless runs get their progress without easing, and it grows past 1: 2500 ms of 1000
        // give 2.5.
        if (isEndless(run)) {
            applyRun(run, elapsed, progress, state);
            continue;
        }
        // The bounce kind brings its own curve, whatever easing the transition stores.
        const EasingType easing = transition.kind == AnimationKind::Bounce ? EasingType::Bounce : transition.easing;
        applyRun(run, elapsed, applyEasing(easing, progress), state);
        // Marked only after applying, so the end value is written before the run goes. Erasing
        // waits until the loop is over, because the loop holds references into the vector.
        run.finished = progress >= 1;
    }
    std::erase_if(m_runs, [](const AnimationRun& run) { return run.finished; });
}

/// Without this a delayed object would show finished, vanish, and then enter. Start values are written only once,
/// the latest start first and before anything that has begun, so a run that starts earlier always has the last word.
void AnimationEngine::holdWaitingEntrances(TimePoint now, RenderState& state)
{
    std::vector<const AnimationRun*> waiting;
    for (AnimationRun& run : m_runs) {
        // Each run is marked on its first tick, even one that needs no holding, so it is
        // considered here once.
        const bool isNew = !std::exchange(run.ticked, true);
        if (isNew && run.storyboardKind == StoryboardKind::TransitionIn && elapsedTime(run, now).count() < 0)
            waiting.push_back(&run);
    }
    // With delays of 200 and 800 on one object, the 800 run is written first and the 200 run over
    // it. For equal starts the stable sort keeps the firing order, so the later one wins, as in
    // tick.
    std::ranges::stable_sort(waiting, std::greater(), &AnimationRun::startTime);
    for (const AnimationRun* run : waiting)
        applyRun(*run, {}, 0, state);
}

void AnimationEngine::removeRuns(int token)
{
    // Overrides that these runs have written stay in the render state.
    std::erase_if(m_runs, [token](const AnimationRun& run) { return run.token == token; });
}

void AnimationEngine::applyRun(const AnimationRun& run, milliseconds elapsed, double value, RenderState& state) const
{
    const Transition& transition = run.transition;
    if (transition.targetObjectId < 0)
        return;
    // Leaving runs play backwards, and the transition's reverse flag flips that once more. At 0.25
    // a plain entrance keeps 0.25 and an exit gets 0.75; with reverse set, the two swap.
    const bool leaves =
        run.storyboardKind == StoryboardKind::TransitionOut || run.storyboardKind == StoryboardKind::DataChangeOut;
    if (leaves != transition.reverse)
        value = 1 - value;

    if (transition.kind == AnimationKind::Raw)
        return applyRaw(transition, value, state);
    // The template cannot be null here, since firing creates no run without one. A missing object
    // is given the default transform.
    const DesignerObject* object = m_template->findObject(transition.targetObjectId);
    applyMotion(transition, object ? object->transform : Transform(), value,
                std::chrono::duration<double>(elapsed).count(), state.overrides[transition.targetObjectId]);
}

void AnimationEngine::applyRaw(const Transition& transition, double value, RenderState& state) const
{
    // An end that the transition leaves out stands for the object's own value. With an own x of
    // 100, no start and an end of 500, a value of 0.25 gives 200.
    const QVariant own = readProperty(*m_template, transition.targetObjectId, transition.property);
    const auto givenOrOwn = [&own](const QJsonValue& end) {
        return end.isNull() || end.isUndefined() ? own : end.toVariant();
    };
    setOverride(state, transition.targetObjectId, transition.property,
                interpolate(givenOrOwn(transition.from), givenOrOwn(transition.to), value));
}

QVariant AnimationEngine::readProperty(const DesignerTemplate& document, int objectId, AnimatedProperty property)
{
    const DesignerObject* object = document.findObject(objectId);
    const RawProperty* raw = findRawProperty(property);
    if (!object || !raw)
        return {};
    // Opacity is not part of Transform and is asked for separately. The reveals have no own value
    // either and read as 0 below.
    if (property == AnimatedProperty::Opacity)
        return effectiveOpacity(*object, nullptr);
    return raw->own ? object->transform.*raw->own : 0.0;
}

// The type of the start value picks the way to blend, and the end value is converted to match. A
// factor beyond 0 to 1 extrapolates: from 0 to 100 at 1.1 gives 110.
QVariant AnimationEngine::interpolate(const QVariant& from, const QVariant& to, double t)
{
    const auto mix = [t](double a, double b) { return std::lerp(a, b, t); };
    if (isNumber(from))
        return mix(from.toDouble(), to.toDouble());

    if (from.typeId() == QMetaType::QColor) {
        // An easing that overshoots would otherwise push a channel out of the range QColor
        // accepts.
        const auto channel = [&mix](int a, int b) { return int(std::clamp(mix(a, b), 0.0, 255.0)); };
        const auto a = from.value<QColor>();
        const auto b = to.value<QColor>();
        return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                      channel(a.alpha(), b.alpha()));
    }
    if (from.typeId() == QMetaType::QRectF) {
        const QRectF a = from.toRectF();
        const QRectF b = to.toRectF();
        return QRectF(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height()));
    }
    // Exactly 0.5 already gives the end value.
    return t >= 0.5 ? to : from;
}

void AnimationEngine::setOverride(RenderState& state, int objectId, AnimatedProperty property, const QVariant& value)
{
    PropertyOverrides& overrides = state.overrides[objectId];
    // Unknown numbers and the row without a target write nothing. Fractions are held within 0 to
    // 1, so an overshoot to 1.1 is stored as 1, while positions and scales keep theirs.
    if (const RawProperty* raw = findRawProperty(property); raw && raw->animated)
        overrides.*raw->animated = raw->isFraction ? std::clamp(value.toDouble(), 0.0, 1.0) : value.toDouble();
}

// The step is added per call and not per elapsed time, so the number of calls sets the scrolling
// speed.
void advanceTickers(const DesignerTemplate& document, RenderState& state)
{
    for (const DesignerObject* object : document.visibleObjects()) {
        if (const auto* ticker = dynamic_cast<const TickerObject*>(object); ticker && ticker->visible)
            state.addTickerOffset(ticker->id, ticker->scrollSpeed);
    }
}

} // namespace sorvane::designer
