#include "virtualsets/VirtualSetRenderer.h"

#include "core/Painting.h"
#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "virtualsets/VirtualSetGeometry.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sorvane {
namespace {

const QRect kFrameRect{QPoint(0, 0), vset::kFrameSize};

thread_local std::vector<SourceId> t_renderStack;

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

/// Fractions from a file may be anything; products of them become pixel indices only once they are in range.
int truncated(double value)
{
    constexpr double kLimit = 1 << 30;
    return int(std::clamp(value, -kLimit, kLimit));
}

/// The output pixels that @p rect touches, from the rounded-out edges, clipped to the frame.
QRect pixelsOf(const QRectF& rect)
{
    const double x0 = std::max(0.0, std::floor(rect.left()));
    const double y0 = std::max(0.0, std::floor(rect.top()));
    const double x1 = std::min(double(kFrameRect.width()), std::ceil(rect.right()));
    const double y1 = std::min(double(kFrameRect.height()), std::ceil(rect.bottom()));
    if (x0 >= x1 || y0 >= y1)
        return {};
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1) - 1, int(y1) - 1));
}

struct KeyColour {
    float red, green, blue, threshold;
    bool spill;

    explicit KeyColour(const VirtualSetLayer& layer)
        : red(float(layer.chromaKeyColor.redF())),
          green(float(layer.chromaKeyColor.greenF())),
          blue(float(layer.chromaKeyColor.blueF())),
          threshold(layer.chromaKeyTolerance > 0.01f ? 3 * layer.chromaKeyTolerance * layer.chromaKeyTolerance
                                                     : 0.0003f),
          spill(layer.chromaKeySpill)
    {
    }

    /// Either removes a premultiplied pixel or keeps it, with its green spill taken out when asked.
    QRgb key(QRgb pixel) const
    {
        const int alpha = qAlpha(pixel);
        if (alpha == 0)
            return pixel;
        const float r = float(qRed(pixel)) / float(alpha);
        const float g = float(qGreen(pixel)) / float(alpha);
        const float b = float(qBlue(pixel)) / float(alpha);
        const float distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (distance < threshold)
            return 0;
        if (!spill || g <= r || g <= b)
            return pixel;
        const auto channel = [alpha](float value) { return std::clamp(int(std::lround(value * alpha)), 0, 255); };
        return qRgba(channel(r), channel(std::max(r, b)), channel(b), alpha);
    }
};

/// Premultiplies a row of straight RGBA and keys it, in a form that the compiler vectorises: the same arithmetic
/// as KeyColour::key() after qPremultiply(), without a branch.
[[gnu::always_inline]] inline void keyPixels(const uint8_t* bytes, QRgb* __restrict out, int count,
                                             const KeyColour& key)
{
    const auto* __restrict in = reinterpret_cast<const uint32_t*>(bytes);
    const float red = key.red;
    const float green = key.green;
    const float blue = key.blue;
    const float threshold = key.threshold;
    const int spillOn = key.spill ? 1 : 0;
    for (int x = 0; x < count; ++x) {
        const uint32_t pixel = qFromLittleEndian(in[x]);
        const int alpha = int(pixel >> 24);
        const auto premultiply = [alpha](int channel) {
            const int t = channel * alpha;
            return (t + (t >> 8) + 0x80) >> 8;
        };
        const int pr = premultiply(int(pixel & 0xff));
        const int pg = premultiply(int((pixel >> 8) & 0xff));
        const int pb = premultiply(int((pixel >> 16) & 0xff));
        const float divisor = float(std::max(alpha, 1));
        const float r = float(pr) / divisor;
        const float g = float(pg) / divisor;
        const float b = float(pb) / divisor;
        const float distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        const float a = float(alpha);
        // Never negative, where adding a half rounds correctly; lround would keep the loop from vectorising.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const auto rounded = [a](float value) { return std::min(int(value * a + 0.5f), 255); };
        // Both results are computed, and one is chosen by masks, so the loop has no branch to vectorise around.
        const uint32_t unspilled = uint32_t(alpha << 24 | rounded(r) << 16 | rounded(std::max(r, b)) << 8 | rounded(b));
        const uint32_t kept = uint32_t(alpha << 24 | pr << 16 | pg << 8 | pb);
        const uint32_t spill = 0u - uint32_t(spillOn & int(g > r) & int(g > b));
        const uint32_t shown = 0u - uint32_t(!(distance < threshold));
        out[x] = ((unspilled & spill) | (kept & ~spill)) & shown;
    }
}

#ifdef __x86_64__
[[gnu::target("avx2")]] void keyPixelsWithAvx2(const uint8_t* in, QRgb* out, int count, const KeyColour& key)
{
    keyPixels(in, out, count, key);
}
#endif

void keyRow(const uint8_t* in, QRgb* out, int count, const KeyColour& key)
{
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx2"))
        return keyPixelsWithAvx2(in, out, count, key);
#endif
    keyPixels(in, out, count, key);
}

/// The straight colour of a picture pixel, whichever of the three formats the picture has.
QRgb straightPixel(const uchar* bits, int32_t offset, QImage::Format format)
{
    const uchar* p = bits + offset;
    if (format == QImage::Format_RGBA8888)
        return qRgba(p[0], p[1], p[2], p[3]);
    QRgb pixel;
    std::memcpy(&pixel, p, sizeof pixel);
    return format == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(pixel) : pixel;
}

QRgb blendCovered(QRgb canvas, QRgb picture, int coverage)
{
    const int rest = 255 - coverage;
    const auto mix = [&](int under, int over) { return under * rest / 255 + over * coverage / 255; };
    return qRgba(mix(qRed(canvas), qRed(picture)), mix(qGreen(canvas), qGreen(picture)),
                 mix(qBlue(canvas), qBlue(picture)), coverage + qAlpha(canvas) * rest / 255);
}

} // namespace

RenderStack::RenderStack(SourceId id)
{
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

void VirtualSetRenderer::applyChromaKey(QImage& image, const VirtualSetLayer& layer)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const KeyColour key(layer);
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels[x] = key.key(pixels[x]);
    }
}

void VirtualSetRenderer::renderLayers(QImage& canvas, const std::vector<VirtualSetLayer>& layers,
                                      const VirtualSetCamera& camera)
{
    if (canvas.size() != vset::kFrameSize || canvas.format() != QImage::Format_ARGB32_Premultiplied)
        canvas = makeCanvas(vset::kFrameSize);
    canvas.fill(Qt::transparent);
    std::vector<Picture> pictures;
    for (size_t i = 0; i < layers.size(); ++i)
        pictures.push_back(layers[i].visible ? resolve(i, layers[i]) : Picture{});
    QPainter painter(&canvas);
    drawLayers(painter, canvas, layers, pictures, camera, 0, {});
}

QRect VirtualSetRenderer::updateFrame(const std::vector<VirtualSetLayer>& layers, const VirtualSetCamera& camera,
                                      uint64_t layersVersion)
{
    std::vector<Picture> pictures;
    pictures.reserve(layers.size());
    for (size_t i = 0; i < layers.size(); ++i)
        pictures.push_back(layers[i].visible ? resolve(i, layers[i]) : Picture{});

    const bool full = !m_valid || !(camera == m_camera) || layersVersion != m_version;
    const QRect changed = full ? fullRedraw(layers, pictures, camera) : partialRedraw(layers, pictures, camera);
    for (size_t i = 0; i < layers.size(); ++i)
        cache(i).shown = pictures[i];
    m_valid = true;
    m_camera = camera;
    m_version = layersVersion;
    return changed;
}

QRect VirtualSetRenderer::fullRedraw(const std::vector<VirtualSetLayer>& layers, const std::vector<Picture>& pictures,
                                     const VirtualSetCamera& camera)
{
    if (m_canvas.size() != vset::kFrameSize || m_canvas.format() != QImage::Format_ARGB32_Premultiplied)
        m_canvas = makeCanvas(vset::kFrameSize);
    m_canvas.fill(Qt::transparent);

    m_firstLive.reset();
    for (size_t i = 0; i < layers.size(); ++i) {
        cache(i).bounds = layers[i].visible ? bounds(layers[i], camera) : QRect();
        if (!m_firstLive && layers[i].visible && isLive(layers[i]))
            m_firstLive = i;
    }

    QPainter painter(&m_canvas);
    const size_t below = m_firstLive.value_or(layers.size());
    for (size_t i = 0; i < below; ++i) {
        if (layers[i].visible)
            drawLayer(painter, m_canvas, i, layers[i], pictures[i], camera, {});
    }
    if (m_firstLive) {
        // The raster painter writes straight into the image, so its pixels are complete here.
        if (m_below.size() != m_canvas.size())
            m_below = makeCanvas(vset::kFrameSize);
        std::memcpy(m_below.bits(), m_canvas.constBits(), size_t(m_canvas.sizeInBytes()));
        drawLayers(painter, m_canvas, layers, pictures, camera, below, {});
    }
    return kFrameRect;
}

QRect VirtualSetRenderer::partialRedraw(const std::vector<VirtualSetLayer>& layers,
                                        const std::vector<Picture>& pictures, const VirtualSetCamera& camera)
{
    if (!m_firstLive)
        return {};
    QRect area;
    for (size_t i = *m_firstLive; i < layers.size(); ++i) {
        if (layers[i].visible && isLive(layers[i]) && !(pictures[i] == cache(i).shown))
            area |= cache(i).bounds;
    }
    area &= kFrameRect;
    if (area.isEmpty())
        return {};

    const size_t rowBytes = size_t(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(m_canvas.scanLine(y) + area.left() * 4, m_below.constScanLine(y) + area.left() * 4, rowBytes);
    QPainter painter(&m_canvas);
    painter.setClipRect(area);
    drawLayers(painter, m_canvas, layers, pictures, camera, *m_firstLive, area);
    return area;
}

void VirtualSetRenderer::drawLayers(QPainter& painter, QImage& canvas, const std::vector<VirtualSetLayer>& layers,
                                    const std::vector<Picture>& pictures, const VirtualSetCamera& camera, size_t from,
                                    const QRect& clip)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (size_t i = from; i < layers.size(); ++i) {
        if (layers[i].visible)
            drawLayer(painter, canvas, i, layers[i], pictures[i], camera, clip);
    }
}

VirtualSetRenderer::Picture VirtualSetRenderer::resolve(size_t index, const VirtualSetLayer& layer)
{
    if (isLive(layer) && m_registry && !RenderStack::contains(layer.boundSourceId)) {
        const std::shared_ptr<ISource> input = m_registry->source(layer.boundSourceId);
        FramePtr frame = input && input->state() == SourceState::Active ? input->acquireFrame() : nullptr;
        if (frame && frame->hasPicture()) {
            Picture picture{.frame = frame, .live = true, .identity = uintptr_t(frame->data.get())};
            picture.image = layer.chromaKeyEnabled ? keyed(index, layer, frame) : frameView(*frame);
            return picture;
        }
    }
    const Still& shown = still(index, layer);
    return {.image = shown.premultiplied, .identity = uintptr_t(shown.key)};
}

const VirtualSetRenderer::Still& VirtualSetRenderer::still(size_t index, const VirtualSetLayer& layer)
{
    Still& still = cache(index).still;
    const qint64 key = layer.image.cacheKey();
    if (still.key != key || still.premultiplied.isNull() != layer.image.isNull()) {
        still.key = key;
        still.premultiplied = layer.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        still.straight = layer.uvMap.isNull() ? QImage() : layer.image.convertToFormat(QImage::Format_ARGB32);
    }
    return still;
}

const QImage& VirtualSetRenderer::keyed(size_t index, const VirtualSetLayer& layer, const FramePtr& frame)
{
    Keyed& keyed = cache(index).keyed;
    if (keyed.frame == frame && keyed.color == layer.chromaKeyColor && keyed.tolerance == layer.chromaKeyTolerance &&
        keyed.spill == layer.chromaKeySpill)
        return keyed.images[keyed.current];

    keyed.current = 1 - keyed.current;
    QImage& image = keyed.images[keyed.current];
    const QSize size(frame->width, frame->height);
    if (image.size() != size || !image.isDetached())
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    keyed.frame = frame;
    keyed.color = layer.chromaKeyColor;
    keyed.tolerance = layer.chromaKeyTolerance;
    keyed.spill = layer.chromaKeySpill;

    // Premultiplies and keys in one pass over the frame's rows, which stay bottom first.
    const KeyColour key(layer);
    for (int y = 0; y < frame->height; ++y)
        keyRow(frame->row(y), reinterpret_cast<QRgb*>(image.scanLine(y)), frame->width, key);
    return image;
}

void VirtualSetRenderer::drawLayer(QPainter& painter, QImage& canvas, size_t index, const VirtualSetLayer& layer,
                                   const Picture& picture, const VirtualSetCamera& camera, const QRect& clip)
{
    const QImage& image = picture.image;
    const QRectF rect = vset::layerRect(layer, camera);
    const bool finiteCrop = std::isfinite(layer.cropX1) && std::isfinite(layer.cropY1) && std::isfinite(layer.cropX2) &&
                            std::isfinite(layer.cropY2);
    if (image.isNull() || !isFinite(rect) || !finiteCrop)
        return;

    const double width = image.width();
    const double height = image.height();
    const int cropWidth = truncated(width * (double(layer.cropX2) - layer.cropX1));
    const int cropHeight = truncated(height * (double(layer.cropY2) - layer.cropY1));
    if (cropWidth <= 0 || cropHeight <= 0)
        return;
    const int cropX = truncated(width * layer.cropX1);
    const int cropY = truncated(picture.live ? height * (1.0 - layer.cropY2) : height * layer.cropY1);

    if (!layer.uvMap.isNull()) {
        if (pixelsOf(rect).isEmpty())
            return;
        drawThroughUvMap(canvas, index, layer, picture, rect, clip);
        return;
    }

    const QRectF crop(cropX, cropY, cropWidth, cropHeight);
    if (vset::isTurned(layer, camera)) {
        const std::optional<QPolygonF> quad = vset::projectQuad(rect, layer, camera);
        if (!quad)
            return;
        const QPolygonF target = picture.live ? QPolygonF{{(*quad)[3], (*quad)[2], (*quad)[1], (*quad)[0]}} : *quad;
        QTransform transform;
        if (!QTransform::quadToQuad(QPolygonF(crop).mid(0, 4), target, transform))
            return;
        painter.setTransform(transform);
        painter.drawImage(crop.topLeft(), image, crop);
        painter.resetTransform();
        return;
    }

    // Only the part inside the frame is drawn, so that a layer zoomed far in costs no more than the frame.
    const QRectF shown = rect & QRectF(kFrameRect);
    if (shown.isEmpty())
        return;
    const double scaleX = crop.width() / rect.width();
    const double scaleY = crop.height() / rect.height();
    const double left = crop.left() + (shown.left() - rect.left()) * scaleX;
    if (!picture.live) {
        const double top = crop.top() + (shown.top() - rect.top()) * scaleY;
        painter.drawImage(shown, image, QRectF(left, top, shown.width() * scaleX, shown.height() * scaleY));
        return;
    }
    // A live picture is stored bottom row first: mirrored about the middle of what is shown, it stands upright.
    const double top = crop.bottom() - (shown.bottom() - rect.top()) * scaleY;
    painter.save();
    painter.translate(0, shown.top() + shown.bottom());
    painter.scale(1, -1);
    painter.drawImage(shown, image, QRectF(left, top, shown.width() * scaleX, shown.height() * scaleY));
    painter.restore();
}

const VirtualSetRenderer::UvTable& VirtualSetRenderer::uvTable(size_t index, const VirtualSetLayer& layer,
                                                               const Picture& picture, const QRectF& rect)
{
    UvTable& table = cache(index).uv;
    const QImage& image = picture.image;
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
    size_t entry = 0;
    for (int py = table.area.top(); py <= table.area.bottom(); ++py) {
        const double down = rect.height() > 0 ? (py - rect.top()) / rect.height() : 0;
        const int mapRow = std::clamp(truncated(down * mapHeight), 0, mapHeight - 1);
        const auto* mapLine = reinterpret_cast<const QRgb*>(map.constScanLine(mapRow));
        for (int px = table.area.left(); px <= table.area.right(); ++px, ++entry) {
            const double across = rect.width() > 0 ? (px - rect.left()) / rect.width() : 0;
            const QRgb uv = mapLine[std::clamp(truncated(across * mapWidth), 0, mapWidth - 1)];
            table.coverage[entry] = uint8_t(qAlpha(uv));
            if (qAlpha(uv) == 0) {
                table.offsets[entry] = -1;
                continue;
            }
            const int64_t green = picture.live ? 255 - qGreen(uv) : qGreen(uv);
            const int64_t column = std::clamp<int64_t>(qRed(uv) * width / 255, 0, width - 1);
            const int64_t row = std::clamp<int64_t>(green * height / 255, 0, height - 1);
            table.offsets[entry] = int32_t(row * table.stride + column * 4);
        }
    }
    return table;
}

void VirtualSetRenderer::drawThroughUvMap(QImage& canvas, size_t index, const VirtualSetLayer& layer,
                                          const Picture& picture, const QRectF& rect, const QRect& clip)
{
    // A still is sampled in its own straight colours, a keyed live picture is premultiplied.
    const QImage& image = picture.live ? picture.image : still(index, layer).straight;
    if (image.isNull())
        return;
    const Picture sampled{.image = image, .live = picture.live};
    const UvTable& table = uvTable(index, layer, sampled, rect);
    const QRect area = clip.isNull() ? table.area : table.area & clip;
    const uchar* bits = image.constBits();
    const QImage::Format format = image.format();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(py));
        size_t entry =
            size_t(py - table.area.top()) * size_t(table.area.width()) + size_t(area.left() - table.area.left());
        for (int px = area.left(); px <= area.right(); ++px, ++entry) {
            const int32_t offset = table.offsets[entry];
            if (offset < 0)
                continue;
            const QRgb pixel = straightPixel(bits, offset, format);
            const int coverage = qAlpha(pixel) * table.coverage[entry] / 255;
            if (coverage > 0)
                line[px] = blendCovered(line[px], pixel, coverage);
        }
    }
}

QRect VirtualSetRenderer::bounds(const VirtualSetLayer& layer, const VirtualSetCamera& camera)
{
    const QRectF rect = vset::layerRect(layer, camera);
    if (!isFinite(rect))
        return {};
    if (!layer.uvMap.isNull() || !vset::isTurned(layer, camera))
        return pixelsOf(rect.adjusted(-1, -1, 1, 1));
    const std::optional<QPolygonF> quad = vset::projectQuad(rect, layer, camera);
    return quad ? pixelsOf(quad->boundingRect().adjusted(-1, -1, 1, 1)) : QRect();
}

VirtualSetRenderer::LayerCache& VirtualSetRenderer::cache(size_t index)
{
    if (m_layers.size() <= index)
        m_layers.resize(index + 1);
    return m_layers[index];
}

} // namespace sorvane
