#pragma once

#include "designer/catalogue/Vocabulary.h"

#include <memory>
#include <vector>

namespace sorvane::designer::vocabulary {

constexpr QColor gold(int alpha)
{
    return {210, 170, 90, alpha};
}

inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

inline constexpr QColor kGold = gold(255);
inline constexpr QColor kAmber{255, 220, 120};
inline constexpr QColor kYellow{248, 200, 32};
inline constexpr QColor kLiveRed{209, 18, 27};
inline constexpr QColor kSignalRed{220, 40, 48};
inline constexpr QColor kGreen{35, 162, 86};
inline constexpr QColor kSky{120, 200, 255};
inline constexpr QColor kIce{235, 245, 255};

EffectSpec makeShadowEffect(const QColor& color, double ox, double oy, double blur);

/// The shadows of the built-in templates fall straight down, or up for a negative @p oy. A null object is left alone.
void addShadowEffect(DesignerObject* object, const QColor& color, double oy, double blur);
void addGlowEffect(DesignerObject* object, const QColor& color, double radius);

/// Hands out the timings of objects that enter one after another.
class Stagger {
public:
    Stagger(Timing first, int step) : m_first(first), m_step(step) {}

    Timing operator()() { return {m_first.duration, m_first.delay + m_step * m_count++}; }

private:
    Timing m_first;
    int m_step;
    int m_count = 0;
};

/// An object just added to a premium template, ready to be given its effects and its entrance.
class Placed {
public:
    Placed(DesignerTemplate& document, DesignerObject& object, int baseDelay)
        : m_document(document), m_object(object), m_baseDelay(baseDelay)
    {
    }

    /// A shadow falls straight down, or up for a negative @p drop.
    const Placed& shadow(const QColor& color, double drop, double blur) const;
    const Placed& glow(const QColor& color, double radius) const;
    const Placed& rotate(double degrees) const;
    const Placed& bind(const QString& property, const QString& expression) const;

    const Placed& fade(Timing timing) const;
    const Placed& fly(Direction8 direction, double distance, Timing timing) const;
    const Placed& zoom(double scaleFrom, Timing timing) const;
    const Placed& reveal(Direction8 direction, Timing timing) const;

    /// Runs for as long as the template plays.
    const Placed& shiftFill(Direction8 direction, int period, double rate) const;

private:
    Timing delayed(Timing timing) const { return {timing.duration, m_baseDelay + timing.delay}; }

    DesignerTemplate& m_document;
    DesignerObject& m_object;
    int m_baseDelay;
};

/// Adds objects to a premium template, bottom first, each on a layer of its own name.
class Composer {
public:
    explicit Composer(DesignerTemplate& document) : m_document(document) {}

    /// For a repeated group: @p tag fills the "%1" of its names, and its entrances wait @p baseDelay longer.
    Composer group(const QString& tag, int baseDelay = 0) const;
    Composer group(int number, int baseDelay = 0) const { return group(QString::number(number), baseDelay); }

    Placed addLayer(const QString& name, ObjectPtr object) const;
    Placed addRectLayer(const QString& name, const QRectF& box, const QColor& fill, int radius = 0) const;
    Placed addEllipseLayer(const QString& name, const QRectF& box, const QColor& fill, const Border& border = {}) const;
    Placed addTextLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                        const Lettering& lettering) const;
    Placed addBoldTextLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                            const Lettering& lettering) const;
    Placed addTickerLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                          const Lettering& lettering, int speed) const;

    /// Declares a text field that an HTTP feed keeps up to date.
    void addFeedField(const QString& name, const QString& initial, const QString& address, const QString& path) const;

private:
    DesignerTemplate& m_document;
    QString m_tag;
    int m_baseDelay = 0;
};

/// A premium template under construction.
class PremiumBuilder : public Composer {
public:
    PremiumBuilder(const QString& name, const QString& description);

    std::vector<Transition>& entrance() { return m_result->storyboard(StoryboardKind::TransitionIn)->transitions; }

    std::unique_ptr<DesignerTemplate> finish();

private:
    explicit PremiumBuilder(std::unique_ptr<DesignerTemplate> document);

    std::unique_ptr<DesignerTemplate> m_result;
};

} // namespace sorvane::designer::vocabulary
