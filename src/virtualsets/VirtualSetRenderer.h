#pragma once

#include "sources/AVFrameBundle.h"
#include "virtualsets/VirtualSetConfig.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace sorvane {

class SourceRegistry;

/// Draws the layers of a virtual set on the processor, into full-HD premultiplied canvases. It keeps what does not
/// change between frames: the stills in the painter's own format, the layers below the first live window and the
/// UV lookups while the camera rests, and it redraws only where a live window changed. Not thread-safe: the source
/// calls it under its lock.
class VirtualSetRenderer {
public:
    explicit VirtualSetRenderer(const SourceRegistry* registry) : m_registry(registry) {}

    /// Clears @p canvas and draws every visible layer seen from @p camera, from scratch.
    void renderLayers(QImage& canvas, const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera);

    /// Brings frameCanvas() up to date for @p camera. @p layersVersion must change whenever a layer does.
    /// Returns the area that changed, empty when nothing did.
    QRect updateFrame(const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                      uint64_t layersVersion);

    /// The next call of updateFrame() draws everything.
    void invalidate() { m_valid = false; }

    QImage& frameCanvas() { return m_canvas; }

    /// Keys @p image, premultiplied ARGB, in place with the layer's key colour, tolerance and spill setting.
    static void applyChromaKey(QImage& image, const VirtualSetLayer& layer);

private:
    /// What one layer shows in this frame.
    struct Picture {
        QImage image;
        FramePtr frame; ///< Holds a live picture's pixels.
        bool live = false;
        uintptr_t identity = 0; ///< Changes when the picture does.

        bool operator==(const Picture& other) const { return identity == other.identity && live == other.live; }
    };

    struct Still {
        qint64 key = 0;
        QImage premultiplied;
        QImage straight; ///< Only for a layer with a UV map.
    };

    /// Two pictures in turn, so that the one still shown is never written.
    struct Keyed {
        FramePtr frame;
        QColor color;
        float tolerance = 0;
        bool spill = false;
        QImage images[2];
        int current = 0;
    };

    /// For each pixel that a UV layer may cover: where in the picture it samples, and the map's coverage.
    struct UvTable {
        QRectF rect;
        qint64 mapKey = 0;
        QSize picture;
        qsizetype stride = 0;
        bool live = false;
        QRect area;
        std::vector<int32_t> offsets; ///< Bytes into the picture; -1 where the map is clear.
        std::vector<uint8_t> coverage;
    };

    struct LayerCache {
        Still still;
        Keyed keyed;
        UvTable uv;
        Picture shown;
        QRect bounds;
    };

    Picture resolve(size_t index, const VirtualSetLayer& layer);
    const Still& still(size_t index, const VirtualSetLayer& layer);
    const QImage& keyed(size_t index, const VirtualSetLayer& layer, const FramePtr& frame);

    void drawLayers(QPainter& painter, QImage& canvas, const std::vector<VirtualSetLayer>& layers,
                    const std::vector<Picture>& pictures, const VirtualSetCamera& camera, size_t from,
                    const QRect& clip);
    void drawLayer(QPainter& painter, QImage& canvas, size_t index, const VirtualSetLayer& layer,
                   const Picture& picture, const VirtualSetCamera& camera, const QRect& clip);
    void drawThroughUvMap(QImage& canvas, size_t index, const VirtualSetLayer& layer, const Picture& picture,
                          const QRectF& rect, const QRect& clip);
    const UvTable& uvTable(size_t index, const VirtualSetLayer& layer, const Picture& picture, const QRectF& rect);

    QRect fullRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                     const VirtualSetCamera& camera);
    QRect partialRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                        const VirtualSetCamera& camera);

    /// Where the layer can change pixels; empty when it draws nothing.
    static QRect bounds(const VirtualSetLayer& layer, const VirtualSetCamera& camera);
    static bool isLive(const VirtualSetLayer& layer) { return layer.dynamic && layer.boundSourceId != 0; }
    LayerCache& cache(size_t index);

    const SourceRegistry* m_registry;
    QImage m_canvas;
    QImage m_below; ///< The canvas after the layers below the first live window.
    std::vector<LayerCache> m_layers;
    std::optional<size_t> m_firstLive;
    VirtualSetCamera m_camera;
    uint64_t m_version = 0;
    bool m_valid = false;
};

/// The virtual sets that the calling thread is rendering, so that a set bound into itself, directly or through
/// others, shows its still picture there instead of recursing.
class RenderStack {
public:
    explicit RenderStack(SourceId id);
    ~RenderStack();
    RenderStack(const RenderStack&) = delete;
    RenderStack& operator=(const RenderStack&) = delete;

    static bool contains(SourceId id);
};

} // namespace sorvane
