#pragma once

#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"
#include "virtualsets/VirtualSetConfig.h"
#include "virtualsets/VirtualSetPixels.h"

#include <QImage>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sorvane {

class SourceRegistry;

/// Draws the layers of a virtual set on the processor, into full-HD premultiplied canvases. The rows of a frame are
/// shared between the calling thread and a few workers; everything a layer needs is worked out on the calling
/// thread first, and the workers only write pixels, so bound inputs are still asked on the calling thread. It keeps
/// what does not change between frames: the stills in the painter's own format, the layers below the first live
/// window and the UV lookups while the camera rests, and it redraws only where a live window changed. A layer is
/// drawn only where its picture is not clear. It never asks an input itself while it draws: askInputs() comes first,
/// on the thread that asks for the set, before any lock is taken. Not thread-safe: the source draws under its
/// drawing lock.
class VirtualSetRenderer {
public:
    explicit VirtualSetRenderer(const SourceRegistry* registry) : m_registry(registry) {}

    /// The frames of the layers' bound inputs, asked on the calling thread; null where a layer shows its still.
    using Inputs = std::vector<FramePtr>;
    Inputs askInputs(const std::vector<VirtualSetLayer>& layers) const;

    /// Clears @p canvas and draws every visible layer seen from @p camera, from scratch, with the frames of @p inputs.
    void renderLayers(QImage& canvas, const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                      const Inputs& inputs);

    /// Called with rows [top, bottom) of the canvas as soon as they are final, on whichever thread drew them.
    using RowSink = std::function<void(int top, int bottom)>;
    /// Told the area about to change, on the calling thread, before any of it is drawn.
    using Output = std::function<RowSink(const QRect& changed)>;

    /// Brings frameCanvas() up to date for @p camera. @p layersVersion must change whenever a layer does.
    /// Returns the area that changed, empty when nothing did. When something changes, @p output is asked once for
    /// where the rows drawn go. The windows show the frames of @p inputs, so that any thread may draw.
    QRect updateFrame(const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                      uint64_t layersVersion, const Inputs& inputs, const Output& output = {});

    /// The next call of updateFrame() draws everything.
    void invalidate() { m_valid = false; }

    QImage& frameCanvas() { return m_canvas; }

    /// Keys @p image, premultiplied ARGB, in place with the layer's key colour, tolerance and spill setting.
    static void applyChromaKey(QImage& image, const VirtualSetLayer& layer);

private:
    /// What one layer shows in this frame.
    struct Picture {
        QImage image;   ///< What a UV map samples.
        QImage texture; ///< What the other paths sample: premultiplied, a live picture's rows still bottom first.
        QRect content;  ///< The texels of @c texture that are not clear: nothing beyond them shows.
        FramePtr frame; ///< Holds a live picture's pixels.
        bool live = false;
        PictureIdentity livePicture; ///< Of a live picture.
        qint64 stillKey = 0;         ///< Of a still: changes when the still does.

        bool operator==(const Picture& other) const
        {
            return live == other.live && (live ? livePicture == other.livePicture : stillKey == other.stillKey);
        }
    };

    struct Still {
        qint64 key = 0;
        QImage premultiplied;
        QRect content;   ///< Of @c premultiplied.
        QImage straight; ///< Only for a layer with a UV map.
    };

    /// A live picture premultiplied, and keyed when the layer asks. Two pictures in turn, so that the one still
    /// shown is never written.
    struct Prepared {
        FramePtr frame;
        bool keyed = false;
        QColor color;
        float tolerance = 0;
        bool spill = false;
        std::optional<vset::KeyRanges> ranges;
        QImage images[2];
        QRect contents[2];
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

    /// How one layer lands on the canvas in this frame.
    struct Placement {
        enum class Path { None, Mapped, UvMap };
        Path path = Path::None;
        QRect bounds; ///< The canvas pixels it may write.
        // Mapped: the picture's crop rectangle drawn through a projective transformation.
        QImage texture;
        QRect crop;
        std::array<double, 9> toPicture{}; ///< Canvas to picture, row by row, homogeneous.
        std::array<QPointF, 4> corners;    ///< The crop rectangle's corners on the canvas, in order round it.
        /// Where the picture's content lands, with room for the filter around it, when that is less than the crop:
        /// the pixels of the crop outside it sample only clear texels.
        std::optional<std::array<QPointF, 4>> reach;
        // UV map.
        const UvTable* table = nullptr;
        QImage sampled;
    };

    struct LayerCache {
        Still still;
        Prepared prepared;
        UvTable uv;
        Picture shown;
        Placement placement;
        QRect reached; ///< The pixels of the frame canvas that the picture drawn there last may have changed.
    };

    std::vector<Picture> resolveAll(const std::vector<VirtualSetLayer>& layers, const Inputs& inputs);
    FramePtr askInput(const VirtualSetLayer& layer) const;
    Picture resolve(size_t index, const VirtualSetLayer& layer, const FramePtr& frame);
    const Still& still(size_t index, const VirtualSetLayer& layer);
    const Prepared& prepared(size_t index, const VirtualSetLayer& layer, const FramePtr& frame, bool keyed);

    /// Works out every visible layer's placement, on the calling thread.
    void placeLayers(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                     const VirtualSetCamera& camera);
    Placement place(size_t index, const VirtualSetLayer& layer, const Picture& picture, const VirtualSetCamera& camera);
    const UvTable& uvTable(size_t index, const VirtualSetLayer& layer, const Picture& picture, const QRectF& rect);
    /// Draws layers [from, to) into rows [top, bottom) of @p canvas, within @p clip. Safe on any thread.
    void drawRows(uchar* canvas, qsizetype stride, size_t from, size_t to, int top, int bottom,
                  const QRect& clip) const;
    static void drawMapped(uchar* canvas, qsizetype stride, const Placement& placement, const QRect& area);
    static void drawThroughUvMap(uchar* canvas, qsizetype stride, const UvTable& table, const QImage& picture,
                                 const QRect& area);

    /// Draws everything; with @p keepBelow it also keeps the layers below the first live window for later frames.
    QRect fullRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                     const VirtualSetCamera& camera, bool keepBelow, const Output& output);
    QRect partialRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                        const Output& output);

    static bool isLive(const VirtualSetLayer& layer) { return layer.dynamic && layer.boundSourceId != 0; }
    LayerCache& cache(size_t index);

    const SourceRegistry* m_registry;
    QImage m_canvas;
    QImage m_below; ///< The canvas after the layers below the first live window.
    std::vector<LayerCache> m_layers;
    std::optional<size_t> m_firstLive;
    bool m_belowKept = false; ///< Whether m_below holds what is below the first live window.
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
    /// Whether the calling thread is rendering no set at all.
    static bool isEmpty();
};

} // namespace sorvane
