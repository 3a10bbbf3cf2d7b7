#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <vector>

/// The animations of a template. The numbers of these enumerations are stored in files, and a file may hold
/// numbers without an enumerator. Their names and traits are in AnimationNames.h.
namespace sorvane::designer {

enum class AnimatedProperty { Opacity, X, Y, ScaleX, ScaleY, Rotation };

enum class AnimationKind {
    None,
    Raw,
    Hidden,
    Fade,
    Fly,
    Scroll,
    Bounce,
    Rotate,
    Zoom,
    ZoomFade,
    Expand,
    Reveal,
    ImageSequence,
    ImageSequenceLoop,
    FillOffset,
    StrokeOffset,
};

enum class EasingType { Linear, EaseIn, EaseOut, EaseInOut, CubicIn, CubicOut, CubicInOut, Back, Elastic, Bounce };

enum class Direction8 { None, N, NE, E, SE, S, SW, W, NW };

enum class StoryboardKind {
    TransitionIn = 0,
    TransitionOut = 1,
    Continuous = 2,
    Page1 = 10,
    Page2,
    Page3,
    Page4,
    Page5,
    Page6,
    Page7,
    Page8,
    Page9,
    Page10,
    DataChangeIn = 30,
    DataChangeOut = 31,
};

inline constexpr int kPageCount = 10;

/// The storyboard of @p page, counted from 1.
constexpr StoryboardKind pageStoryboard(int page)
{
    return StoryboardKind(int(StoryboardKind::Page1) - 1 + page);
}

/// The page, counted from 1, that @p kind shows; 0 when it is no page.
constexpr int pageNumber(StoryboardKind kind)
{
    const bool isPage = kind >= StoryboardKind::Page1 && kind <= StoryboardKind::Page10;
    return isPage ? int(kind) - int(StoryboardKind::Page1) + 1 : 0;
}

/// One animation of one object.
struct Transition {
    int targetObjectId = 0;
    AnimatedProperty property = AnimatedProperty::Opacity; ///< With from and to, for the Raw kind.
    QJsonValue from;
    QJsonValue to;
    int duration = 500; ///< Milliseconds.
    int delay = 0;      ///< Milliseconds after the storyboard's start.
    EasingType easing = EasingType::EaseInOut;
    bool reverse = false;
    double activation = 0; ///< Stored only.
    AnimationKind kind = AnimationKind::Raw;
    Direction8 direction = Direction8::None;
    double distance = 200; ///< Pixels.
    double scaleFrom = 0.2;
    double scaleTo = 1.0;
    double rotationDegrees = 90;
    double continuousRate = 1.0;
    QString imageSeqPattern; ///< Stored only.
    int imageSeqFrameCount = 0;

    QJsonObject toJson() const;
    static Transition fromJson(const QJsonObject& object);

    bool operator==(const Transition&) const = default;
};

/// The animations that one event starts together.
struct Storyboard {
    StoryboardKind kind = StoryboardKind::TransitionIn;
    QString name;
    std::vector<Transition> transitions;

    QJsonObject toJson() const;
    static Storyboard fromJson(const QJsonObject& object);
};

} // namespace sorvane::designer

Q_DECLARE_METATYPE(sorvane::designer::Transition)
