#pragma once

#include "designer/catalogue/Vocabulary.h"

#include <QString>

#include <array>
#include <memory>

/// What the builders of the title presets share.
namespace sorvane::TitlePresets {

using namespace designer::vocabulary;
using designer::AnimationKind;
using designer::DesignerTemplate;
using designer::Direction8;
using designer::EasingType;
using enum designer::EasingType;

using TemplatePtr = std::unique_ptr<DesignerTemplate>;

inline constexpr QColor kAccentGold{245, 200, 60};
inline constexpr QColor kAlertRed{220, 30, 30};
inline constexpr QColor kCandleGold{255, 215, 100};
inline constexpr QColor kOrange{255, 110, 60};
inline constexpr QColor kPitchGreen{0, 60, 30};
inline constexpr QColor kTitleGold{245, 215, 80};

/// The whole of @p typed, or @p sample when nothing was typed.
QString textOr(const QString& typed, const QString& sample);

/// Cuts @p typed at its first bar, unless that is its first character.
std::array<QString, 2> splitLines(const QString& typed, const QString& sample1, const QString& sample2);

/// The first three trimmed parts between bars. A sample stands in for a missing part, but not for a blank one.
std::array<QString, 3> splitSegments(const QString& typed, const QString& sample1, const QString& sample2,
                                     const QString& sample3);

void initTemplate(DesignerTemplate& document, const QString& name);
TemplatePtr newPreset(const QString& name);

/// Puts @p object on a new topmost layer and returns its id; 0 for an empty pointer.
int addObject(DesignerTemplate& document, const QString& layerName, ObjectPtr object);

/// The same, and the object takes the layer's name.
int addNamedObject(DesignerTemplate& document, const QString& name, ObjectPtr object);

ObjectPtr rotated(double degrees, ObjectPtr object);

/// Gives a text that lies on no plate the dark box of a new text object.
ObjectPtr backed(ObjectPtr text);

void addZoomFade(DesignerTemplate& document, int objectId, double scaleFrom, Timing timing, EasingType easing);
void addBounce(DesignerTemplate& document, int objectId, Direction8 direction, double distance, Timing timing);
void addRevealEast(DesignerTemplate& document, int objectId, Timing timing, EasingType easing);

} // namespace sorvane::TitlePresets
