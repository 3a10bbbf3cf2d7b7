#pragma once

#include "designer/runtime/effects/IDesignerEffect.h"

#include <memory>
#include <vector>

namespace sorvane::designer {

/// Whether the entry changes an object's image. An opacity entry does not: the image is drawn with it.
inline bool isRasterEffect(const EffectSpec& spec)
{
    return spec.enabled && spec.kind != DesignerEffectKind::Opacity;
}

/// The implementation of each kind of effect. It never changes, so any thread may use it.
class EffectsEngine {
public:
    static const EffectsEngine& instance();

    /// Null for an unknown kind.
    const IDesignerEffect* find(DesignerEffectKind kind) const;

    /// Applies the raster effects in order, each to the result of the one before. An image that any of them works
    /// on becomes premultiplied ARGB32, and may grow.
    void applyEffects(QImage& image, const std::vector<EffectSpec>& effects) const;

private:
    EffectsEngine();

    std::vector<std::unique_ptr<IDesignerEffect>> m_effects;
};

} // namespace sorvane::designer
