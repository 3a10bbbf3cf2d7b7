#include "virtualsets/VirtualSetSource.h"

#include "core/Logger.h"
#include "core/ParallelRows.h"
#include "core/RealtimeScheduling.h"
#include "engine/gl/EarlyUploads.h"
#include "sources/RenderTick.h"
#include "virtualsets/VirtualSetGeometry.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace sorvane {

VirtualSetSource::VirtualSetSource(SourceId id, std::string name, const VirtualSetConfig& config,
                                   const SourceRegistry* registry)
    : ISource(id, std::move(name)), m_model(config), m_composer(registry)
{
}

VirtualSetSource::~VirtualSetSource()
{
    stop();
    m_drawingThread.stop();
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
    m_drawingThread.take();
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
    VirtualSetRenderer::Inputs inputs = m_composer.renderer().askInputs(m_model.config().layers);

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
            posted = m_drawingThread.take();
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
        shot.blend = Shot::Blend{m_model.moveStyle(), m_model.move().moveProgress, m_model.move().moveFrom,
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

struct VirtualSetSource::DrawingThreadScope {
    // The next tick takes the frame that this thread draws, if it is finished by then.
    DrawingThreadScope() { followTickScheduling(); }
    ParallelRows::Patience patience;
};

bool VirtualSetSource::post(Posted posted)
{
    try {
        m_drawingThread.post(std::move(posted));
        return true;
    } catch (const std::system_error& error) {
        Logger::get()->warn("VirtualSetSource: cannot draw ahead: {}", error.what());
        return false;
    }
}

void VirtualSetSource::drawPosted(const Posted& posted)
{
    // Waits only for a request or a preview that draws a frame of its own.
    const Lock drawing(m_drawing);
    drawAheadFor(posted, m_clock());
}

bool VirtualSetSource::isDrawingAhead() const
{
    return m_drawingThread.isBusy();
}

void VirtualSetSource::drawAheadFor(const Posted& posted, TimePoint now)
{
    if (m_state == SourceState::Active && VirtualSetPacer::mayStillShow(posted.ahead.at, now) &&
        posted.shot.inputs.size() == posted.shot.layers.size())
        composeFrame(posted.shot, posted.ahead);
}

void VirtualSetSource::composeFrame(const Shot& shot, const std::optional<Ahead>& ahead)
{
    const std::shared_ptr<AVFrameBundle> frame = m_composer.compose(shot);
    {
        const Lock lock(m_mutex);
        if (frame)
            m_lastFrame = frame;
        m_ahead = ahead;
    }
    if (frame && shot.offersFrames)
        EarlyUploads::offer(frame);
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
    edit(&VirtualSetModel::setProperty, name, value);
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

void VirtualSetSource::bindLayer(int index, SourceId id)
{
    if (id == this->id()) {
        Logger::get()->warn("VirtualSetSource: refusing to bind layer {} to its own set (id={})", index, id);
        return;
    }
    edit(&VirtualSetModel::bindLayer, index, id);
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
    const VirtualSetRenderer::Inputs inputs = m_composer.renderer().askInputs(m_model.config().layers);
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
        m_composer.renderer().renderLayers(view, layers, camera, inputs);
    else
        VirtualSetRenderer(nullptr).renderLayers(view, layers, camera, inputs);
    if (size.width() < 1 || size.height() < 1 || size == view.size())
        return view;
    return view.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace sorvane
