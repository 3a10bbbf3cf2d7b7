#pragma once

#include "virtualsets/VirtualSetConfig.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <span>

/// The editable values of a virtual set, each with its key and its range. The property interface, its schema and
/// every setter go through these tables, so a value is clamped the same way whoever changes it.
namespace sorvane::vset {

inline constexpr float kPi = 3.14159265358979f;

struct Range {
    float min;
    float max;
    bool clamped = true; ///< Rotations are only described by their range, never held to it.

    float apply(float value) const;
};

inline constexpr Range kPanRange{-2, 2};
inline constexpr Range kZoomRange{0.01f, 5};
inline constexpr Range kCropRange{0, 1};
inline constexpr Range kToleranceRange{0, 1};
inline constexpr Range kRotationRange{-3.14159f, 3.14159f, false};

enum class LayerField {
    Visible,
    X,
    Y,
    ZoomX,
    ZoomY,
    RotateZ,
    CropX1,
    CropY1,
    CropX2,
    CropY2,
    ChromaKeyEnabled,
    ChromaKeyTolerance,
    ChromaKeySpill,
};

/// A number or a switch of a layer.
struct LayerFieldEntry {
    LayerField field;
    const char* key;
    float VirtualSetLayer::*number = nullptr;
    bool VirtualSetLayer::*flag = nullptr;
    Range range{0, 0, false};
};

std::span<const LayerFieldEntry> layerFields();
const LayerFieldEntry& layerField(LayerField field);

/// Writes one field, clamped to its range. A switch takes whether @p value is not 0.
void setLayerField(VirtualSetLayer& layer, LayerField field, double value);

enum class CameraField { X, Y, ZoomX, ZoomY, RotateX, RotateY, RotateZ };

struct CameraFieldEntry {
    CameraField field;
    float VirtualSetCamera::*member;
    Range range;
};

const CameraFieldEntry& cameraField(CameraField field);

/// Writes one value, clamped to its range. A zoom along one axis leaves the mean zoom alone.
void setCameraField(VirtualSetCamera& camera, CameraField field, double value);

/// A property key of the camera: the field it sets, or the three zooms at once for "cameraZoom".
struct CameraKey {
    const char* key;
    std::optional<CameraField> field; ///< Empty: all three zooms.
    bool listed;                      ///< Whether the schema offers it.
    Range range;
};

std::span<const CameraKey> cameraKeys();

/// "layer.<index>.<field>" split in two; nothing when @p key does not have that form.
struct LayerKey {
    int index;
    QString field;
};
std::optional<LayerKey> parseLayerKey(const QString& key);

/// Every property that a set of @p layerCount layers accepts and lists.
QJsonObject propertySchema(int layerCount);

} // namespace sorvane::vset
