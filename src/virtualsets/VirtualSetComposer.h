#pragma once

#include "sources/FramePool.h"
#include "sources/LentBuffer.h"
#include "virtualsets/VirtualSetRenderer.h"

#include <QImage>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace sorvane {

/// Draws a virtual set's frames from what the set hands it, into buffers that it draws into again once nobody reads
/// their frames: of the last few frames it keeps, the oldest, which then lacks only what changed since. It takes no
/// lock of the set. One thread at a time, which holds the set's drawing lock; frameCount() from any thread.
class VirtualSetComposer {
public:
    /// What a frame is drawn from, taken under the set's lock so that the drawing needs none.
    struct Shot {
        std::vector<VirtualSetLayer> layers;
        uint64_t layersVersion = 0;
        VirtualSetCamera camera;
        /// A move shown as a picture transition, which blends the views from where it began and where it ends.
        struct Blend {
            int style = 0;
            float progress = 0;
            VirtualSetCamera from;
            VirtualSetCamera to;
        };
        std::optional<Blend> blend;
        VirtualSetRenderer::Inputs inputs;
        /// Whether the frame is offered for uploading early: when it was asked for outside any set, as by a tick,
        /// which may do other work while it is uploaded.
        bool offersFrames = false;
    };

    explicit VirtualSetComposer(const SourceRegistry* registry) : m_renderer(registry) {}

    /// Draws @p shot. Returns the new frame, or null when it would show exactly what the last one shows.
    std::shared_ptr<AVFrameBundle> compose(const Shot& shot);
    /// How many frames it has drawn.
    uint64_t frameCount() const { return m_frameCount; }
    VirtualSetRenderer& renderer() { return m_renderer; }
    const VirtualSetRenderer& renderer() const { return m_renderer; }

private:
    /// The next frame, lent out of @p pixels, and in @p area what of it must be written for a frame that changed in
    /// @p changed.
    std::shared_ptr<AVFrameBundle> nextFrame(const QRect& changed, QRect& area, LentBuffer& pixels);

    static constexpr size_t kKeptFrames = 3;
    /// The buffer of a frame handed out, and the area in which that frame differs from the one before.
    struct Produced {
        LentBuffer pixels;
        QRect changed;
    };
    std::deque<Produced> m_produced;   ///< The last few frames, newest last.
    std::vector<uint8_t> m_opaqueRows; ///< Whether each row of the frame canvas is, as of its last copy to a frame.
    FramePool m_pool;
    VirtualSetRenderer m_renderer;
    QImage m_targetView;
    bool m_drawnAny = false;
    std::atomic<uint64_t> m_frameCount{0};
};

} // namespace sorvane
