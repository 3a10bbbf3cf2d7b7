#include "virtualsets/VirtualSetComposer.h"

#include "core/ParallelRows.h"
#include "sources/FrameImage.h"
#include "virtualsets/VirtualSetGeometry.h"
#include "virtualsets/VirtualSetMoveStyles.h"

#include <algorithm>

namespace sorvane {
namespace {

/// Over every pixel, so that the compiler vectorises it.
bool isOpaque(const QRgb* row, int width)
{
    QRgb all = ~QRgb(0);
    for (int x = 0; x < width; ++x)
        all &= row[x];
    return qAlpha(all) == 255;
}

} // namespace

std::shared_ptr<AVFrameBundle> VirtualSetComposer::compose(const Shot& shot)
{
    QImage& canvas = m_renderer.frameCanvas();
    std::shared_ptr<AVFrameBundle> frame;
    LentBuffer pixels;
    QRect area; // of the frame to write
    // Rows go into the frame as soon as they are drawn, by the thread that drew them, which notes whether each is
    // opaque while it is at hand: the frame can then say so, and nobody has to scan it.
    m_opaqueRows.resize(size_t(vset::kFrameSize.height()));
    const auto convertRows = [&](int top, int bottom) {
        const QRect rows = area & QRect(0, top, canvas.width(), bottom - top);
        copyImageToFrame(canvas, rows, *frame);
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            m_opaqueRows[size_t(y)] = isOpaque(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)), canvas.width());
    };
    QRect changed;
    if (shot.blend) {
        m_renderer.renderLayers(canvas, shot.layers, shot.blend->from, shot.inputs);
        m_renderer.renderLayers(m_targetView, shot.layers, shot.blend->to, shot.inputs);
        vset::blendViews(canvas, m_targetView, shot.blend->style, shot.blend->progress);
        // The canvas no longer shows what the renderer remembers.
        m_renderer.invalidate();
        changed = canvas.rect();
    } else {
        const auto output = [&](const QRect& drawn) {
            frame = nextFrame(drawn, area, pixels);
            return VirtualSetRenderer::RowSink(convertRows);
        };
        changed = m_renderer.updateFrame(shot.layers, shot.camera, shot.layersVersion, shot.inputs, output);
    }
    if (changed.isEmpty() && m_drawnAny)
        return nullptr;

    // Canvas rows top first become frame rows bottom first. Rows that the renderer did not draw now, but that the
    // frame lacks from frames before, are written here.
    if (!frame) {
        frame = nextFrame(changed, area, pixels);
        ParallelRows::shared().run(area.top(), area.bottom() + 1, convertRows);
    } else {
        ParallelRows::shared().run(area.top(), changed.top(), convertRows);
        ParallelRows::shared().run(changed.bottom() + 1, area.bottom() + 1, convertRows);
    }
    frame->opaque = std::ranges::all_of(m_opaqueRows, [](uint8_t opaque) { return opaque != 0; });
    frame->sequence = ++m_frameCount;
    m_produced.push_back({std::move(pixels), m_drawnAny ? changed : canvas.rect()});
    m_drawnAny = true;
    return frame;
}

std::shared_ptr<AVFrameBundle> VirtualSetComposer::nextFrame(const QRect& changed, QRect& area, LentBuffer& pixels)
{
    // The buffer out longest is drawn into again once nobody reads its frame: it then lacks only what changed since.
    const QSize size = vset::kFrameSize;
    auto frame = std::make_shared<AVFrameBundle>();
    frame->width = size.width();
    frame->height = size.height();
    frame->stride = size.width() * 4;
    area = QRect(QPoint(0, 0), size);
    pixels = {};
    if (m_produced.size() == kKeptFrames) {
        Produced& oldest = m_produced.front();
        if (m_drawnAny && !oldest.pixels.isLent()) {
            pixels = std::move(oldest.pixels);
            area = changed;
            for (size_t i = 1; i < m_produced.size(); ++i)
                area |= m_produced[i].changed;
        }
        m_produced.pop_front();
    }
    if (!pixels.get())
        pixels = LentBuffer(m_pool.acquire(size_t(frame->stride) * size_t(frame->height)));
    frame->data = pixels.lend();
    return frame;
}

} // namespace sorvane
