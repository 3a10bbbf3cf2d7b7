#pragma once

#include "core/NewestJobThread.h"
#include "sources/ISource.h"
#include "virtualsets/VirtualSetComposer.h"
#include "virtualsets/VirtualSetConfig.h"
#include "virtualsets/VirtualSetFields.h"
#include "virtualsets/VirtualSetModel.h"
#include "virtualsets/VirtualSetMoveStyles.h"
#include "virtualsets/VirtualSetPacer.h"
#include "virtualsets/VirtualSetRenderer.h"

#include "core/Time.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace sorvane {

class SourceRegistry;

/// The input that plays a virtual set: its layers, with live inputs in its dynamic windows, seen through a camera
/// that rests on one of eight zoom presets or moves between them. A frame is drawn only when the camera, a layer or
/// a bound input's picture changed; otherwise the last one is handed out again. While the camera moves, and the set
/// is asked for frames at a steady pace, each frame is drawn on a thread of its own after the one before is handed
/// out, for where the camera will be at the next request, with the bound inputs' frames of that request. The next
/// request draws that frame itself when the system has not yet run the thread, and takes the newest finished frame,
/// never waiting, when the thread is still drawing it. While the render tick asks for the set, its requests alone
/// set that pace: anyone else asking in between is handed the newest finished frame.
///
/// The set is the face of four parts: its model (the description, the camera and its move), a pacer that tells when
/// requests come, a composer that draws frames, and the drawing thread. The bound inputs are asked before any lock of
/// the set is taken, so no set holds its lock while another draws. The drawing lock, held for a whole frame by
/// whoever draws with the composer (a request, the drawing thread or a preview), comes first; the set's lock, taken
/// after it or alone and only for a moment, guards the model, the pacer and the frames handed out; the drawing
/// thread's own lock, for handing it a frame to draw, comes last. A request only tries the drawing lock. The
/// operations, the dialogs' direct reads of config() and the move fields, and every writer live on the GUI thread; of
/// the set, the drawing thread reads only what a request hands it, and the clock. setClock() comes before the first
/// frame.
class VirtualSetSource : public ISource {
public:
    static constexpr int kDefaultMoveMs = VirtualSetMove::kDefaultDurationMs;

    VirtualSetSource(SourceId id, std::string name, const VirtualSetConfig& config, const SourceRegistry* registry);
    ~VirtualSetSource() override;

    /// Where moves read the time; the steady clock unless a test says otherwise.
    void setClock(TimeSource clock) { m_clock = std::move(clock); }

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_composer.frameCount(); }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QJsonObject propertySchema() const override;
    void setProperty(const QString& name, const QJsonValue& value) override;
    QString category() const override { return "Virtual Set"; }
    /// Whether a frame is drawn ahead, or waits for the drawing thread: a request that came now would be handed the
    /// frame before, as a tick is while the thread draws.
    bool isDrawingAhead() const;

    const VirtualSetConfig& config() const { return m_model.config(); }
    int currentPreset() const { return m_model.currentPreset(); }
    int targetPreset() const { return m_model.targetPreset(); }
    float moveProgress() const { return m_model.move().moveProgress; }

    // Presets are numbered 1 to 8.

    /// Moves the camera to preset @p number over @p durationMs; at once when that is 0 or less.
    void selectZoom(int number, int durationMs);
    void selectZoomNow(int number) { selectZoom(number, 0); }
    VirtualSetCamera cameraState() const;

    /// A copy; outside 1..8 a preset without a name at the identity.
    VirtualSetZoomPreset zoomPreset(int number) const;
    /// Takes every value of @p preset within its range, and keeps the old name when the new one is empty.
    void setZoomPreset(int number, const VirtualSetZoomPreset& preset)
    {
        edit(&VirtualSetModel::setZoomPreset, number, preset);
    }
    /// Changes one value of a preset and leaves the others exactly as they are.
    void setZoomPresetField(int number, vset::CameraField field, double value)
    {
        edit(&VirtualSetModel::setZoomPresetField, number, field, value);
    }
    /// Puts back presets taken from zoomPreset() before, exactly as they were.
    void restoreZoomPresets(const std::array<VirtualSetZoomPreset, VirtualSetConfig::kPresetCount>& presets)
    {
        edit(&VirtualSetModel::restoreZoomPresets, presets);
    }
    void setZoomPosition(int number, float x, float y) { edit(&VirtualSetModel::setZoomPosition, number, x, y); }
    void setZoomScale(int number, float zoom) { edit(&VirtualSetModel::setZoomScale, number, zoom); }
    void setZoomRotation(int number, float rotateX, float rotateY, float rotateZ)
    {
        edit(&VirtualSetModel::setZoomRotation, number, rotateX, rotateY, rotateZ);
    }
    void setMoveStyle(int style) { edit(&VirtualSetModel::setMoveStyle, style); }

    // Layers are numbered from 0; other indices are ignored.

    /// Changes one value of a layer, within its range, and leaves the others exactly as they are.
    void setLayerField(int index, vset::LayerField field, double value)
    {
        edit(&VirtualSetModel::setLayerField, index, field, value);
    }
    void setLayerVisible(int index, bool visible) { edit(&VirtualSetModel::setLayerVisible, index, visible); }
    void setLayerPosition(int index, float x, float y) { edit(&VirtualSetModel::setLayerPosition, index, x, y); }
    void setLayerZoom(int index, float zoomX, float zoomY)
    {
        edit(&VirtualSetModel::setLayerZoom, index, zoomX, zoomY);
    }
    void setLayerRotation(int index, float radians) { edit(&VirtualSetModel::setLayerRotation, index, radians); }
    /// Orders the corners, then holds each to 0..1.
    void setLayerCrop(int index, float x1, float y1, float x2, float y2)
    {
        edit(&VirtualSetModel::setLayerCrop, index, x1, y1, x2, y2);
    }
    void setLayerChromaKeyEnabled(int index, bool enabled)
    {
        edit(&VirtualSetModel::setLayerChromaKeyEnabled, index, enabled);
    }
    void setLayerChromaColor(int index, const QColor& color)
    {
        edit(&VirtualSetModel::setLayerChromaColor, index, color);
    }
    void setLayerChromaTolerance(int index, float tolerance)
    {
        edit(&VirtualSetModel::setLayerChromaTolerance, index, tolerance);
    }
    void setLayerChromaSpill(int index, bool spill) { edit(&VirtualSetModel::setLayerChromaSpill, index, spill); }
    /// Shows input @p id in the layer; kNoSource shows its still. The set's own id is refused.
    void bindLayer(int index, SourceId id);

    /// Writes the description back into the folder it came from.
    bool saveConfig();

    /// The set seen from preset @p number, scaled to fit @p size unless that is empty; null without layers.
    QImage renderPreview(int number, QSize size);

private:
    using Lock = std::lock_guard<std::mutex>;

    /// Makes a change to the model under the set's lock.
    template <typename... Parameters, typename... Arguments>
    void edit(void (VirtualSetModel::*change)(Parameters...), Arguments&&... arguments)
    {
        const Lock lock(m_mutex);
        (m_model.*change)(std::forward<Arguments>(arguments)...);
    }

    using Shot = VirtualSetComposer::Shot;
    /// With the lock held: the set as it is now, seen from @p camera.
    Shot shotOf(const VirtualSetCamera& camera, VirtualSetRenderer::Inputs inputs, bool offersFrames) const;

    /// The frame for a moment ahead, and the set as it was when it was asked for.
    struct Ahead {
        TimePoint at;
        VirtualSetCamera camera;
        uint64_t layersVersion = 0;
    };
    /// With the lock held: whether the frame drawn ahead shows the set as it is now.
    bool takeFrameDrawnAhead(TimePoint now);
    /// The frame of the last request, to a request within the same tick while frames are drawn ahead.
    FramePtr frameOfThisTick() const;
    /// The newest finished frame, to a request made outside the render tick while the tick asks for the set: only
    /// the tick's requests set the pace of the drawing ahead. Null when the tick does not ask.
    FramePtr frameWhileTheTickAsks() const;
    /// Notes the request at @p now, posts the next frame to draw ahead if the camera moves at the ticks' pace, and
    /// returns the newest finished frame.
    FramePtr noteRequest(TimePoint now, VirtualSetRenderer::Inputs inputs, bool offersFrames, bool byTick);
    /// With the lock held, as a move begins.
    void drawMoveStartAhead();
    struct Posted {
        Ahead ahead;
        Shot shot;
    };
    /// With the lock held: the frame to draw ahead for @p at.
    Posted postedFor(TimePoint at, VirtualSetRenderer::Inputs inputs, bool offersFrames) const;
    /// With the drawing lock held: draws @p posted, unless at @p now it comes too late to be handed out.
    void drawAheadFor(const Posted& posted, TimePoint now);
    /// On the drawing thread: draws @p posted when no request or preview draws a frame of its own.
    void drawPosted(const Posted& posted);
    /// How the drawing thread runs, from its start to its end.
    struct DrawingThreadScope;
    /// With the drawing lock held: draws @p shot and makes it the newest finished frame, drawn ahead for @p ahead.
    void composeFrame(const Shot& shot, const std::optional<Ahead>& ahead = std::nullopt);

    // Under m_mutex.
    VirtualSetModel m_model;
    std::atomic<SourceState> m_state{SourceState::Idle};
    TimeSource m_clock = steadyNow;

    /// The newest finished frame; written with both locks held, so that either is enough to read it.
    std::shared_ptr<AVFrameBundle> m_lastFrame;
    std::optional<Ahead> m_ahead; ///< What m_lastFrame was drawn ahead for, until the next request.
    /// With the lock held: hands @p posted to the drawing thread, which it starts if need be.
    bool post(Posted posted);
    VirtualSetPacer m_pacer;
    /// What the last request was handed, and what its bound inputs handed out to it.
    struct Request {
        FramePtr frame;
        VirtualSetRenderer::Inputs inputs;
        bool offersFrames = false;
    };
    Request m_lastRequest;
    mutable std::mutex m_mutex;

    // Under m_drawing, but for the inputs it asks, and its frame count.
    VirtualSetComposer m_composer;
    std::mutex m_drawing; ///< Taken before m_mutex.

    /// Draws the next frame ahead, started by the first. Until it begins that frame, the next request may take it
    /// back and draw it itself, as when the system has not yet run the thread. Its lock comes after the others.
    NewestJobThread<Posted, DrawingThreadScope> m_drawingThread{[this](const Posted& posted) { drawPosted(posted); }};
};

} // namespace sorvane
