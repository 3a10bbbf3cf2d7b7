#pragma once

#include "sources/ISource.h"
#include "virtualsets/VirtualSetConfig.h"
#include "virtualsets/VirtualSetFields.h"
#include "virtualsets/VirtualSetMove.h"
#include "virtualsets/VirtualSetMoveStyles.h"

#include <QColor>
#include <QJsonValue>

#include <array>
#include <cstdint>

namespace sorvane {

/// What a virtual set shows, short of its pixels: its description, which every setter holds within its ranges, and
/// the camera, at rest on a zoom preset or moving between two. Any thread, one at a time: its set keeps it under the
/// set's lock. Presets are numbered 1 to 8 and layers from 0; other numbers are ignored.
class VirtualSetModel {
public:
    explicit VirtualSetModel(const VirtualSetConfig& config);

    const VirtualSetConfig& config() const { return m_config; }
    /// Changes with every layer edit, so the renderer knows to redraw.
    uint64_t layersVersion() const { return m_layersVersion; }
    int currentPreset() const { return m_currentPreset; }
    int targetPreset() const { return m_targetPreset; }
    const VirtualSetCamera& camera() const { return m_camera; }
    const VirtualSetMove& move() const { return m_move; }
    int moveStyle() const { return m_moveStyle; }
    /// Whether a move runs that is shown as a picture transition, which blends the views from where it began and where
    /// it ends.
    bool blendsViews() const { return m_move.runs() && vset::isPictureTransition(m_moveStyle); }
    /// Whether a move runs that is shown as a camera move, whose frames follow the camera.
    bool movesCamera() const { return m_move.runs() && !vset::isPictureTransition(m_moveStyle); }

    /// Moves the camera to preset @p number over @p durationMs from @p now; at once when that is 0 or less. Returns
    /// whether a timed move began.
    bool selectZoom(int number, int durationMs, TimePoint now);
    /// Where the running move puts the camera at @p at.
    VirtualSetMove::Point moveAt(TimePoint at) const;
    /// Takes the running move on to @p now.
    void advanceMove(TimePoint now);

    /// A copy; outside 1..8 a preset without a name at the identity.
    VirtualSetZoomPreset zoomPreset(int number) const;
    void setZoomPreset(int number, const VirtualSetZoomPreset& preset);
    void setZoomPresetField(int number, vset::CameraField field, double value);
    void restoreZoomPresets(const std::array<VirtualSetZoomPreset, VirtualSetConfig::kPresetCount>& presets);
    void setZoomPosition(int number, float x, float y);
    void setZoomScale(int number, float zoom);
    void setZoomRotation(int number, float rotateX, float rotateY, float rotateZ);
    void setMoveStyle(int style) { m_moveStyle = style; }

    void setLayerField(int index, vset::LayerField field, double value);
    void setLayerVisible(int index, bool visible);
    void setLayerPosition(int index, float x, float y);
    void setLayerZoom(int index, float zoomX, float zoomY);
    void setLayerRotation(int index, float radians);
    void setLayerCrop(int index, float x1, float y1, float x2, float y2);
    void setLayerChromaKeyEnabled(int index, bool enabled);
    void setLayerChromaColor(int index, const QColor& color);
    void setLayerChromaTolerance(int index, float tolerance);
    void setLayerChromaSpill(int index, bool spill);
    void bindLayer(int index, SourceId id);

    /// A camera or layer property by its key; unknown keys and malformed values change nothing. A camera property
    /// stops a running move where it is.
    void setProperty(const QString& name, const QJsonValue& value);

private:
    template <typename Change>
    void editLayer(int index, Change change);
    template <typename Change>
    void editPreset(int number, Change change);
    void followRestingPreset(int index);
    void setCameraProperty(const vset::CameraKey& key, double value);
    void setLayerProperty(const QString& key, const QJsonValue& value);

    VirtualSetConfig m_config;
    uint64_t m_layersVersion = 0;
    int m_currentPreset = 0;
    int m_targetPreset = 0;
    VirtualSetCamera m_camera;
    VirtualSetMove m_move;
    int m_moveStyle = int(vset::MoveStyle::CameraMove);
};

} // namespace sorvane
