#pragma once

#include "designer/model/DesignerTemplate.h"
#include "designer/model/Objects.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>

/// The words in which the built-in templates are written. Boxes are x, y, w, h on the 1920 x 1080 canvas.
namespace sorvane::designer::vocabulary {

using enum Direction8;

inline constexpr QRectF kFullFrame{0, 0, 1920, 1080};

constexpr QColor white(int alpha)
{
    return {255, 255, 255, alpha};
}

constexpr QColor black(int alpha)
{
    return {0, 0, 0, alpha};
}

inline constexpr QColor kWhite = white(255);
inline constexpr QColor kBlack = black(255);
inline constexpr QColor kClear = black(0);

/// How a text is set: at the left and half-way down its box, unless a word below says otherwise.
class Lettering {
public:
    constexpr Lettering(const char* family, int size) : m_family(family), m_size(size) {}

    constexpr Lettering bold() const { return with(&Lettering::m_bold, true); }
    constexpr Lettering italic() const { return with(&Lettering::m_italic, true); }
    constexpr Lettering caps() const { return with(&Lettering::m_uppercase, true); }
    constexpr Lettering shrinking() const { return with(&Lettering::m_autoShrink, true); }
    constexpr Lettering center() const { return with(&Lettering::m_align, TextAlign::Center); }
    constexpr Lettering right() const { return with(&Lettering::m_align, TextAlign::Right); }
    constexpr Lettering top() const { return with(&Lettering::m_verticalAlign, VerticalAlign::Top); }
    constexpr Lettering bottom() const { return with(&Lettering::m_verticalAlign, VerticalAlign::Bottom); }

    void applyTo(TextStyle& style) const;

private:
    template <typename T>
    constexpr Lettering with(T Lettering::*member, T value) const
    {
        Lettering changed = *this;
        changed.*member = value;
        return changed;
    }

    const char* m_family;
    int m_size;
    bool m_bold = false;
    bool m_italic = false;
    bool m_uppercase = false;
    bool m_autoShrink = false;
    TextAlign m_align = TextAlign::Left;
    VerticalAlign m_verticalAlign = VerticalAlign::Middle;
};

/// Called with a point size, a family gives its plain lettering.
struct Family {
    const char* name;

    constexpr Lettering operator()(int size) const { return {name, size}; }
};

inline constexpr Family arialBlack{"Arial Black"};
inline constexpr Family consolas{"Consolas"};
inline constexpr Family georgia{"Georgia"};
inline constexpr Family impact{"Impact"};
inline constexpr Family segoe{"Segoe UI"};
inline constexpr Family segoeBlack{"Segoe UI Black"};
inline constexpr Family segoeEmoji{"Segoe UI Emoji"};
inline constexpr Family segoeSymbol{"Segoe UI Symbol"};

struct Border {
    QColor color = kClear;
    int width = 0;
};

using ObjectPtr = std::unique_ptr<DesignerObject>;

/// The corner radius of a new RectObject.
inline constexpr int kUsualRadius = 4;

ObjectPtr rect(const QRectF& box, const QColor& fill, int radius = kUsualRadius, const Border& border = {});
ObjectPtr ellipse(const QRectF& box, const QColor& fill, const Border& border = {});
ObjectPtr triangle(const QRectF& box, const QColor& fill);

/// These two have no fill, so that the plate under them shows.
ObjectPtr label(const QString& text, const QRectF& box, const QColor& color, const Lettering& lettering);
ObjectPtr ticker(const QString& text, const QRectF& box, const QColor& color, const Lettering& lettering, int speed);

/// In milliseconds.
struct Timing {
    int duration;
    int delay;
};

/// Appends a transition and returns it for further settings; the reference lasts until the next one is appended.
Transition& animate(DesignerTemplate& document, int objectId, AnimationKind kind, Timing timing, EasingType easing,
                    StoryboardKind storyboard = StoryboardKind::TransitionIn);

/// The entrances that premium templates and title presets have in common.
void addFade(DesignerTemplate& document, int objectId, Timing timing);
void addFly(DesignerTemplate& document, int objectId, Direction8 direction, double distance, Timing timing);
void addReveal(DesignerTemplate& document, int objectId, Direction8 direction, Timing timing, EasingType easing);

} // namespace sorvane::designer::vocabulary
