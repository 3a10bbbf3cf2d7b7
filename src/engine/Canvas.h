#pragma once

#include "engine/GPUMemoryManager.h"
#include "engine/LayerTransform.h"
#include "engine/Picture.h"

#include <QRect>
#include <QSize>

#include <vector>

namespace sorvane {

struct PlacedPicture {
    Picture picture;
    LayerTransform transform;

    /// Whether nothing beneath it can be seen within @p area of a canvas of that size.
    bool hides(const QRect& area, QSize canvas) const;

    bool operator==(const PlacedPicture&) const = default;
};

/// The first is drawn first.
using DrawList = std::vector<PlacedPicture>;

/// A texture showing a stack of pictures on black. It remembers the stack, and redraws only the areas in which the
/// next one differs. GUI thread only.
class Canvas {
public:
    Canvas(IRenderBackend& backend, GPUMemoryManager& memory) : m_backend(backend), m_memory(memory) {}

    const Picture& draw(const DrawList& items, QSize size);
    const Picture& picture() const { return m_picture; }

    /// Gives the texture back until the next draw().
    void release();

private:
    std::vector<QRect> changedAreas(const DrawList& items) const;
    /// With the texture bound.
    void redraw(const DrawList& items, const QRect& area);

    IRenderBackend& m_backend;
    GPUMemoryManager& m_memory;
    PooledTexture m_texture;
    DrawList m_drawn;
    Picture m_picture;
};

} // namespace sorvane
