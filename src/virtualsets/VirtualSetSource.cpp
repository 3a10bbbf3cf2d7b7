#include "virtualsets/VirtualSetSource.h"

#include "core/Logger.h"
#include "core/ParallelRows.h"
#include "core/RealtimeScheduling.h"
#include "engine/gl/EarlyUploads.h"
#include "sources/FrameImage.h"
#include "sources/RenderTick.h"
#include "virtualsets/VirtualSetGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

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

VirtualSetSource::VirtualSetSource(SourceId id, std::string name, const VirtualSetConfig& config,
                                   const SourceRegistry* registry)
    : ISource(id, std::move(name)), m_model(config), m_renderer(registry)
{
}

VirtualSetSource::~VirtualSetSource()
{
    stop();
    {
        const Lock lock(m_mutex);
        m_stopDrawing = true;
    }
    m_postedChanged.notify_all();
    if (m_drawingThread.joinable())
        m_drawingThread.join();
}

bool VirtualSetSource::start()
{
    const Lock lock(m_mutex);
    m_state = SourceState::Active;
    return true;
}

void VirtualSetSource::stop()
{
    const Lock lock(m_mutex);
    m_posted.reset();
    m_state = SourceState::Idle;
    m_pacer.reset();
    m_lastRequest = {};
}

SourceInfo VirtualSetSource::info() const
{
    return {id(), name(), vset::kFrameSize.width(), vset::kFrameSize.height(), 30.0, PixelFormat::Rgba8};
}

FramePtr VirtualSetSource::acquireFrame()
{
    if (FramePtr again = frameOfThisTick())
        return again;
    if (m_state != SourceState::Active)
        return nullptr;
    const bool byTick = RenderTick::isAsking();
    if (!byTick) {
        if (FramePtr newest = frameWhileTheTickAsks())
            return newest;
    }
    const bool offersFrames = RenderStack::isEmpty();
    const RenderStack rendering(id());
    // A set shown in a window of this one asks its own inputs, and takes its own locks. The render stack still finds
    // a set bound into itself.
    VirtualSetRenderer::Inputs inputs = m_renderer.askInputs(m_model.config().layers);

    // While the drawing thread draws the frame for this request, the newest finished one is handed out instead: the
    // one before, a tick behind, while the thread keeps up with the ticks.
    std::unique_lock drawing(m_drawing, std::try_to_lock);
    std::optional<Posted> posted;
    TimePoint now;
    {
        const Lock lock(m_mutex);
        now = m_clock();
        m_model.advanceMove(now);
        if (drawing.owns_lock())
            posted = std::exchange(m_posted, std::nullopt);
    }
    if (drawing.owns_lock()) {
        // The drawing thread has not begun the frame asked for ahead; waiting for a thread that the system has not
        // run yet would cost the request more than the drawing. Like any request, it only tries the row workers: when
        // another picture has them, for a whole job, it does its rows alone.
        if (posted)
            drawAheadFor(*posted, now);
        std::optional<Shot> shot;
        {
            const Lock lock(m_mutex);
            if (!takeFrameDrawnAhead(now))
                shot = shotOf(m_model.camera(), inputs, offersFrames);
        }
        if (shot)
            composeFrame(*shot);
        drawing.unlock();
    }
    return noteRequest(now, std::move(inputs), offersFrames, byTick);
}

bool VirtualSetSource::takeFrameDrawnAhead(TimePoint now)
{
    const std::optional<Ahead> ahead = std::exchange(m_ahead, std::nullopt);
    return ahead && m_model.movesCamera() && ahead->layersVersion == m_model.layersVersion() &&
           VirtualSetPacer::mayStillShow(ahead->at, now) && m_model.moveAt(ahead->at).camera == ahead->camera;
}

VirtualSetSource::Shot VirtualSetSource::shotOf(const VirtualSetCamera& camera, VirtualSetRenderer::Inputs inputs,
                                                bool offersFrames) const
{
    const VirtualSetConfig& config = m_model.config();
    Shot shot{.layers = config.layers,
              .layersVersion = m_model.layersVersion(),
              .camera = camera,
              .inputs = std::move(inputs),
              .offersFrames = offersFrames};
    if (m_model.blendsViews())
        shot.blend = Shot::Blend{m_model.moveStyle(), m_model.move().progress, m_model.move().from,
                                 config.zoomPresets[size_t(m_model.targetPreset())].camera};
    return shot;
}

FramePtr VirtualSetSource::frameOfThisTick() const
{
    // A second request within a tick, for a thumbnail say, would otherwise set the pace of the drawing ahead.
    const Lock lock(m_mutex);
    const bool sameTick = m_pacer.isSameTick(m_clock());
    return sameTick ? m_lastRequest.frame : nullptr;
}

FramePtr VirtualSetSource::frameWhileTheTickAsks() const
{
    // A preview or a remote asking between two ticks would otherwise take its own moment for the next tick's, and the
    // frame drawn ahead for it would show the camera where it was long before that tick.
    const Lock lock(m_mutex);
    const bool tickAsks = m_pacer.tickAsks(m_clock());
    return tickAsks ? m_lastFrame : nullptr;
}

FramePtr VirtualSetSource::noteRequest(TimePoint now, VirtualSetRenderer::Inputs inputs, bool offersFrames, bool byTick)
{
    const Lock lock(m_mutex);
    const std::optional<TimePoint> next = m_pacer.note(now, byTick);
    m_lastRequest = {.frame = m_lastFrame, .inputs = inputs, .offersFrames = offersFrames};
    if (next && m_state == SourceState::Active && m_model.movesCamera() &&
        post(postedFor(*next, std::move(inputs), offersFrames)))
        m_pacer.drawingAhead();
    return m_lastFrame;
}

void VirtualSetSource::drawMoveStartAhead()
{
    // For a set asked at the ticks' pace the move's first frame is drawn ahead like the others, with the inputs that
    // its windows show, since the inputs are asked only on the thread that asks for the set.
    const std::optional<TimePoint> at = m_pacer.moveStartMoment(m_clock());
    if (m_state == SourceState::Active && at && !vset::isPictureTransition(m_model.moveStyle()))
        post(postedFor(*at, m_lastRequest.inputs, m_lastRequest.offersFrames));
}

VirtualSetSource::Posted VirtualSetSource::postedFor(TimePoint at, VirtualSetRenderer::Inputs inputs,
                                                     bool offersFrames) const
{
    const VirtualSetCamera camera = m_model.moveAt(at).camera;
    return {{at, camera, m_model.layersVersion()}, shotOf(camera, std::move(inputs), offersFrames)};
}

bool VirtualSetSource::post(Posted posted)
{
    if (!m_drawingThread.joinable()) {
        try {
            m_drawingThread = std::thread([this] { drawingThreadFunc(); });
        } catch (const std::system_error& error) {
            Logger::get()->warn("VirtualSetSource: cannot draw ahead: {}", error.what());
            return false;
        }
    }
    m_posted = std::move(posted);
    m_postedChanged.notify_one();
    return true;
}

void VirtualSetSource::drawingThreadFunc()
{
    // The next tick takes the frame that this thread draws, if it is finished by then.
    followTickScheduling();
    const ParallelRows::Patience patience;
    for (;;) {
        Posted posted;
        {
            std::unique_lock lock(m_mutex);
            m_postedChanged.wait(lock, [this] { return m_stopDrawing || m_posted; });
            if (m_stopDrawing)
                return;
            posted = *std::exchange(m_posted, std::nullopt);
            m_drawingAhead = true;
        }
        {
            // Waits only for a request or a preview that draws a frame of its own.
            const Lock drawing(m_drawing);
            drawAheadFor(posted, m_clock());
        }
        const Lock lock(m_mutex);
        m_drawingAhead = false;
    }
}

bool VirtualSetSource::isDrawingAhead() const
{
    const Lock lock(m_mutex);
    return m_posted || m_drawingAhead;
}

void VirtualSetSource::drawAheadFor(const Posted& posted, TimePoint now)
{
    if (m_state == SourceState::Active && VirtualSetPacer::mayStillShow(posted.ahead.at, now) &&
        posted.shot.inputs.size() == posted.shot.layers.size())
        composeFrame(posted.shot, posted.ahead);
}

void VirtualSetSource::composeFrame(const Shot& shot, const std::optional<Ahead>& ahead)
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
    if (changed.isEmpty() && m_lastFrame) {
        const Lock lock(m_mutex);
        m_ahead = ahead;
        return;
    }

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
    m_produced.push_back({std::move(pixels), m_lastFrame ? changed : canvas.rect()});
    {
        const Lock lock(m_mutex);
        m_lastFrame = frame;
        m_ahead = ahead;
    }
    if (shot.offersFrames)
        EarlyUploads::offer(frame);
}

std::shared_ptr<AVFrameBundle> VirtualSetSource::nextFrame(const QRect& changed, QRect& area, LentBuffer& pixels)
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
        if (m_lastFrame && !oldest.pixels.isLent()) {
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

QJsonObject VirtualSetSource::propertySchema() const
{
    return vset::propertySchema(int(m_model.config().layers.size()));
}

void VirtualSetSource::setProperty(const QString& name, const QJsonValue& value)
{
    if (name == "cameraPosition") {
        const double number = value.toDouble();
        const bool whole = value.isDouble() && std::trunc(number) == number && std::abs(number) < 1e9;
        selectZoom(whole ? int(number) : 1, kDefaultMoveMs);
        return;
    }
    edit([&](VirtualSetModel& model) { model.setProperty(name, value); });
}

void VirtualSetSource::selectZoom(int number, int durationMs)
{
    const Lock lock(m_mutex);
    if (m_model.selectZoom(number, durationMs, m_clock()))
        drawMoveStartAhead();
}

VirtualSetCamera VirtualSetSource::cameraState() const
{
    const Lock lock(m_mutex);
    return m_model.camera();
}

VirtualSetZoomPreset VirtualSetSource::zoomPreset(int number) const
{
    const Lock lock(m_mutex);
    return m_model.zoomPreset(number);
}

template <typename Change>
void VirtualSetSource::edit(Change change)
{
    const Lock lock(m_mutex);
    change(m_model);
}

void VirtualSetSource::setZoomPreset(int number, const VirtualSetZoomPreset& preset)
{
    edit([&](VirtualSetModel& model) { model.setZoomPreset(number, preset); });
}

void VirtualSetSource::setZoomPresetField(int number, vset::CameraField field, double value)
{
    edit([=](VirtualSetModel& model) { model.setZoomPresetField(number, field, value); });
}

void VirtualSetSource::restoreZoomPresets(
    const std::array<VirtualSetZoomPreset, VirtualSetConfig::kPresetCount>& presets)
{
    edit([&](VirtualSetModel& model) { model.restoreZoomPresets(presets); });
}

void VirtualSetSource::setZoomPosition(int number, float x, float y)
{
    edit([=](VirtualSetModel& model) { model.setZoomPosition(number, x, y); });
}

void VirtualSetSource::setZoomScale(int number, float zoom)
{
    edit([=](VirtualSetModel& model) { model.setZoomScale(number, zoom); });
}

void VirtualSetSource::setZoomRotation(int number, float rotateX, float rotateY, float rotateZ)
{
    edit([=](VirtualSetModel& model) { model.setZoomRotation(number, rotateX, rotateY, rotateZ); });
}

void VirtualSetSource::setMoveStyle(int style)
{
    edit([=](VirtualSetModel& model) { model.setMoveStyle(style); });
}

void VirtualSetSource::setLayerField(int index, vset::LayerField field, double value)
{
    edit([=](VirtualSetModel& model) { model.setLayerField(index, field, value); });
}

void VirtualSetSource::setLayerVisible(int index, bool visible)
{
    edit([=](VirtualSetModel& model) { model.setLayerVisible(index, visible); });
}

void VirtualSetSource::setLayerPosition(int index, float x, float y)
{
    edit([=](VirtualSetModel& model) { model.setLayerPosition(index, x, y); });
}

void VirtualSetSource::setLayerZoom(int index, float zoomX, float zoomY)
{
    edit([=](VirtualSetModel& model) { model.setLayerZoom(index, zoomX, zoomY); });
}

void VirtualSetSource::setLayerRotation(int index, float radians)
{
    edit([=](VirtualSetModel& model) { model.setLayerRotation(index, radians); });
}

void VirtualSetSource::setLayerCrop(int index, float x1, float y1, float x2, float y2)
{
    edit([=](VirtualSetModel& model) { model.setLayerCrop(index, x1, y1, x2, y2); });
}

void VirtualSetSource::setLayerChromaKeyEnabled(int index, bool enabled)
{
    edit([=](VirtualSetModel& model) { model.setLayerChromaKeyEnabled(index, enabled); });
}

void VirtualSetSource::setLayerChromaColor(int index, const QColor& color)
{
    edit([&](VirtualSetModel& model) { model.setLayerChromaColor(index, color); });
}

void VirtualSetSource::setLayerChromaTolerance(int index, float tolerance)
{
    edit([=](VirtualSetModel& model) { model.setLayerChromaTolerance(index, tolerance); });
}

void VirtualSetSource::setLayerChromaSpill(int index, bool spill)
{
    edit([=](VirtualSetModel& model) { model.setLayerChromaSpill(index, spill); });
}

void VirtualSetSource::bindLayer(int index, SourceId id)
{
    if (id == this->id()) {
        Logger::get()->warn("VirtualSetSource: refusing to bind layer {} to its own set (id={})", index, id);
        return;
    }
    edit([=](VirtualSetModel& model) { model.bindLayer(index, id); });
}

bool VirtualSetSource::saveConfig()
{
    VirtualSetConfig config;
    {
        const Lock lock(m_mutex);
        config = m_model.config();
    }
    return config.saveToDirectory();
}

QImage VirtualSetSource::renderPreview(int number, QSize size)
{
    if (m_model.config().layers.empty())
        return {};
    const RenderStack rendering(id());
    const VirtualSetRenderer::Inputs inputs = m_renderer.askInputs(m_model.config().layers);
    std::vector<VirtualSetLayer> layers;
    VirtualSetCamera camera;
    {
        const Lock lock(m_mutex);
        const VirtualSetConfig& config = m_model.config();
        layers = config.layers;
        camera = config.zoomPresets[size_t(std::clamp(number, 1, VirtualSetConfig::kPresetCount) - 1)].camera;
    }
    QImage view;
    // While the drawing thread draws, a renderer of the preview's own draws it from scratch rather than wait.
    if (std::unique_lock drawing(m_drawing, std::try_to_lock); drawing.owns_lock())
        m_renderer.renderLayers(view, layers, camera, inputs);
    else
        VirtualSetRenderer(nullptr).renderLayers(view, layers, camera, inputs);
    if (size.width() < 1 || size.height() < 1 || size == view.size())
        return view;
    return view.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace sorvane
