/*
 * Holds the editable state of a virtual set and moves its camera between zoom presets. Layer edits
 * pass through editLayer and preset edits through editPreset, which check the number; editLayer
 * also counts the change and editPreset lets a resting camera follow it. selectZoom starts a move,
 * and advanceMove must then be called with later times to carry the camera along and finally make
 * the target the current preset. Properties set by key write to the live camera or to a layer, not
 * to the stored presets.
 */
#include "virtualsets/VirtualSetModel.h"

#include <algorithm>

namespace sorvane {
namespace {

const VirtualSetZoomPreset kNoPreset{};

float numberOf(const QJsonValue& value)
{
    return value.isDouble() ? float(value.toDouble()) : 0.0f;
}

void updateMeanZoom(VirtualSetCamera& camera)
{
    camera.zoom = (camera.zoomX + camera.zoomY) / 2;
}

} // namespace

// The camera starts on the first preset, matching the initial m_currentPreset of 0.
VirtualSetModel::VirtualSetModel(const VirtualSetConfig& config)
    : m_config(config), m_camera(config.zoomPresets[0].camera)
{
}

bool VirtualSetModel::selectZoom(int number, int durationMs, TimePoint now)
{
    // Out-of-range numbers pick the nearest preset here: 0 gives index 0 and 12 gives index 7.
    const int index = std::clamp(number - 1, 0, VirtualSetConfig::kPresetCount - 1);
    // During a move the current preset is still the one it left, so choosing that preset then must
    // not be skipped: it sends the camera back.
    if (index == m_currentPreset && !m_move.runs())
        return false;
    m_targetPreset = index;
    // A move that interrupts another starts from the camera as last advanced, so the picture does
    // not jump.
    m_move.moveFrom = m_camera;
    if (durationMs > 0) {
        m_move.moveDurationMs = durationMs;
        m_move.moveProgress = 0;
        m_move.moveStart = now;
        return true;
    }
    // Without a duration the target becomes current at once; a timed move leaves that to
    // advanceMove.
    m_currentPreset = index;
    m_move.moveDurationMs = 0;
    m_camera = m_config.zoomPresets[size_t(index)].camera;
    m_move.moveProgress = 1;
    return false;
}

VirtualSetMove::Point VirtualSetModel::moveAt(TimePoint at) const
{
    // The target is looked up on each call, so editing the target preset during a move changes
    // where the move ends. Meant for a running move, as a cut leaves a duration of 0, by which
    // at() would divide.
    return m_move.at(at, m_config.zoomPresets[size_t(m_targetPreset)].camera);
}

void VirtualSetModel::advanceMove(TimePoint now)
{
    if (!m_move.runs())
        return;
    const VirtualSetMove::Point point = moveAt(now);
    m_move.moveProgress = point.progress;
    m_camera = point.camera;
    // At progress 1 the point holds the target camera itself, so camera and current preset agree
    // from here on.
    if (point.progress >= 1)
        m_currentPreset = m_targetPreset;
}

VirtualSetZoomPreset VirtualSetModel::zoomPreset(int number) const
{
    if (number < 1 || number > VirtualSetConfig::kPresetCount)
        return kNoPreset;
    return m_config.zoomPresets[size_t(number - 1)];
}

// Runs the change on the stored preset, then updates the camera if it rests there. Numbers outside
// 1 to 8 do nothing.
template <typename Change>
void VirtualSetModel::editPreset(int number, Change change)
{
    if (number < 1 || number > VirtualSetConfig::kPresetCount)
        return;
    change(m_config.zoomPresets[size_t(number - 1)]);
    followRestingPreset(number - 1);
}

void VirtualSetModel::followRestingPreset(int index)
{
    // While a move runs the camera belongs to the move, so an edit to the preset it left must not
    // pull it back.
    if (index == m_currentPreset && !m_move.runs())
        m_camera = m_config.zoomPresets[size_t(index)].camera;
}

void VirtualSetModel::setZoomPreset(int number, const VirtualSetZoomPreset& preset)
{
    editPreset(number, [&preset](VirtualSetZoomPreset& stored) {
        // An empty name keeps the stored one, so a caller can replace the camera alone.
        if (!preset.name.isEmpty())
            stored.name = preset.name;
        const VirtualSetCamera& from = preset.camera;
        VirtualSetCamera& to = stored.camera;
        to.x = vset::kPanRange.apply(from.x);
        to.y = vset::kPanRange.apply(from.y);
        to.zoomX = vset::kZoomRange.apply(from.zoomX);
        to.zoomY = vset::kZoomRange.apply(from.zoomY);
        // The zoom passed in is ignored and derived from the clamped axes: 1 and 2 give 1.5.
        updateMeanZoom(to);
        to.rotateX = from.rotateX;
        to.rotateY = from.rotateY;
        to.rotateZ = from.rotateZ;
    });
}

void VirtualSetModel::setZoomPresetField(int number, vset::CameraField field, double value)
{
    editPreset(number, [field, value](VirtualSetZoomPreset& stored) {
        vset::setCameraField(stored.camera, field, value);
        // setCameraField writes just the one axis, so the mean has to be renewed here.
        if (field == vset::CameraField::ZoomX || field == vset::CameraField::ZoomY)
            updateMeanZoom(stored.camera);
    });
}

void VirtualSetModel::restoreZoomPresets(
    const std::array<VirtualSetZoomPreset, VirtualSetConfig::kPresetCount>& presets)
{
    // Taken over as they are, without clamping, unlike in the single setters.
    m_config.zoomPresets = presets;
    followRestingPreset(m_currentPreset);
}

void VirtualSetModel::setZoomPosition(int number, float x, float y)
{
    editPreset(number, [x, y](VirtualSetZoomPreset& stored) {
        stored.camera.x = vset::kPanRange.apply(x);
        stored.camera.y = vset::kPanRange.apply(y);
    });
}

void VirtualSetModel::setZoomScale(int number, float zoom)
{
    editPreset(number, [zoom](VirtualSetZoomPreset& stored) {
        // One clamped value goes to all three, so the mean stays right without being computed: 7
        // becomes 5 for each.
        stored.camera.zoom = stored.camera.zoomX = stored.camera.zoomY = vset::kZoomRange.apply(zoom);
    });
}

void VirtualSetModel::setZoomRotation(int number, float rotateX, float rotateY, float rotateZ)
{
    editPreset(number, [=](VirtualSetZoomPreset& stored) {
        stored.camera.rotateX = rotateX;
        stored.camera.rotateY = rotateY;
        stored.camera.rotateZ = rotateZ;
    });
}

// Every layer setter ends up here, so the version rises with each accepted edit, even if the value
// stays the same. An index out of range changes neither.
template <typename Change>
void VirtualSetModel::editLayer(int index, Change change)
{
    if (index < 0 || index >= int(m_config.layers.size()))
        return;
    change(m_config.layers[size_t(index)]);
    ++m_layersVersion;
}

void VirtualSetModel::setLayerField(int index, vset::LayerField field, double value)
{
    editLayer(index, [field, value](VirtualSetLayer& layer) { vset::setLayerField(layer, field, value); });
}

void VirtualSetModel::setLayerVisible(int index, bool visible)
{
    editLayer(index, [visible](VirtualSetLayer& layer) { layer.visible = visible; });
}

void VirtualSetModel::setLayerPosition(int index, float x, float y)
{
    editLayer(index, [x, y](VirtualSetLayer& layer) {
        layer.x = vset::kPanRange.apply(x);
        layer.y = vset::kPanRange.apply(y);
    });
}

void VirtualSetModel::setLayerZoom(int index, float zoomX, float zoomY)
{
    editLayer(index, [zoomX, zoomY](VirtualSetLayer& layer) {
        layer.zoomX = vset::kZoomRange.apply(zoomX);
        layer.zoomY = vset::kZoomRange.apply(zoomY);
    });
}

void VirtualSetModel::setLayerRotation(int index, float radians)
{
    // Not clamped, as for every rotation.
    editLayer(index, [radians](VirtualSetLayer& layer) { layer.rotateZ = radians; });
}

void VirtualSetModel::setLayerCrop(int index, float x1, float y1, float x2, float y2)
{
    editLayer(index, [=](VirtualSetLayer& layer) {
        // The corners may come in any order, as from a drag: 0.8 and 0.2 are stored as 0.2 and
        // 0.8. Sorting before clamping keeps the first edge at or below the second.
        layer.cropX1 = vset::kCropRange.apply(std::min(x1, x2));
        layer.cropX2 = vset::kCropRange.apply(std::max(x1, x2));
        layer.cropY1 = vset::kCropRange.apply(std::min(y1, y2));
        layer.cropY2 = vset::kCropRange.apply(std::max(y1, y2));
    });
}

void VirtualSetModel::setLayerChromaKeyEnabled(int index, bool enabled)
{
    editLayer(index, [enabled](VirtualSetLayer& layer) { layer.chromaKeyEnabled = enabled; });
}

void VirtualSetModel::setLayerChromaColor(int index, const QColor& color)
{
    editLayer(index, [&color](VirtualSetLayer& layer) { layer.chromaKeyColor = color; });
}

void VirtualSetModel::setLayerChromaTolerance(int index, float tolerance)
{
    editLayer(index, [tolerance](VirtualSetLayer& layer) {
        layer.chromaKeyTolerance = vset::kToleranceRange.apply(tolerance);
    });
}

void VirtualSetModel::setLayerChromaSpill(int index, bool spill)
{
    editLayer(index, [spill](VirtualSetLayer& layer) { layer.chromaKeySpill = spill; });
}

void VirtualSetModel::bindLayer(int index, SourceId id)
{
    editLayer(index, [id](VirtualSetLayer& layer) { layer.boundSourceId = id; });
}

void VirtualSetModel::setProperty(const QString& name, const QJsonValue& value)
{
    // Camera keys are tried first; whatever matches none is treated as a layer key.
    for (const vset::CameraKey& key : vset::cameraKeys()) {
        if (name == key.key) {
            setCameraProperty(key, numberOf(value));
            return;
        }
    }
    setLayerProperty(name, value);
}

void VirtualSetModel::setCameraProperty(const vset::CameraKey& key, double value)
{
    if (key.field) {
        vset::setCameraField(m_camera, *key.field, value);
    } else {
        m_camera.zoom = m_camera.zoomX = m_camera.zoomY = key.range.apply(float(value));
    }
    // Ends a running move, since the next advanceMove would otherwise overwrite the value just
    // set.
    m_move.moveProgress = 1;
}

void VirtualSetModel::setLayerProperty(const QString& key, const QJsonValue& value)
{
    const std::optional<vset::LayerKey> parsed = vset::parseLayerKey(key);
    if (!parsed)
        return;
    for (const vset::LayerFieldEntry& entry : vset::layerFields()) {
        if (parsed->field == entry.key) {
            // Switches travel as 1 or 0 because setLayerField takes a number for both kinds.
            const double number = entry.flag ? (value.isBool() && value.toBool() ? 1 : 0) : numberOf(value);
            setLayerField(parsed->index, entry.field, number);
            return;
        }
    }
}

} // namespace sorvane
