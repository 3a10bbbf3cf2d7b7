#pragma once

#include "engine/Coverage.h"
#include "engine/Texture.h"

#include <cstdint>

namespace sorvane {

/// One state of a texture's content. Two equal pictures have the same pixels, which is what lets the engine tell that
/// a drawing is still good without looking at it. GUI thread only.
struct Picture {
    Texture texture;
    Coverage coverage;
    uint64_t revision = 0;

    /// For a texture that has just been written to.
    static Picture fresh(const Texture& texture, const Coverage& coverage)
    {
        static uint64_t lastRevision = 0;
        return {texture, coverage, ++lastRevision};
    }

    bool isBlank() const { return !texture.isValid() || coverage.content.isEmpty(); }

    bool operator==(const Picture&) const = default;
};

} // namespace sorvane
