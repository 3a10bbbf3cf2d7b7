#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace sorvane::designer {

enum class DesignerEffectKind { Opacity, Shadow, Crop, Skew, Mask, Reflection, Glow };

/// One raster effect of an object or of a style preset. The keys of the parameters depend on the kind.
struct EffectSpec {
    DesignerEffectKind kind = DesignerEffectKind::Opacity;
    bool enabled = true;
    QJsonObject params;

    QJsonObject toJson() const;
    static EffectSpec fromJson(const QJsonObject& object);

    bool operator==(const EffectSpec&) const = default;
};

std::vector<EffectSpec> readEffects(const QJsonArray& array);
QJsonArray writeEffects(const std::vector<EffectSpec>& effects);

} // namespace sorvane::designer
