#pragma once

#include "engine/GPUMemoryManager.h"
#include "engine/LayerTransform.h"
#include "engine/Picture.h"

#include <QRect>
#include <QSize>

#include <span>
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

/// The items that can be seen within @p area: all from the topmost one that hides it.
std::span<const PlacedPicture> itemsSeenIn(const DrawList& items, const QRect& area, QSize canvas);

/// Whether the canvases of that size would show the same picture for both lists.
bool lookAlike(const DrawList& a, const DrawList& b, QSize canvas);

/// A texture showing a stack of pictures on black. It remembers the stack, and redraws only the areas in which the
/// next one differs. A stack of which only one opaque full-frame picture can be seen is shown as that picture itself.
/// GUI thread only.
class Canvas {
public:
    Canvas(IRenderBackend& backend, GPUMemoryManager& memory) : m_backend(backend), m_memory(memory) {}

    const Picture& draw(const DrawList& items, QSize size);
    const Picture& picture() const { return m_picture; }

    /// Gives the texture back until the next draw().
    void release();

private:
    std::vector<QRect> changedAreas(const DrawList& items) const;
    /// The one picture that shows the whole stack, if any.
    static const Picture* wholePicture(const DrawList& items, QSize size);
    /// With the texture bound.
    void redraw(const DrawList& items, const QRect& area);

    IRenderBackend& m_backend;
    GPUMemoryManager& m_memory;
    PooledTexture m_texture;
    DrawList m_drawn;
    Picture m_picture;
};

} // namespace sorvane
