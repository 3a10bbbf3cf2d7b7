/*
 * Draws a virtual set's layers into a premultiplied canvas of fixed size, whole or just where a
 * live window changed. The calling thread first resolves each layer to a picture (a live frame, or
 * the layer's still when there is none), then places it, which yields its bounds and either a UV
 * table or a transform from canvas to texels. Bands of rows then blend the placed layers in list
 * order, in parallel, and only read the per-layer caches. Those caches, indexed by layer, carry
 * converted pictures, placements and tables from frame to frame. A full redraw can also save the
 * canvas as it stands under the first live window, and partial redraws start from that copy.
 */
#include "virtualsets/VirtualSetRenderer.h"

#include "core/Painting.h"
#include "core/ParallelRows.h"
#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "virtualsets/VirtualSetGeometry.h"
#include "virtualsets/VirtualSetPixels.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace sorvane {
namespace {

const QRect kFrameRect{QPoint(0, 0), vset::kFrameSize};

// The sources being rendered on this thread, innermost last. askInput() passes over a layer bound
// to one of them, so a set that shows itself does not ask itself for a frame in the middle of its
// own render.
thread_local std::vector<SourceId> t_renderStack;

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

/// Fractions from a file may be anything; products of them become pixel indices only once they are in range.
int truncated(double value)
{
    // Converting a double outside int's range is undefined, so the clamp comes before the cast.
    // NaN would pass through the clamp, which is why place() turns away rectangles and crops that
    // are not finite. The cast cuts towards zero: -0.5 becomes 0.
    constexpr double kLimit = 1 << 30;
    return int(std::clamp(value, -kLimit, kLimit));
}

/// The output pixels that @p rect touches, from the rounded-out edges, clipped to the frame.
QRect pixelsOf(const QRectF& rect)
{
    // An edge from 10.2 to 12.5 floors to 10 and ceils to 13, which gives pixels 10 to 12; QRect's
    // corners are inclusive, hence the -1 below. Clipping is done in doubles, so a huge rectangle
    // is in range before it becomes int.
    const double x0 = std::max(0.0, std::floor(rect.left()));
    const double y0 = std::max(0.0, std::floor(rect.top()));
    const double x1 = std::min(double(kFrameRect.width()), std::ceil(rect.right()));
    const double y1 = std::min(double(kFrameRect.height()), std::ceil(rect.bottom()));
    if (x0 >= x1 || y0 >= y1)
        return {};
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1));
}

/// The texels of a premultiplied @p image that are not clear.
QRect contentOf(const QImage& image)
{
    // These start inside out, so the first row that shows anything sets both. A clear or null
    // image leaves first unset and gives an empty rectangle.
    int left = image.width();
    int right = -1;
    std::optional<int> first;
    int last = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto [from, to] = vset::shownSpan(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width());
        if (from == to)
            continue;
        left = std::min(left, from);
        right = std::max(right, to - 1);
        first = first.value_or(y);
        last = y;
    }
    return first ? QRect(QPoint(left, *first), QPoint(right, last)) : QRect();
}

/// How far beyond the content a pixel that still shows some of it may sample, in texels: the filter's texel, and a
/// margin for the rounding of the sample point.
constexpr int kFilterReach = 4;

/// The corners of @p content, with the filter's reach around it, on the canvas; none when they would not tell which
/// pixels can show it, because it reaches behind the eye or because it holds the whole crop anyway.
std::optional<std::array<QPointF, 4>> reachOf(const QRect& content, const QRect& crop, const QTransform& toCanvas)
{
    const QRect reach = content.adjusted(-kFilterReach, -kFilterReach, kFilterReach, kFilterReach);
    // The quad would then be at least as large as the layer's own corners, and testing it on every
    // row would cut nothing off.
    if (reach.contains(crop))
        return std::nullopt;
    const QRectF edges(reach);
    std::array<QPointF, 4> corners{edges.topLeft(), edges.topRight(), edges.bottomRight(), edges.bottomLeft()};
    for (QPointF& corner : corners) {
        // The divisor of the perspective division at this corner. At zero or below, the mapped
        // point would lie at infinity or on the wrong side, and the quad would no longer enclose
        // the content. Written as a negation, the test also catches NaN.
        const double w = toCanvas.m13() * corner.x() + toCanvas.m23() * corner.y() + toCanvas.m33();
        if (!(w > 1e-9))
            return std::nullopt;
        corner = toCanvas.map(corner);
    }
    return corners;
}

} // namespace

RenderStack::RenderStack(SourceId id)
{
    // Pushes and pops must pair up on one thread, innermost first, because the destructor takes
    // off whichever id is last without looking at it.
    t_renderStack.push_back(id);
}

RenderStack::~RenderStack()
{
    t_renderStack.pop_back();
}

bool RenderStack::contains(SourceId id)
{
    return std::find(t_renderStack.begin(), t_renderStack.end(), id) != t_renderStack.end();
}

bool RenderStack::isEmpty()
{
    return t_renderStack.empty();
}

// Keys the image in place with the scalar key. An image in another format is left as it is, since
// key() divides by alpha and so expects premultiplied pixels.
void VirtualSetRenderer::applyChromaKey(QImage& image, const VirtualSetLayer& layer)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const vset::KeyColour key(layer);
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels[x] = key.key(pixels[x]);
    }
}

// Draws every layer afresh into the caller's canvas. It shares the cached pictures, tables and
// placements with updateFrame(), but leaves m_canvas, m_below and each layer's shown and reached
// alone, so the next partial redraw still compares with what m_canvas holds.
void VirtualSetRenderer::renderLayers(QImage& canvas, const std::vector<VirtualSetLayer>& layers,
                                      const VirtualSetCamera& camera, const Inputs& inputs)
{
    if (canvas.size() != vset::kFrameSize || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas = makeCanvas(vset::kFrameSize);
    const std::vector<Picture> pictures = resolveAll(layers, inputs);
    placeLayers(layers, pictures, camera);
    // bits() detaches a shared image, so it is called once here and not from the bands, which
    // would race to do it.
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    ParallelRows::shared().run(0, canvas.height(), [&](int top, int bottom) {
        std::memset(bits + top * stride, 0, size_t(stride) * size_t(bottom - top));
        drawRows(bits, stride, 0, layers.size(), top, bottom, kFrameRect);
    });
}

// The result has one entry for each layer, null where the layer is hidden or has no frame to give,
// so that inputs[i] belongs to layers[i].
VirtualSetRenderer::Inputs VirtualSetRenderer::askInputs(const std::vector<VirtualSetLayer>& layers) const
{
    Inputs inputs;
    inputs.reserve(layers.size());
    for (const VirtualSetLayer& layer : layers)
        inputs.push_back(layer.visible ? askInput(layer) : nullptr);
    return inputs;
}

// Returns the rectangle that was redrawn, empty when the canvas stays as it was. A change to the
// layers themselves has to come with a new layersVersion: with the version and camera unchanged,
// only new pictures in live windows are noticed.
QRect VirtualSetRenderer::updateFrame(const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                                      uint64_t layersVersion, const Inputs& inputs, const Output& output)
{
    const std::vector<Picture> pictures = resolveAll(layers, inputs);
    // The first frame does not count as moving, so it already keeps the layers below the live
    // windows.
    const bool moving = m_valid && !(camera == m_camera);
    const bool full = !m_valid || moving || layersVersion != m_version;
    // While the camera moves every frame is drawn whole, so the layers below the live windows need not be kept.
    const QRect changed =
        full ? fullRedraw(layers, pictures, camera, !moving, output) : partialRedraw(layers, pictures, output);
    // Recorded after the redraw, because partialRedraw() compares the new pictures with these to
    // find what changed. Set any earlier, they would make every window look unchanged.
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).shown = pictures[i];
    m_valid = true;
    m_camera = camera;
    m_version = layersVersion;
    return changed;
}

std::vector<VirtualSetRenderer::Picture> VirtualSetRenderer::resolveAll(const std::vector<VirtualSetLayer>& layers,
                                                                        const Inputs& inputs)
{
    // Grown before anything is resolved or placed: Placement::table points into an entry, which a
    // later resize would move, and drawRows() indexes the vector from several threads.
    if (m_layers.size() < layers.size())
        m_layers.resize(layers.size());
    std::vector<Picture> pictures;
    pictures.reserve(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
        // A hidden layer still takes a place in the list, to keep the indexes in step. An input
        // missing from a shorter list counts as null, and the layer falls back to its still.
        if (!layers[i].visible)
            pictures.emplace_back();
        else
            pictures.push_back(resolve(i, layers[i], i < inputs.size() ? inputs[i] : nullptr));
    }
    return pictures;
}

QRect VirtualSetRenderer::fullRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                                     const VirtualSetCamera& camera, bool keepBelow, const Output& output)
{
    if (m_canvas.size() != vset::kFrameSize || m_canvas.format() != QImage::Format_ARGB32_Premultiplied)
        m_canvas = makeCanvas(vset::kFrameSize);

    // The lowest visible live layer splits the stack. Being bound to a source is what counts, not
    // having a frame now, so a window whose source is silent is already above the split when its
    // first frame comes.
    m_firstLive.reset();
    for (size_t i = 0; i < layers.size() && !m_firstLive; ++i) {
        if (layers[i].visible && isLive(layers[i]))
            m_firstLive = i;
    }
    m_belowKept = m_firstLive && keepBelow;
    if (m_belowKept && m_below.size() != m_canvas.size())
        m_below = makeCanvas(vset::kFrameSize);
    placeLayers(layers, pictures, camera);
    // What each layer covers on the canvas from now on; partialRedraw() needs it to wipe a window
    // from where it used to be.
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).reached = cache(i).placement.bounds;

    // With no live layer this is the whole stack, and the second drawRows() below has nothing to
    // draw.
    const size_t below = m_firstLive.value_or(layers.size());
    uchar* bits = m_canvas.bits();
    uchar* saved = m_belowKept ? m_below.bits() : nullptr;
    const qsizetype stride = m_canvas.bytesPerLine();
    // The output is asked once, before any row is drawn. The sink it returns is called from the
    // bands as each finishes its rows, so it may be called from several threads at once.
    const RowSink drawn = output ? output(kFrameRect) : RowSink();
    ParallelRows::shared().run(0, m_canvas.height(), [&](int top, int bottom) {
        const size_t bytes = size_t(stride) * size_t(bottom - top);
        std::memset(bits + top * stride, 0, bytes);
        drawRows(bits, stride, 0, below, top, bottom, kFrameRect);
        // The copy has to be taken between the two draws: after the upper one it would hold the
        // live windows' old pictures, and partial redraws would blend new ones over them.
        if (saved)
            std::memcpy(saved + top * stride, bits + top * stride, bytes);
        drawRows(bits, stride, below, layers.size(), top, bottom, kFrameRect);
        if (drawn)
            drawn(top, bottom);
    });
    return kFrameRect;
}

QRect VirtualSetRenderer::partialRedraw(const std::vector<VirtualSetLayer>& layers,
                                        const std::vector<Picture>& pictures, const Output& output)
{
    // With the same camera and layers, only a live window can change the canvas.
    if (!m_firstLive)
        return {};
    const auto changes = [&](size_t i) {
        return layers[i].visible && isLive(layers[i]) && !(pictures[i] == cache(i).shown);
    };
    bool anyChange = false;
    // Looked for before anything is placed, so a frame that repeats the last one costs no
    // placement and does not call the output.
    for (size_t i = *m_firstLive; i < layers.size(); ++i)
        anyChange = anyChange || changes(i);
    if (!anyChange)
        return {};

    // Layers below the first live window keep their placement from the last full redraw; those above it are placed
    // again, with the pictures of this frame. A window changes the pixels that its last picture or its new one
    // reaches.
    QRect area;
    for (size_t i = *m_firstLive; i < layers.size(); ++i) {
        Placement placement = layers[i].visible ? place(i, layers[i], pictures[i], m_camera) : Placement{};
        // A window that reached columns 100 to 199 and now reaches 150 to 249 adds 100 to 249, so
        // what it left in 100 to 149 is wiped. The old reach has to be read before the next line
        // replaces it.
        if (changes(i))
            area |= cache(i).reached | placement.bounds;
        cache(i).reached = placement.bounds;
        cache(i).placement = std::move(placement);
    }
    area &= kFrameRect;
    // The windows that changed showed nothing on the frame before and show nothing now.
    if (area.isEmpty())
        return {};
    // The last full redraw was made while the camera moved, so nothing was saved. If the camera
    // moves on frame 5 and rests on frame 6, a new window picture on frame 6 leads here and the
    // layers below are saved; frame 7 can then redraw a part.
    if (!m_belowKept)
        return fullRedraw(layers, pictures, m_camera, true, output);

    uchar* bits = m_canvas.bits();
    const uchar* saved = m_below.constBits();
    const qsizetype stride = m_canvas.bytesPerLine();
    const size_t rowBytes = size_t(area.width()) * 4;
    const RowSink drawn = output ? output(area) : RowSink();
    ParallelRows::shared().run(area.top(), area.bottom() + 1, [&](int top, int bottom) {
        // Layers blend over what is there, so the saved pixels go back first. Otherwise a
        // translucent window would build up over its own earlier pictures.
        for (int y = top; y < bottom; ++y)
            std::memcpy(bits + y * stride + area.left() * 4, saved + y * stride + area.left() * 4, rowBytes);
        drawRows(bits, stride, *m_firstLive, layers.size(), top, bottom, area);
        if (drawn)
            drawn(top, bottom);
    });
    return area;
}

// Runs on the calling thread, since place() may rebuild a layer's still or UV table in the cache.
// A hidden layer gets an empty placement, which also clears the one it had while visible.
void VirtualSetRenderer::placeLayers(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                                     const VirtualSetCamera& camera)
{
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).placement = layers[i].visible ? place(i, layers[i], pictures[i], camera) : Placement{};
}

FramePtr VirtualSetRenderer::askInput(const VirtualSetLayer& layer) const
{
    // Null here is no error: resolve() then shows the layer's still in place of the live picture.
    if (!isLive(layer) || !m_registry || RenderStack::contains(layer.boundSourceId))
        return nullptr;
    const std::shared_ptr<ISource> input = m_registry->source(layer.boundSourceId);
    return input && input->state() == SourceState::Active ? input->acquireFrame() : nullptr;
}

VirtualSetRenderer::Picture VirtualSetRenderer::resolve(size_t index, const VirtualSetLayer& layer,
                                                        const FramePtr& frame)
{
    // The key settings act on live frames only; a still is used with the pixels it has.
    if (frame && frame->hasPicture()) {
        Picture picture{.frame = frame, .live = true, .livePicture = PictureIdentity(*frame)};
        // A UV map reads the straight pixels themselves, unless they are keyed; the other paths blend premultiplied
        // ones.
        if (layer.chromaKeyEnabled || layer.uvMap.isNull()) {
            const Prepared& ready = prepared(index, layer, frame, layer.chromaKeyEnabled);
            picture.texture = ready.images[ready.current];
            picture.content = ready.contents[ready.current];
        }
        // This is the image whose size the crop is measured in, and which a UV map samples; the
        // mapped path blends the texture.
        picture.image = layer.chromaKeyEnabled ? picture.texture : frameView(*frame);
        return picture;
    }
    const Still& shown = still(index, layer);
    return {
        .image = shown.premultiplied, .texture = shown.premultiplied, .content = shown.content, .stillKey = shown.key};
}

const VirtualSetRenderer::Still& VirtualSetRenderer::still(size_t index, const VirtualSetLayer& layer)
{
    Still& still = cache(index).still;
    // QImage's cache key changes when its pixels do, so the conversion and the search for content
    // run once for each image, not once a frame.
    const qint64 key = layer.image.cacheKey();
    if (still.key != key || still.premultiplied.isNull() != layer.image.isNull()) {
        still.key = key;
        still.premultiplied = layer.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        still.content = contentOf(still.premultiplied);
        still.straight = layer.uvMap.isNull() ? QImage() : layer.image.convertToFormat(QImage::Format_ARGB32);
    }
    return still;
}

const VirtualSetRenderer::Prepared& VirtualSetRenderer::prepared(size_t index, const VirtualSetLayer& layer,
                                                                 const FramePtr& frame, bool keyed)
{
    Prepared& prepared = cache(index).prepared;
    // Key settings count only while keying is on: changing the colour of a switched-off key does
    // not convert the frame again.
    if (prepared.frame == frame && prepared.keyed == keyed &&
        (!keyed || (prepared.color == layer.chromaKeyColor && prepared.tolerance == layer.chromaKeyTolerance &&
                    prepared.spill == layer.chromaKeySpill)))
        return prepared;

    // The two images take turns, because the picture shown last still shares the other one. With
    // frame 1 in image 0, frame 2 goes into image 1, and by frame 3 image 0 is normally free to be
    // overwritten.
    prepared.current = 1 - prepared.current;
    QImage& image = prepared.images[prepared.current];
    const QSize size(frame->width, frame->height);
    // If a picture still shares this image, bits() would first copy its old pixels. A new image
    // avoids that, and may start uninitialised because every pixel of every row is written below.
    if (image.size() != size || !image.isDetached())
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    prepared.frame = frame;
    prepared.keyed = keyed;
    prepared.color = layer.chromaKeyColor;
    prepared.tolerance = layer.chromaKeyTolerance;
    prepared.spill = layer.chromaKeySpill;

    // Premultiplies, and keys, in one pass over the frame's rows, which stay bottom first, and finds what is left.
    const vset::KeyColour key(layer);
    // Building the ranges covers 65536 pairs of green and blue, so they are kept until the key
    // colour or threshold changes. They have to be ready before the bands start, which all read
    // them.
    if (keyed && !(prepared.ranges && prepared.ranges->isFor(key)))
        prepared.ranges.emplace(key);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const AVFrameBundle& pixels = *frame;
    QRect& content = prepared.contents[prepared.current];
    content = QRect();
    std::mutex contentMutex;
    ParallelRows::shared().run(0, frame->height, [&](int top, int bottom) {
        // Each band gathers its own rectangle and takes the lock once at its end, not for every
        // row.
        QRect part;
        for (int y = top; y < bottom; ++y) {
            auto* out = reinterpret_cast<QRgb*>(bits + y * stride);
            std::pair<int, int> shown;
            if (keyed) {
                shown = vset::keyRow(pixels.row(y), out, pixels.width, key, *prepared.ranges);
            } else {
                vset::premultiplyRow(pixels.row(y), out, pixels.width);
                shown = vset::shownSpan(out, pixels.width);
            }
            if (shown.first < shown.second)
                part |= QRect(shown.first, y, shown.second - shown.first, 1);
        }
        const std::scoped_lock lock(contentMutex);
        content |= part;
    });
    return prepared;
}

VirtualSetRenderer::Placement VirtualSetRenderer::place(size_t index, const VirtualSetLayer& layer,
                                                        const Picture& picture, const VirtualSetCamera& camera)
{
    const QRectF rect = vset::layerRect(layer, camera);
    const bool finiteCrop = std::isfinite(layer.cropX1) && std::isfinite(layer.cropY1) && std::isfinite(layer.cropX2) &&
                            std::isfinite(layer.cropY2);
    // An empty placement is how every dead end here is reported; drawRows() passes over it.
    if (picture.image.isNull() || !isFinite(rect) || !finiteCrop)
        return {};

    const double width = picture.image.width();
    const double height = picture.image.height();
    // For a picture 1920 wide, crop fractions 0.25 and 0.75 give 960 pixels from column 480.
    // Fractions that are equal or swapped give zero or less, and the layer is not drawn.
    const int cropWidth = truncated(width * (double(layer.cropX2) - layer.cropX1));
    const int cropHeight = truncated(height * (double(layer.cropY2) - layer.cropY1));
    if (cropWidth <= 0 || cropHeight <= 0)
        return {};
    const int cropX = truncated(width * layer.cropX1);
    // A live picture's rows are stored bottom first, so the crop is measured from the other end.
    // At a height of 1080, the top quarter (0 to 0.25) starts at stored row 810 and runs 270 rows
    // to 1079.
    const int cropY = truncated(picture.live ? height * (1.0 - layer.cropY2) : height * layer.cropY1);

    // The map alone says where each pixel samples the picture, so beyond this point neither the
    // crop nor the layer's turn plays a part.
    if (!layer.uvMap.isNull()) {
        if (pixelsOf(rect).isEmpty())
            return {};
        // A still is sampled in its own straight colours, a keyed live picture is premultiplied.
        const QImage& image = picture.live ? picture.image : still(index, layer).straight;
        if (image.isNull())
            return {};
        const UvTable& table = uvTable(index, layer, {.image = image, .live = picture.live}, rect);
        return {.path = Placement::Path::UvMap, .bounds = table.area, .table = &table, .sampled = image};
    }

    // The crop rectangle goes onto the layer's corners, top left first; a live picture, stored bottom row first,
    // goes on upside down so that it stands upright.
    std::array<QPointF, 4> corners{rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    if (vset::isTurned(layer, camera)) {
        const std::optional<QPolygonF> quad = vset::projectQuad(rect, layer, camera);
        if (!quad)
            return {};
        corners = {(*quad)[0], (*quad)[1], (*quad)[2], (*quad)[3]};
    }
    // The crop's first corner, in the row stored first, now lands bottom left. The winding turns
    // round too, which spanOf() does not mind.
    if (picture.live)
        corners = {corners[3], corners[2], corners[1], corners[0]};
    const QRectF crop(cropX, cropY, cropWidth, cropHeight);
    QTransform toCanvas;
    // A polygon made from a rectangle repeats its first point at the end; mid() drops it, as
    // quadToQuad() takes exactly four. It fails when the corners have collapsed, and there is then
    // nothing to draw.
    if (!QTransform::quadToQuad(QPolygonF(crop).mid(0, 4), QPolygonF({corners[0], corners[1], corners[2], corners[3]}),
                                toCanvas))
        return {};
    bool invertible = false;
    // Drawing goes from each canvas pixel to its texel, so the inverse is what the rows need.
    const QTransform toPicture = toCanvas.inverted(&invertible);
    if (!invertible)
        return {};

    Placement placement{.path = Placement::Path::Mapped, .texture = picture.texture, .corners = corners};
    // Clipped only after the transform was made from the whole crop, so a crop reaching past the
    // picture keeps its scale. Sampling is held to this rectangle, so it has to lie within the
    // texture and not be empty.
    placement.crop = QRect(cropX, cropY, cropWidth, cropHeight) & picture.texture.rect();
    if (placement.crop.isEmpty())
        return {};
    const QRect content = picture.content & placement.crop;
    if (content.isEmpty())
        return {};
    placement.reach = reachOf(content, placement.crop, toCanvas);
    // Three rows of three: the factors of x, of y and the constant for the picture's x, then for
    // its y, then for the divisor. QTransform numbers them the other way round, hence the order.
    placement.toPicture = {toPicture.m11(), toPicture.m21(), toPicture.m31(), toPicture.m12(), toPicture.m22(),
                           toPicture.m32(), toPicture.m13(), toPicture.m23(), toPicture.m33()};
    // Only a bounding box: for a turned layer drawMapped() narrows it to the quad on each row.
    placement.bounds = pixelsOf(QPolygonF({corners[0], corners[1], corners[2], corners[3]}).boundingRect());
    if (placement.reach) {
        const auto& reach = *placement.reach;
        placement.bounds &= pixelsOf(QPolygonF({reach[0], reach[1], reach[2], reach[3]}).boundingRect());
    }
    return placement;
}

void VirtualSetRenderer::drawRows(uchar* canvas, qsizetype stride, size_t from, size_t to, int top, int bottom,
                                  const QRect& clip) const
{
    for (size_t i = from; i < to; ++i) {
        // Indexed directly and not through cache(), which might resize the vector while other
        // bands read it.
        const Placement& placement = m_layers[i].placement;
        const QRect area = placement.bounds & clip & QRect(0, top, kFrameRect.width(), bottom - top);
        if (placement.path == Placement::Path::None || area.isEmpty())
            continue;
        if (placement.path == Placement::Path::UvMap)
            drawThroughUvMap(canvas, stride, *placement.table, placement.sampled, area);
        else
            drawMapped(canvas, stride, placement, area);
    }
}

void VirtualSetRenderer::drawMapped(uchar* canvas, qsizetype stride, const Placement& placement, const QRect& area)
{
    const QRect& crop = placement.crop;
    const std::array<double, 9>& m = placement.toPicture;
    // The steps along a row are the same for every row, so they are set once; u, v and w are set
    // again for each row.
    vset::MappedRow row{.texels = reinterpret_cast<const uint32_t*>(placement.texture.constBits()),
                        .stride = int(placement.texture.bytesPerLine() / 4),
                        .left = crop.left(),
                        .top = crop.top(),
                        .right = crop.right(),
                        .bottom = crop.bottom(),
                        .du = float(m[0]),
                        .dv = float(m[3]),
                        .dw = float(m[6])};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto [first, end] = vset::spanOf(placement.corners, y);
        // Where the row misses either quad its span is 0 to 0, which leaves end no greater than
        // first, and blendMapped() draws nothing.
        if (placement.reach) {
            const auto [from, to] = vset::spanOf(*placement.reach, y);
            first = std::max(first, from);
            end = std::min(end, to);
        }
        // Rows, like columns, are sampled at pixel centres. For a layer at column 100 drawn at
        // twice its size, du is 0.5 and u is -50: pixel 100 gives 100.5 * 0.5 - 50 = 0.25, and
        // blend() takes off half a texel to reach -0.25, where the clamp at the crop's edge yields
        // texel 0.
        const double down = y + 0.5;
        row.u = float(m[1] * down + m[2]);
        row.v = float(m[4] * down + m[5]);
        row.w = float(m[7] * down + m[8]);
        vset::blendMapped(row, reinterpret_cast<uint32_t*>(canvas + y * stride), std::max(first, area.left()),
                          std::min(end, area.right() + 1));
    }
}

const VirtualSetRenderer::UvTable& VirtualSetRenderer::uvTable(size_t index, const VirtualSetLayer& layer,
                                                               const Picture& picture, const QRectF& rect)
{
    UvTable& table = cache(index).uv;
    const QImage& image = picture.image;
    // The table holds positions and no colours, so a new frame of the same size, stride and
    // orientation uses it again. An empty table has not been built yet.
    if (table.rect == rect && table.mapKey == layer.uvMap.cacheKey() && table.picture == image.size() &&
        table.stride == image.bytesPerLine() && table.live == picture.live && !table.offsets.empty())
        return table;

    table.rect = rect;
    table.mapKey = layer.uvMap.cacheKey();
    table.picture = image.size();
    table.stride = image.bytesPerLine();
    table.live = picture.live;
    table.area = pixelsOf(rect);
    table.offsets.resize(size_t(table.area.width()) * size_t(table.area.height()));
    table.coverage.resize(table.offsets.size());

    const QImage& map = layer.uvMap;
    const int mapWidth = map.width();
    const int mapHeight = map.height();
    const int64_t width = image.width();
    const int64_t height = image.height();
    const bool live = picture.live;
    ParallelRows::shared().run(table.area.top(), table.area.bottom() + 1, [&](int top, int bottom) {
        // Entries run row by row over the area, so each band starts at its own first one and the
        // bands write to separate parts.
        size_t entry = size_t(top - table.area.top()) * size_t(table.area.width());
        for (int py = top; py < bottom; ++py) {
            // The area is rounded outwards, so its first row may start above the rectangle and
            // give a negative fraction; the clamp below sends it to the map's first row.
            const double down = rect.height() > 0 ? (py - rect.top()) / rect.height() : 0;
            const int mapRow = std::clamp(truncated(down * mapHeight), 0, mapHeight - 1);
            const auto* mapLine = reinterpret_cast<const QRgb*>(map.constScanLine(mapRow));
            for (int px = table.area.left(); px <= table.area.right(); ++px, ++entry) {
                const double across = rect.width() > 0 ? (px - rect.left()) / rect.width() : 0;
                const QRgb uv = mapLine[std::clamp(truncated(across * mapWidth), 0, mapWidth - 1)];
                table.coverage[entry] = uint8_t(qAlpha(uv));
                if (qAlpha(uv) == 0) {
                    // A negative offset marks a pixel that the map leaves out; drawThroughUvMap()
                    // skips it.
                    table.offsets[entry] = -1;
                    continue;
                }
                // For a live picture, green 0 has to mean the stored last row, which is the top of
                // the upright picture.
                const int64_t green = live ? 255 - qGreen(uv) : qGreen(uv);
                // Red 128 over a width of 1920 gives 128 * 1920 / 255 = 963, and red 255 gives
                // 1920, one too many, which the clamp brings back to 1919.
                const int64_t column = std::clamp<int64_t>(qRed(uv) * width / 255, 0, width - 1);
                const int64_t row = std::clamp<int64_t>(green * height / 255, 0, height - 1);
                // In bytes, at four to a pixel, which holds for every format straightPixel()
                // reads.
                table.offsets[entry] = int32_t(row * table.stride + column * 4);
            }
        }
    });
    return table;
}

void VirtualSetRenderer::drawThroughUvMap(uchar* canvas, qsizetype stride, const UvTable& table, const QImage& image,
                                          const QRect& area)
{
    const uchar* bits = image.constBits();
    const QImage::Format format = image.format();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(canvas + py * stride);
        // The area may be just a part of the table's, for a band or a partial redraw, so each row
        // starts at the entry of its own first pixel.
        size_t entry =
            size_t(py - table.area.top()) * size_t(table.area.width()) + size_t(area.left() - table.area.left());
        for (int px = area.left(); px <= area.right(); ++px, ++entry) {
            const int32_t offset = table.offsets[entry];
            if (offset < 0)
                continue;
            // Takes the one texel the table names, without filtering. The colour has to be
            // straight, because blendCovered() multiplies it by the coverage, which already
            // includes its alpha.
            const QRgb pixel = vset::straightPixel(bits, offset, format);
            // The picture's alpha times the map's: 128 and 128 give 16384 / 255 = 64.
            const int coverage = qAlpha(pixel) * table.coverage[entry] / 255;
            if (coverage > 0)
                line[px] = vset::blendCovered(line[px], pixel, coverage);
        }
    }
}

VirtualSetRenderer::LayerCache& VirtualSetRenderer::cache(size_t index)
{
    // Growing moves the entries and ends every reference into them. In a render this has no
    // effect, as resolveAll() has already made room for all the layers.
    if (m_layers.size() <= index)
        m_layers.resize(index + 1);
    return m_layers[index];
}

} // namespace sorvane
