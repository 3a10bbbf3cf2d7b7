#pragma once

#include "engine/effects/ChromaKeySettings.h"
#include "engine/effects/ShaderEffect.h"

namespace sorvane {

/// Keys a colour or a range of brightness out of a picture, as SoftwareKeyer does, and keeps the picture's own
/// transparency. Write its parameters directly: they show from the next tick. GUI thread only.
class ChromaKeyEffect : public ShaderEffect, public ChromaKeySettings {
public:
    ChromaKeyEffect() : ShaderEffect("chroma_key.frag") {}

    std::string name() const override { return "ChromaKey"; }
    bool isActive() const override { return enabled; }

private:
    std::vector<Uniform> uniforms() const override;
};

} // namespace sorvane
