/*
 * Defines the project file's JSON layout as tables that pair each key with a struct member, and
 * converts between ProjectData and a document. The JSON helpers walk the same table in both
 * directions, so one entry covers writing and reading, and nested groups and lists go through the
 * tables of their own types. projectDocument() adds the version and the time, which have no table
 * entry; readProjectDocument() handles the version itself and drops overlay entries with an
 * impossible channel. The specialisations must stand before the functions that use them, since a
 * template may not be specialised after it has been instantiated.
 */
#include "project/ProjectData.h"

#include "core/Json.h"
#include "core/Logger.h"

#include <QDateTime>

namespace sorvane {

using Data = ProjectData;

// The strings here are the file format. A member can be renamed freely, but a changed key makes
// the value in existing files count as missing, so it falls back to the default. The order of
// entries does not show in the file, because QJsonObject keeps its keys sorted.
template <>
inline constexpr auto json::kFields<Data::OutputFormat> = std::tuple{
    json::Field{"width", &Data::OutputFormat::width},
    json::Field{"height", &Data::OutputFormat::height},
    json::Field{"frameRate", &Data::OutputFormat::frameRate},
    json::Field{"frameRateInterlaced", &Data::OutputFormat::frameRateInterlaced},
    json::Field{"fullscreenEnabled", &Data::OutputFormat::fullscreenEnabled},
    json::Field{"ndiOutputExternal", &Data::OutputFormat::ndiOutputExternal},
    json::Field{"omtOutputExternal", &Data::OutputFormat::omtOutputExternal},
};

// The ten floats of eqGainsDB carry no band label: position alone ties a gain to its band, so
// their order is part of the format.
template <>
inline constexpr auto json::kFields<Data::AudioMaster> = std::tuple{
    json::Field{"volume", &Data::AudioMaster::volume},
    json::Field{"headphonesVolume", &Data::AudioMaster::headphonesVolume},
    json::Field{"gain", &Data::AudioMaster::gain},
    json::Field{"muted", &Data::AudioMaster::muted},
    json::Field{"pad", &Data::AudioMaster::pad},
    json::Field{"compressorEnabled", &Data::AudioMaster::compressorEnabled},
    json::Field{"compressorRatio", &Data::AudioMaster::compressorRatio},
    json::Field{"compressorThreshold", &Data::AudioMaster::compressorThreshold},
    json::Field{"noiseGateEnabled", &Data::AudioMaster::noiseGateEnabled},
    json::Field{"noiseGateThreshold", &Data::AudioMaster::noiseGateThreshold},
    json::Field{"eqEnabled", &Data::AudioMaster::eqEnabled},
    json::Field{"eqGainsDB", &Data::AudioMaster::eqGainsDB},
    json::Field{"agcEnabled", &Data::AudioMaster::agcEnabled},
    json::Field{"audioDelayMs", &Data::AudioMaster::audioDelayMs},
    json::Field{"audioChannel", &Data::AudioMaster::audioChannel},
};

// An entry has no name or id, so its index in productionClocks is what tells one clock from
// another. collectState() writes three default entries.
template <>
inline constexpr auto json::kFields<Data::ClockData> = std::tuple{
    json::Field{"type", &Data::ClockData::type},
    json::Field{"format", &Data::ClockData::format},
    json::Field{"startTimeSec", &Data::ClockData::startTimeSec},
    json::Field{"endTimeSec", &Data::ClockData::endTimeSec},
    json::Field{"timeZoneOffsetMin", &Data::ClockData::timeZoneOffsetMin},
    json::Field{"ampm", &Data::ClockData::ampm},
};

// The defaults differ within the group: in a file without it, both visible flags read as false and
// the three show flags as true.
template <>
inline constexpr auto json::kFields<Data::SafeAreas> = std::tuple{
    json::Field{"visiblePvw", &Data::SafeAreas::visiblePvw},
    json::Field{"visiblePgm", &Data::SafeAreas::visiblePgm},
    json::Field{"showTitleSafe", &Data::SafeAreas::showTitleSafe},
    json::Field{"showActionSafe", &Data::SafeAreas::showActionSafe},
    json::Field{"showCenterCross", &Data::SafeAreas::showCenterCross},
};

// The sourceId is the one from the time of saving. Opening a project translates ids for overlay
// entries but not for layers, so code that starts to apply layers has to map them through the new
// ids too.
template <>
inline constexpr auto json::kFields<Data::LayerData> = std::tuple{
    json::Field{"sourceId", &Data::LayerData::sourceId},
    json::Field{"name", &Data::LayerData::name},
    json::Field{"visible", &Data::LayerData::visible},
    json::Field{"x", &Data::LayerData::x},
    json::Field{"y", &Data::LayerData::y},
    json::Field{"width", &Data::LayerData::width},
    json::Field{"height", &Data::LayerData::height},
    json::Field{"rotation", &Data::LayerData::rotation},
    json::Field{"opacity", &Data::LayerData::opacity},
};

// No key holds a layer's depth; the order of the "layers" array is the drawing order, and sorting
// it would change the picture.
template <>
inline constexpr auto json::kFields<Data::SceneData> = std::tuple{
    json::Field{"id", &Data::SceneData::id},
    json::Field{"name", &Data::SceneData::name},
    json::Field{"layers", &Data::SceneData::layers},
};

// collectState() fills id, name, properties and locked, and the window's describe hook may set
// more; the rest is written with its defaults. On opening, the whole record goes to
// restoreSourceHook. Note that muted and busMaster default to true, so an entry without "muted"
// reads as a muted input.
template <>
inline constexpr auto json::kFields<Data::SourceData> = std::tuple{
    json::Field{"id", &Data::SourceData::id},
    json::Field{"name", &Data::SourceData::name},
    json::Field{"type", &Data::SourceData::type},
    json::Field{"kind", &Data::SourceData::kind},
    json::Field{"creationParams", &Data::SourceData::creationParams},
    json::Field{"properties", &Data::SourceData::properties},
    json::Field{"volumeF", &Data::SourceData::volumeF},
    json::Field{"muted", &Data::SourceData::muted},
    json::Field{"balanceF", &Data::SourceData::balanceF},
    json::Field{"aspectRatio", &Data::SourceData::aspectRatio},
    json::Field{"category", &Data::SourceData::category},
    json::Field{"frameDelayMs", &Data::SourceData::frameDelayMs},
    json::Field{"loop", &Data::SourceData::loop},
    json::Field{"locked", &Data::SourceData::locked},
    json::Field{"solo", &Data::SourceData::solo},
    json::Field{"busMVolumeF", &Data::SourceData::busMVolumeF},
    json::Field{"busAVolumeF", &Data::SourceData::busAVolumeF},
    json::Field{"busBVolumeF", &Data::SourceData::busBVolumeF},
    json::Field{"busCVolumeF", &Data::SourceData::busCVolumeF},
    json::Field{"busDVolumeF", &Data::SourceData::busDVolumeF},
    json::Field{"busEVolumeF", &Data::SourceData::busEVolumeF},
    json::Field{"busFVolumeF", &Data::SourceData::busFVolumeF},
    json::Field{"busGVolumeF", &Data::SourceData::busGVolumeF},
    json::Field{"headphonesVolumeF", &Data::SourceData::headphonesVolumeF},
    json::Field{"busMaster", &Data::SourceData::busMaster},
};

// As with layers, sourceId is the saved id and is not translated on opening. The routingMask entry
// serves writing as it stands, while reading needs the correction in the Codec specialisation
// below.
template <>
inline constexpr auto json::kFields<Data::AudioChannelData> = std::tuple{
    json::Field{"sourceId", &Data::AudioChannelData::sourceId},
    json::Field{"volumeDb", &Data::AudioChannelData::volumeDb},
    json::Field{"pan", &Data::AudioChannelData::pan},
    json::Field{"muted", &Data::AudioChannelData::muted},
    json::Field{"soloed", &Data::AudioChannelData::soloed},
    json::Field{"routingMask", &Data::AudioChannelData::routingMask},
    json::Field{"delaySamples", &Data::AudioChannelData::delaySamples},
};

// Each missing key is filled in on its own: an entry holding just a name reads as rtmp, h264,
// bitrate 6000, 1920 by 1080 at 60 fps, with an empty url.
template <>
inline constexpr auto json::kFields<Data::StreamData> = std::tuple{
    json::Field{"name", &Data::StreamData::name},         json::Field{"url", &Data::StreamData::url},
    json::Field{"protocol", &Data::StreamData::protocol}, json::Field{"bitrate", &Data::StreamData::bitrate},
    json::Field{"codec", &Data::StreamData::codec},       json::Field{"width", &Data::StreamData::width},
    json::Field{"height", &Data::StreamData::height},     json::Field{"fps", &Data::StreamData::fps},
};

// An entry without "channel" gets the default of -1 and is then removed by readProjectDocument(),
// so it cannot land on channel 0 by accident. The key "alpha" holds what the compositor calls
// opacity.
template <>
inline constexpr auto json::kFields<Data::OverlayData> = std::tuple{
    json::Field{"channel", &Data::OverlayData::channel},
    json::Field{"sourceId", &Data::OverlayData::sourceId},
    json::Field{"x", &Data::OverlayData::x},
    json::Field{"y", &Data::OverlayData::y},
    json::Field{"scaleX", &Data::OverlayData::scaleX},
    json::Field{"scaleY", &Data::OverlayData::scaleY},
    json::Field{"rotation", &Data::OverlayData::rotation},
    json::Field{"alpha", &Data::OverlayData::alpha},
};

// Shares the keys "bitrate" and "codec" with the stream entries but takes its defaults from its
// own struct, so a missing bitrate is 8000 here and 6000 there.
template <>
inline constexpr auto json::kFields<Data::RecordingConfig> = std::tuple{
    json::Field{"outputPath", &Data::RecordingConfig::outputPath},
    json::Field{"container", &Data::RecordingConfig::container},
    json::Field{"bitrate", &Data::RecordingConfig::bitrate},
    json::Field{"codec", &Data::RecordingConfig::codec},
    json::Field{"segmented", &Data::RecordingConfig::segmented},
    json::Field{"segmentMin", &Data::RecordingConfig::segmentMin},
    json::Field{"multiTrack", &Data::RecordingConfig::multiTrack},
};

// The version is left out: a file without one is older than any default record.
template <>
inline constexpr auto json::kFields<Data> = std::tuple{
    json::Field{"sources", &Data::sources},
    json::Field{"outputFormat", &Data::outputFormat},
    json::Field{"audioMaster", &Data::audioMaster},
    json::Field{"productionClocks", &Data::productionClocks},
    json::Field{"safeAreas", &Data::safeAreas},
    json::Field{"scenes", &Data::scenes},
    json::Field{"audioChannels", &Data::audioChannels},
    json::Field{"streams", &Data::streams},
    json::Field{"recordingConfig", &Data::recordingConfig},
    json::Field{"overlays", &Data::overlays},
    json::Field{"triggerRules", &Data::triggerRules},
    json::Field{"hotkeyBindings", &Data::hotkeyBindings},
    json::Field{"midiMappings", &Data::midiMappings},
    json::Field{"uiState", &Data::uiState},
};

// Older files hold routing masks wider than a byte; their low byte is what counts.
template <>
struct json::Codec<Data::AudioChannelData> {
    // Specialising the codec replaces both directions, so writing has to be given too, though it
    // just follows the table. The member is a byte, so what is written lies between 0 and 255.
    static QJsonValue write(const Data::AudioChannelData& channel) { return toObject(channel); }
    static void read(const QJsonValue& json, Data::AudioChannelData& channel)
    {
        const QJsonObject object = json.toObject();
        readFields(object, channel, kFields<Data::AudioChannelData>);
        // Reads the mask a second time as a 32-bit number and keeps the low byte, overriding what
        // the table pass made of it: 257 becomes 1 and 511 becomes 255. This has to come after
        // readFields(), which would otherwise overwrite it and which also leaves the fallback for
        // a missing key in the channel.
        channel.routingMask = uint8_t(valueOr<int32_t>(object["routingMask"], channel.routingMask));
    }
};

// Two documents made from equal data can still differ in "savedAt", so compare records and not
// file text. The time is local, without an offset, and has no table entry, so reading ignores it.
QJsonDocument projectDocument(const ProjectData& data)
{
    QJsonObject object = json::toObject(data);
    object.insert("formatVersion", data.formatVersion);
    object.insert("savedAt", QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss"));
    return QJsonDocument(object);
}

bool readProjectDocument(const QJsonDocument& document, ProjectData& data)
{
    // Tested before anything is assigned, which is what leaves the caller's record untouched when
    // the document is empty or holds an array.
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    // A default record already carries version 2, so reading this through the table would make a
    // file without the key look current; the explicit fallback gives 1.
    data.formatVersion = json::valueOr<int32_t>(object["formatVersion"], ProjectData::kUnversioned);
    if (data.formatVersion > ProjectData::kUnversioned) {
        Logger::get()->warn("Project: format version {} is newer than supported ({}); loading best-effort",
                            data.formatVersion, ProjectData::kUnversioned);
    }
    json::readFields(object, data, json::kFields<Data>);
    // Keeps channels 0 to 7, so -1 and 8 both go. Project::restoreOverlays() relies on this and
    // passes the number straight to the compositor; the limit therefore has to stay in step with
    // SceneCompositor::kOverlayChannelCount.
    std::erase_if(data.overlays, [](const Data::OverlayData& overlay) {
        return overlay.channel < 0 || overlay.channel >= ProjectData::kOverlayChannels;
    });
    return true;
}

} // namespace sorvane
