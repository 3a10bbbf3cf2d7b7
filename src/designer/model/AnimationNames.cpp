#include "designer/model/AnimationNames.h"

#include <QStringList>

#include <array>

namespace sorvane::designer {
namespace {

// The next three tables are indexed by the number of their enumeration.

struct KindTraits {
    const char* name;
    bool directional = false;
    bool continuous = false;
};

constexpr KindTraits kKinds[] = {
    {.name = "None"},
    {.name = "Raw"},
    {.name = "Hidden"},
    {.name = "Fade"},
    {.name = "Fly", .directional = true},
    {.name = "Scroll", .directional = true, .continuous = true},
    {.name = "Bounce", .directional = true},
    {.name = "Rotate"},
    {.name = "Zoom"},
    {.name = "ZoomFade"},
    {.name = "Expand", .directional = true},
    {.name = "Reveal", .directional = true},
    {.name = "ImageSequence"},
    {.name = "ImageSequenceLoop", .continuous = true},
    {.name = "FillOffset", .directional = true, .continuous = true},
    {.name = "StrokeOffset", .directional = true, .continuous = true},
};

struct EasingNames {
    const char* name;
    const char* label;
};

constexpr EasingNames kEasings[] = {
    {"Linear", "Linear"},    {"EaseIn", "Ease In"},     {"EaseOut", "Ease Out"},       {"EaseInOut", "Ease InOut"},
    {"CubicIn", "Cubic In"}, {"CubicOut", "Cubic Out"}, {"CubicInOut", "Cubic InOut"}, {"Back", "Back"},
    {"Elastic", "Elastic"},  {"Bounce", "Bounce"},
};

struct Compass {
    const char* name;
    QPoint step;
};

constexpr Compass kDirections[] = {
    {"", {0, 0}},  {"N", {0, -1}},  {"NE", {1, -1}}, {"E", {1, 0}},    {"SE", {1, 1}},
    {"S", {0, 1}}, {"SW", {-1, 1}}, {"W", {-1, 0}},  {"NW", {-1, -1}},
};

template <typename Row, size_t N, typename Enum>
Row rowOf(const Row (&table)[N], Enum value, const Row& unknown)
{
    return size_t(value) < N ? table[size_t(value)] : unknown;
}

KindTraits traitsOf(AnimationKind kind)
{
    return rowOf(kKinds, kind, {.name = "Unknown"});
}

EasingNames namesOf(EasingType easing)
{
    return rowOf(kEasings, easing, {"?", "?"});
}

Compass compassOf(Direction8 direction)
{
    return rowOf(kDirections, direction, kDirections[0]);
}

} // namespace

QString animationKindName(AnimationKind kind)
{
    return traitsOf(kind).name;
}

bool animationKindUsesDirection(AnimationKind kind)
{
    return traitsOf(kind).directional;
}

bool animationKindIsContinuous(AnimationKind kind)
{
    return traitsOf(kind).continuous;
}

QString easingName(EasingType easing)
{
    return namesOf(easing).name;
}

QString easingLabel(EasingType easing)
{
    return namesOf(easing).label;
}

QString directionName(Direction8 direction)
{
    return compassOf(direction).name;
}

QPoint directionStep(Direction8 direction)
{
    return compassOf(direction).step;
}

QString storyboardName(StoryboardKind kind)
{
    switch (kind) {
    case StoryboardKind::TransitionIn:
        return "TransitionIn";
    case StoryboardKind::TransitionOut:
        return "TransitionOut";
    case StoryboardKind::Continuous:
        return "Continuous";
    case StoryboardKind::DataChangeIn:
        return "DataChangeIn";
    case StoryboardKind::DataChangeOut:
        return "DataChangeOut";
    default:
        const int page = pageNumber(kind);
        return page > 0 ? QString("Page %1").arg(page) : QString("Storyboard #%1").arg(int(kind));
    }
}

QString transitionSummary(const Transition& transition)
{
    QStringList words{animationKindName(transition.kind)};
    if (const QString direction = directionName(transition.direction); !direction.isEmpty())
        words << direction;
    if (animationKindIsContinuous(transition.kind)) {
        words << "∞"
              << "×" + QString::number(transition.continuousRate, 'g', 2);
    } else {
        if (transition.delay > 0)
            words << QString("+%1ms").arg(transition.delay);
        words << QString("%1ms").arg(transition.duration) << easingName(transition.easing);
    }
    if (transition.reverse)
        words << "rev";
    return words.join(' ');
}

std::span<const EasingType> allEasings()
{
    using enum EasingType;
    static constexpr std::array kAll{Linear,   EaseIn,     EaseOut, EaseInOut, CubicIn,
                                     CubicOut, CubicInOut, Back,    Elastic,   Bounce};
    return kAll;
}

std::span<const StoryboardKind> allStoryboardKinds()
{
    using enum StoryboardKind;
    static constexpr std::array kAll{TransitionIn, TransitionOut, Continuous, Page1,        Page2,
                                     Page3,        Page4,         Page5,      Page6,        Page7,
                                     Page8,        Page9,         Page10,     DataChangeIn, DataChangeOut};
    return kAll;
}

} // namespace sorvane::designer
