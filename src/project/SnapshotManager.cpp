/*
 * Turns the live mixer into JSON and writes such JSON back onto it. saveSlot() stores what
 * captureState() reads through m_context, and restoreSlot() hands that object to applyState(),
 * which sets the scene indices first, then the layers, the compositor and the audio. Restoring
 * changes existing objects in place and creates or removes none. saveToFile() and loadFromFile()
 * move the slots themselves and leave the mixer alone.
 */
#include "project/SnapshotManager.h"

#include "audio/AudioEngine.h"
#include "core/Files.h"
#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace sorvane {
namespace {

// Ties a JSON key to a float member, so that layerState() and applyLayerState() walk one table and
// cannot disagree about a field.
struct TransformKey {
    const char* key;
    float LayerTransform::*member;
};

// The keys are what saved files contain: after renaming one, older files fall back to the default
// for that field. Note that "alpha" stands for the member opacity.
constexpr TransformKey kTransformKeys[] = {
    {"x", &LayerTransform::x},
    {"y", &LayerTransform::y},
    {"scaleX", &LayerTransform::scaleX},
    {"scaleY", &LayerTransform::scaleY},
    {"rotation", &LayerTransform::rotation},
    {"alpha", &LayerTransform::opacity},
    {"cropTop", &LayerTransform::cropTop},
    {"cropRight", &LayerTransform::cropRight},
    {"cropBottom", &LayerTransform::cropBottom},
    {"cropLeft", &LayerTransform::cropLeft},
};

// Used on both sides: written when the context has no index pointer, and read when a saved state
// lacks the key.
constexpr int kDefaultPreviewIndex = 0;
constexpr int kDefaultProgramIndex = 1;

QJsonObject layerState(const Layer& layer)
{
    QJsonObject object{
        {"sourceId", qint64(layer.sourceId)},
        {"name", QString::fromStdString(layer.name)},
        {"visible", layer.visible},
    };
    for (const auto& [key, member] : kTransformKeys)
        object.insert(key, double(layer.transform.*member));
    return object;
}

// Sets only visibility and transform. The saved name is not read back, and the layer keeps its
// input.
void applyLayerState(const QJsonObject& saved, Layer& layer)
{
    // A missing key takes the struct's own default rather than 0, which for a scale would collapse
    // the layer.
    constexpr LayerTransform kDefaults;
    layer.visible = saved["visible"].toBool(true);
    for (const auto& [key, member] : kTransformKeys)
        layer.transform.*member = float(saved[key].toDouble(kDefaults.*member));
}

QJsonObject sceneState(const Scene& scene)
{
    QJsonArray layers;
    for (int index = 0; index < scene.layerCount(); ++index) {
        if (const std::shared_ptr<Layer> layer = scene.layerAt(index))
            layers.append(layerState(*layer));
    }
    return {{"id", scene.id()}, {"name", QString::fromStdString(scene.name())}, {"layers", layers}};
}

/// The @p occurrence-th layer of the scene that shows that input, counting from 0.
std::shared_ptr<Layer> layerShowing(const Scene& scene, SourceId source, int occurrence)
{
    // The count drops only at a layer that shows the input, because && stops before the decrement
    // elsewhere. With inputs 5, 7, 5 and occurrence 1 of input 5, index 0 lowers it to 0, index 1
    // leaves it, and index 2 is returned.
    for (int index = 0; index < scene.layerCount(); ++index) {
        std::shared_ptr<Layer> layer = scene.layerAt(index);
        if (layer && layer->sourceId == source && occurrence-- == 0)
            return layer;
    }
    return nullptr;
}

// slot() returns a reference, so its answer for a bad number must outlive the call. Its valid flag
// is false, which makes isValid() refuse such numbers too.
const SnapshotSlot kNoSlot;

} // namespace

SnapshotManager::SnapshotManager(QObject* parent) : QObject(parent)
{
    for (int index = 0; index < kSlotCount; ++index)
        m_slots[index].index = index;
}

bool SnapshotManager::saveSlot(int slot)
{
    if (!hasSlot(slot))
        return false;
    SnapshotSlot& saved = m_slots[slot];
    saved.index = slot;
    saved.time = QDateTime::currentDateTime();
    saved.state = captureState();
    saved.valid = true;
    // A name set beforehand survives the save; an unnamed slot 0 becomes "Snapshot 1".
    if (saved.name.isEmpty())
        saved.name = QString("Snapshot %1").arg(slot + 1);
    Logger::get()->info("SnapshotManager: saved slot {} ('{}')", slot, saved.name);
    // Emitted once every field is filled, since a directly connected receiver reads the slot
    // during the emit.
    emit snapshotSaved(slot);
    return true;
}

bool SnapshotManager::restoreSlot(int slot)
{
    // Covers numbers out of range as well, through the empty record that slot() returns for them.
    if (!isValid(slot))
        return false;
    applyState(m_slots[slot].state);
    Logger::get()->info("SnapshotManager: restored slot {} ('{}')", slot, m_slots[slot].name);
    emit snapshotRestored(slot);
    if (m_context.onRestored)
        m_context.onRestored();
    return true;
}

void SnapshotManager::setSlotName(int slot, const QString& name)
{
    if (hasSlot(slot))
        m_slots[slot].name = name;
}

const SnapshotSlot& SnapshotManager::slot(int slot) const
{
    return hasSlot(slot) ? m_slots[slot] : kNoSlot;
}

QJsonObject SnapshotManager::captureState() const
{
    const SnapshotContext& context = m_context;
    // The two transition values are recorded only: applyState() does not read them.
    QJsonObject state{
        {"previewIdx", context.previewIndex ? *context.previewIndex : kDefaultPreviewIndex},
        {"programIdx", context.programIndex ? *context.programIndex : kDefaultProgramIndex},
        {"transitionType", int(context.transitionType)},
        {"transitionDuration", context.transitionDurationMs},
    };
    // Without a scene list the key is left out, and applyState() then finds an empty array and
    // touches no layer.
    if (context.scenes) {
        QJsonArray scenes;
        for (const std::shared_ptr<Scene>& scene : *context.scenes)
            scenes.append(sceneState(*scene));
        state.insert("scenes", scenes);
    }
    if (context.audio)
        state.insert("audio", audioState());
    return state;
}

void SnapshotManager::applyState(const QJsonObject& state)
{
    const SnapshotContext& context = m_context;
    // An index past the end of the list would name no scene, while the compositor keeps showing one.
    const auto restoreIndex = [this](int* index, const QJsonValue& saved, int fallback) {
        // A missing index becomes the fallback, but one that names no scene leaves the live index
        // alone: with two scenes, a saved 2 changes nothing. Without a scene list there is nothing
        // to check against, and the value is taken as it is.
        const int value = saved.toInt(fallback);
        if (index && (!m_context.scenes || hasScene(value)))
            *index = value;
    };
    restoreIndex(context.previewIndex, state["previewIdx"], kDefaultPreviewIndex);
    restoreIndex(context.programIndex, state["programIdx"], kDefaultProgramIndex);

    if (context.scenes) {
        applyLayers(state["scenes"].toArray());
        // Reads the live indices again instead of the saved ones, since restoreIndex() may have
        // refused a value. The compositor thus gets the scene that the index really names.
        if (context.compositor && context.previewIndex && context.programIndex) {
            if (hasScene(*context.previewIndex))
                context.compositor->setPreviewScene((*context.scenes)[*context.previewIndex]);
            if (hasScene(*context.programIndex))
                context.compositor->setProgramScene((*context.scenes)[*context.programIndex]);
        }
    }
    if (context.audio)
        applyAudio(state["audio"].toArray());
}

// Needs m_context.audio, which captureState() checks. The registry supplies the input ids, so
// without one the list is empty; inputs that have no pre-mixer channel are left out.
QJsonArray SnapshotManager::audioState() const
{
    QJsonArray channels;
    if (!m_context.registry)
        return channels;
    for (const auto& [id, source] : *m_context.registry) {
        const AudioPreMixer::Channel* channel = m_context.audio->preMixer().findChannel(id);
        if (!channel)
            continue;
        channels.append(QJsonObject{
            {"sourceId", qint64(id)},
            {"name", source->displayName()},
            {"volumeDb", double(channel->volumeDb.load())},
            {"pan", double(channel->pan.load())},
            {"muted", channel->mute.load()},
            {"solo", channel->solo.load()},
        });
    }
    return channels;
}

bool SnapshotManager::hasScene(int index) const
{
    // std::ssize is signed, so the comparison with an int involves no conversion to unsigned.
    return m_context.scenes && index >= 0 && index < std::ssize(*m_context.scenes);
}

// Needs m_context.scenes, which applyState() checks. The stacking order stays as it is now, and
// live layers without a saved counterpart keep their values.
void SnapshotManager::applyLayers(const QJsonArray& scenes) const
{
    for (const QJsonValue savedScene : scenes) {
        const SceneId id = savedScene["id"].toInt(-1);
        const auto found =
            std::ranges::find_if(*m_context.scenes, [id](const auto& scene) { return scene->id() == id; });
        if (found == m_context.scenes->end())
            continue;
        // One input may be shown by several layers: the n-th saved one goes back to the n-th live one.
        std::map<SourceId, int> occurrences;
        for (const QJsonValue savedLayer : savedScene["layers"].toArray()) {
            const auto source = SourceId(savedLayer["sourceId"].toInteger(kNoSource));
            // A new map entry starts at 0, and the count advances even when no live layer is
            // found. If an input was saved three times and is now shown twice, the third saved
            // layer is dropped.
            if (const std::shared_ptr<Layer> layer = layerShowing(**found, source, occurrences[source]++))
                applyLayerState(savedLayer.toObject(), *layer);
        }
    }
}

// Needs m_context.audio, which applyState() checks. Inputs absent from the list keep their
// settings; an entry that lacks a value gets 0 dB, pan 0, not muted or not solo.
void SnapshotManager::applyAudio(const QJsonArray& channels) const
{
    AudioEngine& audio = *m_context.audio;
    for (const QJsonValue channel : channels) {
        const auto source = SourceId(channel["sourceId"].toInteger(kNoSource));
        if (source == kNoSource)
            continue;
        audio.setVolumeDb(source, float(channel["volumeDb"].toDouble(0.0)));
        audio.setPan(source, float(channel["pan"].toDouble(0.0)));
        audio.setMute(source, channel["muted"].toBool(false));
        audio.setSolo(source, channel["solo"].toBool(false));
    }
}

// Slots never saved are written too, with valid false, so loading the file also empties those
// slots.
bool SnapshotManager::saveToFile(const QString& path) const
{
    QJsonArray snapshots;
    for (int index = 0; index < kSlotCount; ++index) {
        const SnapshotSlot& saved = m_slots[index];
        snapshots.append(QJsonObject{
            {"index", index},
            {"valid", saved.valid},
            {"name", saved.name},
            {"timestamp", saved.time.isNull() ? QString() : saved.time.toString(Qt::ISODate)},
            {"state", saved.state},
        });
    }
    const QByteArray text = QJsonDocument(QJsonObject{{"snapshots", snapshots}}).toJson(QJsonDocument::Indented);
    QString error;
    if (writeFileAtomically(path, text, &error))
        return true;
    Logger::get()->error("SnapshotManager: cannot write '{}': {}", path, error);
    return false;
}

// A file that cannot be read or parsed gives false before any slot is changed. No signal is
// emitted for loaded slots, so a view has to be refreshed by the caller.
bool SnapshotManager::loadFromFile(const QString& path)
{
    const std::optional<QByteArray> text = readFile(path);
    if (!text)
        return false;
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(*text, &parsing);
    if (parsing.error != QJsonParseError::NoError) {
        Logger::get()->error("SnapshotManager: parse error: {}", parsing.errorString());
        return false;
    }
    for (const QJsonValue element : document.object()["snapshots"].toArray()) {
        // A missing index reads as -1, which hasSlot() refuses. If two entries carry the same
        // index, the later one wins.
        const int index = element["index"].toInt(-1);
        if (!hasSlot(index))
            continue;
        m_slots[index] = {
            .index = index,
            .name = element["name"].toString(),
            .time = QDateTime::fromString(element["timestamp"].toString(), Qt::ISODate),
            .state = element["state"].toObject(),
            .valid = element["valid"].toBool(false),
        };
    }
    return true;
}

} // namespace sorvane
