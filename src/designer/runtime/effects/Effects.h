#pragma once

#include "designer/runtime/effects/IDesignerEffect.h"

namespace sorvane::designer {

template <DesignerEffectKind Kind>
class EffectOfKind : public IDesignerEffect {
public:
    DesignerEffectKind kind() const final { return Kind; }
};

/// Scales the alpha. The renderer does not need it: it draws the object's image with that opacity instead.
class OpacityFx : public EffectOfKind<DesignerEffectKind::Opacity> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// A blurred silhouette under the image, offset, and cut at the image's edge.
class ShadowFx : public EffectOfKind<DesignerEffectKind::Shadow> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// A blurred halo around what is opaque, cut at the image's edge.
class GlowFx : public EffectOfKind<DesignerEffectKind::Glow> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// Clears what lies outside a rectangle, with an optional soft border.
class CropFx : public EffectOfKind<DesignerEffectKind::Crop> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// Shears the image, which grows to hold the result.
class SkewFx : public EffectOfKind<DesignerEffectKind::Skew> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// Adds a mirrored, fading copy of the bottom rows below the image.
class ReflectionFx : public EffectOfKind<DesignerEffectKind::Reflection> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

/// Multiplies the alpha by a shape or a gradient.
class MaskFx : public EffectOfKind<DesignerEffectKind::Mask> {
public:
    void apply(QImage& image, const EffectSpec& spec) const override;
};

} // namespace sorvane::designer
