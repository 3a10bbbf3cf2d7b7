#pragma once

#include "engine/effects/IEffect.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sorvane {

/// An effect that is one fragment shader and the values of its uniforms. GUI thread only.
class ShaderEffect : public IEffect {
public:
    /// Passes the picture through when the shader cannot be built.
    void apply(const Texture& source, const Texture& target, IRenderBackend& backend) override;
    size_t fingerprint() const override;

protected:
    struct Uniform {
        const char* name;
        std::variant<int, float> value;
    };

    explicit ShaderEffect(std::string fragmentFile) : m_fragmentFile(std::move(fragmentFile)) {}

    virtual std::vector<Uniform> uniforms() const = 0;

private:
    std::string m_fragmentFile;
};

} // namespace sorvane
