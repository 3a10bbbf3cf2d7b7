/*
 * Draws a picture through one fragment shader, with the uniform values that a subclass supplies.
 * apply() sends that list to the program and fingerprint() hashes it, so a value that reaches the
 * shader also counts in the fingerprint.
 */
#include "engine/effects/ShaderEffect.h"

#include "engine/IRenderBackend.h"

#include <QHash>

namespace sorvane {

void ShaderEffect::apply(const Texture& source, const Texture& target, IRenderBackend& backend)
{
    const ProgramId program = backend.loadProgram("transition.vert", m_fragmentFile);
    if (program == kNoProgram) {
        backend.bindFramebuffer(target);
        backend.drawTexturedQuad(source, {}, {.opaque = true});
        return;
    }

    backend.useProgram(program);
    for (const auto& [name, value] : uniforms()) {
        if (const int* whole = std::get_if<int>(&value))
            backend.setUniformInt(name, *whole);
        else
            backend.setUniformFloat(name, std::get<float>(value));
    }
    backend.renderWithProgram(program, source, target);
}

size_t ShaderEffect::fingerprint() const
{
    size_t hash = qHash(m_fragmentFile);
    // Each value is hashed with the hash so far as seed; the names are left out.
    for (const Uniform& uniform : uniforms())
        hash = std::visit([hash](auto value) { return qHashBits(&value, sizeof value, hash); }, uniform.value);
    return hash;
}

} // namespace sorvane
