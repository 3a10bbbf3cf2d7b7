#include "virtualsets/VirtualSetConfig.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace sorvane {

using namespace Qt::Literals::StringLiterals;
namespace {

constexpr const char* kDefaultPresetNames[VirtualSetConfig::kPresetCount] = {
    "Close Up", "Medium Shot", "Full", "Custom", "Preset 5", "Preset 6", "Preset 7", "Preset 8",
};

/// Numbers are written in the C locale whatever the operator's; absent or unreadable text gives @p fallback.
float number(const QXmlStreamAttributes& attributes, QLatin1String name, float fallback = 0)
{
    const QStringView text = attributes.value(name).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0;
}

bool hasText(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    return !attributes.value(name).isEmpty();
}

void readCrop(const QXmlStreamAttributes& attributes, VirtualSetLayer& layer)
{
    const QString cropping = attributes.value("cropping"_L1).toString();
    if (cropping.isEmpty()) {
        layer.cropX1 = number(attributes, "cropX1"_L1);
        layer.cropY1 = number(attributes, "cropY1"_L1);
        layer.cropX2 = number(attributes, "cropX2"_L1, 1);
        layer.cropY2 = number(attributes, "cropY2"_L1, 1);
        return;
    }
    const QStringList parts = cropping.split(',', Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        Logger::get()->warn("VirtualSetConfig: malformed cropping='{}' on input '{}' — expected 4 comma-separated "
                            "floats",
                            cropping, layer.name);
        return;
    }
    float* const corners[] = {&layer.cropX1, &layer.cropY1, &layer.cropX2, &layer.cropY2};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const float value = parts[i].trimmed().toFloat(&ok);
        *corners[i] = ok ? value : 0;
    }
}

QString joined(const QString& directory, const QString& file)
{
    return directory + "/" + file;
}

VirtualSetLayer readLayer(QXmlStreamReader& xml, const QString& directory)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    VirtualSetLayer layer;
    layer.name = attributes.value("name"_L1).toString();
    layer.x = number(attributes, "x"_L1);
    layer.y = number(attributes, "y"_L1);
    if (hasText(attributes, "zoom"_L1)) {
        layer.zoomX = layer.zoomY = number(attributes, "zoom"_L1);
    } else {
        layer.zoomX = number(attributes, "zoomX"_L1, 1);
        layer.zoomY = number(attributes, "zoomY"_L1, 1);
    }
    layer.rotateX = number(attributes, "rotateX"_L1);
    layer.rotateY = number(attributes, "rotateY"_L1);
    layer.rotateZ = number(attributes, "rotateZ"_L1);
    readCrop(attributes, layer);
    layer.uvMapPath = attributes.value("uvmap"_L1).toString();
    const QString dynamic = attributes.value("dynamic"_L1).toString().toLower();
    layer.dynamic = dynamic == "true" || dynamic == "1";
    const QString imageAttribute = attributes.value("image"_L1).toString();

    // A child element makes this an error, which ends the reading once the layer is kept.
    layer.imagePath = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
    if (layer.imagePath.isEmpty())
        layer.imagePath = imageAttribute;

    if (!layer.uvMapPath.isEmpty()) {
        const QString path = joined(directory, layer.uvMapPath);
        const QImage map(path);
        if (map.isNull())
            Logger::get()->warn("VirtualSetConfig: UV map '{}' missing for layer '{}' — falling back to flat layer "
                                "render",
                                path, layer.name);
        else
            layer.uvMap = map.convertToFormat(QImage::Format_ARGB32);
    }
    if (!layer.imagePath.isEmpty()) {
        const QString path = joined(directory, layer.imagePath);
        layer.image.load(path);
        if (layer.image.isNull())
            Logger::get()->warn("VirtualSetConfig: failed to load image '{}'", path);
    }
    return layer;
}

void readPreset(const QXmlStreamAttributes& attributes, VirtualSetZoomPreset& preset)
{
    preset.name = attributes.value("name"_L1).toString();
    VirtualSetCamera& camera = preset.camera;
    camera.x = number(attributes, "x"_L1);
    camera.y = number(attributes, "y"_L1);
    if (hasText(attributes, "zoom"_L1)) {
        const float zoom = number(attributes, "zoom"_L1);
        camera.zoomX = hasText(attributes, "zoomX"_L1) ? number(attributes, "zoomX"_L1) : zoom;
        camera.zoomY = hasText(attributes, "zoomY"_L1) ? number(attributes, "zoomY"_L1) : zoom;
    } else {
        camera.zoomX = number(attributes, "zoomX"_L1, 1);
        camera.zoomY = number(attributes, "zoomY"_L1, camera.zoomX);
    }
    camera.zoom = (camera.zoomX + camera.zoomY) / 2;
    camera.rotateX = number(attributes, "rotateX"_L1);
    camera.rotateY = number(attributes, "rotateY"_L1);
    camera.rotateZ = number(attributes, "rotateZ"_L1);
}

void normalise(VirtualSetZoomPreset& preset, int index)
{
    if (preset.name.isEmpty())
        preset.name = kDefaultPresetNames[index];
    VirtualSetCamera& camera = preset.camera;
    if (!(camera.zoom > 0)) {
        camera.zoom = camera.zoomX = camera.zoomY = 1;
        return;
    }
    if (!(camera.zoomX > 0))
        camera.zoomX = camera.zoom;
    if (!(camera.zoomY > 0))
        camera.zoomY = camera.zoom;
}

QString written(float value)
{
    return QString::number(double(value), 'g', 10);
}

void writeZoom(QXmlStreamWriter& xml, float zoomX, float zoomY)
{
    if (std::abs(zoomX - zoomY) < 0.000001f) {
        xml.writeAttribute("zoom", written(zoomX));
    } else {
        xml.writeAttribute("zoomX", written(zoomX));
        xml.writeAttribute("zoomY", written(zoomY));
    }
}

void writeRotations(QXmlStreamWriter& xml, float x, float y, float z)
{
    xml.writeAttribute("rotateX", written(x));
    xml.writeAttribute("rotateY", written(y));
    xml.writeAttribute("rotateZ", written(z));
}

void writeLayer(QXmlStreamWriter& xml, const VirtualSetLayer& layer)
{
    xml.writeStartElement("input");
    xml.writeAttribute("name", layer.name);
    xml.writeAttribute("x", written(layer.x));
    xml.writeAttribute("y", written(layer.y));
    writeZoom(xml, layer.zoomX, layer.zoomY);
    writeRotations(xml, layer.rotateX, layer.rotateY, layer.rotateZ);
    if (layer.cropX1 != 0 || layer.cropY1 != 0 || layer.cropX2 != 1 || layer.cropY2 != 1) {
        const auto crop = [](float value) { return QString::number(double(value), 'g', 6); };
        xml.writeAttribute(
            "cropping",
            QString("%1,%2,%3,%4").arg(crop(layer.cropX1), crop(layer.cropY1), crop(layer.cropX2), crop(layer.cropY2)));
    }
    if (layer.dynamic)
        xml.writeAttribute("dynamic", "True");
    if (!layer.uvMapPath.isEmpty())
        xml.writeAttribute("uvmap", layer.uvMapPath);
    xml.writeCharacters(layer.imagePath);
    xml.writeEndElement();
}

void writePreset(QXmlStreamWriter& xml, const VirtualSetZoomPreset& preset)
{
    const VirtualSetCamera& camera = preset.camera;
    xml.writeStartElement("zoom");
    xml.writeAttribute("name", preset.name);
    xml.writeAttribute("x", written(camera.x));
    xml.writeAttribute("y", written(camera.y));
    writeZoom(xml, camera.zoomX, camera.zoomY);
    writeRotations(xml, camera.rotateX, camera.rotateY, camera.rotateZ);
    xml.writeEndElement();
}

} // namespace

bool VirtualSetConfig::load(const QString& folder)
{
    directory = folder;
    const QString path = directory + "/config.xml";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::get()->warn("VirtualSetConfig: cannot open '{}'", path);
        return false;
    }
    layers.clear();
    name = directory.section('/', -1);

    QXmlStreamReader xml(&file);
    int zoomElements = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "input"_L1) {
            if (int(layers.size()) >= kMaxLayers) {
                Logger::get()->warn("VirtualSetConfig: '{}' exceeds the 10-layer Pellora limit — skipping input '{}'",
                                    name, xml.attributes().value("name"_L1).toString());
                xml.skipCurrentElement();
                continue;
            }
            layers.push_back(readLayer(xml, directory));
        } else if (xml.name() == "zoom"_L1) {
            if (zoomElements < kPresetCount)
                readPreset(xml.attributes(), zoomPresets[size_t(zoomElements)]);
            ++zoomElements;
        }
    }
    if (xml.hasError()) {
        Logger::get()->warn("VirtualSetConfig: XML parse error in '{}': {}", path, xml.errorString());
        return false;
    }
    for (int i = 0; i < kPresetCount; ++i)
        normalise(zoomPresets[size_t(i)], i);
    Logger::get()->info("VirtualSetConfig: loaded '{}' ({} layers, 4 zooms)", name, layers.size());
    return !layers.empty();
}

bool VirtualSetConfig::saveToDirectory(const QString& folder) const
{
    const QString target = folder.isEmpty() ? directory : folder;
    if (target.isEmpty()) {
        Logger::get()->warn("VirtualSetConfig::saveToDirectory: no directory given");
        return false;
    }
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement("virtualSet");
    for (const VirtualSetLayer& layer : layers)
        writeLayer(xml, layer);
    for (const VirtualSetZoomPreset& preset : zoomPresets)
        writePreset(xml, preset);
    xml.writeEndElement();
    xml.writeEndDocument();

    const QString path = target + "/config.xml";
    QString error;
    WriteStep failed = WriteStep::Open;
    if (!writeFileAtomically(path, document, &error, &failed)) {
        if (failed == WriteStep::Open)
            Logger::get()->warn("VirtualSetConfig::saveToDirectory: cannot open '{}' for writing", path);
        else
            Logger::get()->warn("VirtualSetConfig::saveToDirectory: commit failed for '{}': {}", path, error);
        return false;
    }
    Logger::get()->info("VirtualSetConfig: saved '{}' ({} layers)", name, layers.size());
    return true;
}

} // namespace sorvane
