#pragma once

#include "engine/Texture.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace sorvane {

class IRenderBackend;

/// A pass over a layer's picture on the graphics processor. GUI thread only.
class IEffect {
public:
    virtual ~IEffect() = default;

    /// Fills @p target, which has the size of @p source. Both have straight alpha, and what is transparent stays so.
    virtual void apply(const Texture& source, const Texture& target, IRenderBackend& backend) = 0;
    virtual std::string name() const = 0;

    /// An effect that is not active costs no pass.
    virtual bool isActive() const { return true; }

    /// Changes with the parameters. While neither it nor the picture changes, the last result is used again.
    virtual size_t fingerprint() const = 0;
};

using EffectMap = std::map<int, std::unique_ptr<IEffect>>;

} // namespace sorvane
