#pragma once

#include "designer/model/EffectSpec.h"

#include <QImage>

namespace sorvane::designer {

/// One kind of raster effect on an object's image. It holds no data, so any thread may apply it.
class IDesignerEffect {
public:
    virtual ~IDesignerEffect() = default;

    virtual DesignerEffectKind kind() const = 0;

    /// @p image is premultiplied ARGB32 and not null. It may grow to the right and downwards.
    virtual void apply(QImage& image, const EffectSpec& spec) const = 0;
};

} // namespace sorvane::designer
