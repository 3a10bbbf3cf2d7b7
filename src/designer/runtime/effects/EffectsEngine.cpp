/*
 * Runs an object's image through its list of effects. One shared table, filled once by the
 * constructor, holds an instance for each kind; applyEffects() looks each entry up there and lets
 * it work on the image in place, so an effect sees the pixels and the size that the one before it
 * left.
 */
#include "designer/runtime/effects/EffectsEngine.h"

#include "core/LogOnce.h"
#include "designer/runtime/effects/Effects.h"

#include <algorithm>

namespace sorvane::designer {

EffectsEngine::EffectsEngine()
{
    m_effects.push_back(std::make_unique<OpacityFx>());
    m_effects.push_back(std::make_unique<ShadowFx>());
    m_effects.push_back(std::make_unique<GlowFx>());
    m_effects.push_back(std::make_unique<CropFx>());
    m_effects.push_back(std::make_unique<SkewFx>());
    m_effects.push_back(std::make_unique<ReflectionFx>());
    m_effects.push_back(std::make_unique<MaskFx>());
    Logger::get()->info("EffectsEngine: {} effects registered", m_effects.size());
}

const EffectsEngine& EffectsEngine::instance()
{
    static const EffectsEngine engine;
    return engine;
}

const IDesignerEffect* EffectsEngine::find(DesignerEffectKind kind) const
{
    const auto found = std::ranges::find(m_effects, kind, &IDesignerEffect::kind);
    return found == m_effects.end() ? nullptr : found->get();
}

void EffectsEngine::applyEffects(QImage& image, const std::vector<EffectSpec>& effects) const
{
    for (const EffectSpec& spec : effects) {
        // The null test runs for each entry, so it also covers an image that an earlier effect
        // left null.
        if (!isRasterEffect(spec) || image.isNull())
            continue;
        if (const IDesignerEffect* effect = find(spec.kind)) {
            // IDesignerEffect::apply() requires this format, whatever the caller or the previous
            // effect handed over.
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
            effect->apply(image, spec);
        } else {
            warnOnce("EffectsEngine: no implementation for kind={}", int(spec.kind));
        }
    }
}

} // namespace sorvane::designer
