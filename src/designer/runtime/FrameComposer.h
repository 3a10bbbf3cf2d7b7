#pragma once

#include "designer/runtime/TemplateRenderer.h"
#include "sources/FramePool.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

namespace sorvane::designer {

/// Makes the successive frames of one playing template. They hold the pixels of renderTemplate(), but only the rows
/// in which something changed are painted again. GUI thread only.
class FrameComposer {
public:
    /// A frame for the caller to number and publish. It shares the pixels of the one before when nothing has changed,
    /// and is empty when the canvas has no usable size.
    std::shared_ptr<AVFrameBundle> compose(const DesignerTemplate& document, const RenderState& state);

    /// Makes the next frame start from scratch. Call it before composing another template.
    void reset();

private:
    void repaint(const QRegion& rows, const QColor& background);
    void publish(const QRegion& rows);

    ObjectCache m_cache;
    std::vector<Sprite> m_sprites; ///< What the canvas shows.
    QImage m_canvas;
    FramePool m_pool;
    std::shared_ptr<AVFrameBundle> m_frame; ///< The canvas as a frame.
};

} // namespace sorvane::designer
