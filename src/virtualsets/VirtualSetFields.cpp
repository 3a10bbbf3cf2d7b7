/*
 * Turns keys and enum values into writes on a layer or camera, driven by three constant tables. A
 * text key such as "layer.3.zoomX" is split by parseLayerKey, its field name is matched against
 * the layer table by the caller, and the setter then finds the row by enum value, applies its
 * range and writes through a member pointer. propertySchema walks the same tables, so a new row
 * appears in the schema without further code.
 */
#include "virtualsets/VirtualSetFields.h"

#include <algorithm>
#include <iterator>

namespace sorvane::vset {
namespace {

using L = VirtualSetLayer;

// Rows must stand in the order of LayerField, because layerField() uses the enum value as the
// index. A row out of place would make a setter write another member.
constexpr LayerFieldEntry kLayerFields[] = {
    {LayerField::Visible, "visible", nullptr, &L::visible},
    {LayerField::X, "x", &L::x, nullptr, kPanRange},
    {LayerField::Y, "y", &L::y, nullptr, kPanRange},
    {LayerField::ZoomX, "zoomX", &L::zoomX, nullptr, kZoomRange},
    {LayerField::ZoomY, "zoomY", &L::zoomY, nullptr, kZoomRange},
    {LayerField::RotateZ, "rotateZ", &L::rotateZ, nullptr, kRotationRange},
    {LayerField::CropX1, "cropX1", &L::cropX1, nullptr, kCropRange},
    {LayerField::CropY1, "cropY1", &L::cropY1, nullptr, kCropRange},
    {LayerField::CropX2, "cropX2", &L::cropX2, nullptr, kCropRange},
    {LayerField::CropY2, "cropY2", &L::cropY2, nullptr, kCropRange},
    {LayerField::ChromaKeyEnabled, "chromaKeyEnabled", nullptr, &L::chromaKeyEnabled},
    {LayerField::ChromaKeyTolerance, "chromaKeyTolerance", &L::chromaKeyTolerance, nullptr, kToleranceRange},
    {LayerField::ChromaKeySpill, "chromaKeySpill", nullptr, &L::chromaKeySpill},
};

using C = VirtualSetCamera;

// Indexed by CameraField in the same way, so the order of the rows must follow that enum.
constexpr CameraFieldEntry kCameraFields[] = {
    {CameraField::X, &C::x, kPanRange},
    {CameraField::Y, &C::y, kPanRange},
    {CameraField::ZoomX, &C::zoomX, kZoomRange},
    {CameraField::ZoomY, &C::zoomY, kZoomRange},
    {CameraField::RotateX, &C::rotateX, kRotationRange},
    {CameraField::RotateY, &C::rotateY, kRotationRange},
    {CameraField::RotateZ, &C::rotateZ, kRotationRange},
};

// Searched by key, not indexed, so the order is free here. Keys with false are still accepted when
// set.
constexpr CameraKey kCameraKeys[] = {
    {"cameraPanX", CameraField::X, true, kPanRange},
    {"cameraPanY", CameraField::Y, true, kPanRange},
    {"cameraZoom", std::nullopt, true, kZoomRange},
    {"cameraZoomX", CameraField::ZoomX, false, kZoomRange},
    {"cameraZoomY", CameraField::ZoomY, false, kZoomRange},
    {"cameraRotateX", CameraField::RotateX, false, kRotationRange},
    {"cameraRotateY", CameraField::RotateY, false, kRotationRange},
    {"cameraRotateZ", CameraField::RotateZ, true, kRotationRange},
};

QJsonObject numberEntry(const Range& range)
{
    return {{"type", "float"}, {"min", double(range.min)}, {"max", double(range.max)}};
}

} // namespace

float Range::apply(float value) const
{
    // Rotations pass through unchanged: 4 stays 4, while a pan of 3 becomes 2.
    return clamped ? std::clamp(value, min, max) : value;
}

std::span<const LayerFieldEntry> layerFields()
{
    return kLayerFields;
}

const LayerFieldEntry& layerField(LayerField field)
{
    return kLayerFields[size_t(field)];
}

void setLayerField(VirtualSetLayer& layer, LayerField field, double value)
{
    const LayerFieldEntry& entry = layerField(field);
    // Each row fills either the flag or the number pointer, and the other one is null and must not
    // be dereferenced.
    if (entry.flag)
        layer.*entry.flag = value != 0;
    else
        layer.*entry.number = entry.range.apply(float(value));
}

const CameraFieldEntry& cameraField(CameraField field)
{
    return kCameraFields[size_t(field)];
}

void setCameraField(VirtualSetCamera& camera, CameraField field, double value)
{
    const CameraFieldEntry& entry = cameraField(field);
    camera.*entry.member = entry.range.apply(float(value));
}

std::span<const CameraKey> cameraKeys()
{
    return kCameraKeys;
}

std::optional<LayerKey> parseLayerKey(const QString& key)
{
    static const QString kPrefix = "layer.";
    const qsizetype lastDot = key.lastIndexOf('.');
    // For "layer.3.zoomX" the last dot is at 7, past the prefix length of 6, so the index text is
    // "3". In "layer.3" the last dot is the prefix's own, at 5, and the key is refused.
    if (!key.startsWith(kPrefix) || lastDot < kPrefix.size())
        return std::nullopt;
    bool ok = false;
    const int index = key.mid(kPrefix.size(), lastDot - kPrefix.size()).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // The index may be negative or too large and the field unknown; callers have to check both.
    return LayerKey{index, key.mid(lastDot + 1)};
}

QJsonObject propertySchema(int layerCount)
{
    QJsonObject schema{{"cameraPosition", QJsonObject{{"type", "int"}, {"min", 1}, {"max", 8}}}};
    for (const CameraKey& key : kCameraKeys) {
        if (key.listed)
            schema.insert(key.key, numberEntry(key.range));
    }
    for (int index = 0; index < layerCount; ++index) {
        for (const LayerFieldEntry& entry : kLayerFields) {
            const QString key = QString("layer.%1.%2").arg(QString::number(index), QString(entry.key));
            schema.insert(key, entry.flag ? QJsonObject{{"type", "bool"}} : numberEntry(entry.range));
        }
    }
    return schema;
}

} // namespace sorvane::vset
