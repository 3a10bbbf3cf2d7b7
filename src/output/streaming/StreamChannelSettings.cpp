/*
 * Loads and saves a channel's settings and turns them into the configuration for its ffmpeg
 * process. One table of member pointers drives both the loading and the saving of the texts, which
 * live in QSettings, while the stream key goes through StreamKeyStore. Both places use names of
 * the same pattern, such as streaming/ch1/url.
 */
#include "output/streaming/StreamChannelSettings.h"

#include "output/streaming/StreamKeyStore.h"

#include <QSettings>

namespace sorvane {
namespace {

struct TextSetting {
    const char* name;
    QString StreamChannelSettings::*field;
    const char* fallback;
};

constexpr TextSetting kTextSettings[] = {
    {"destination", &StreamChannelSettings::destination, "Custom RTMP Server"},
    {"url", &StreamChannelSettings::url, ""},
    {"quality", &StreamChannelSettings::quality, "H264 720p 1,5mbps AAC 96kbps"},
    {"application", &StreamChannelSettings::application, "FFMPEG"},
};

struct Resolution {
    const char* token;
    int width;
    int height;
    int videoKbps;
};

constexpr Resolution kDefaultResolution{"720p", 1280, 720, 1500};

/// The last of these that a quality text contains decides. Nothing else in the text counts.
constexpr Resolution kResolutions[] = {
    {"480p", 854, 480, 600},
    kDefaultResolution,
    {"1080p", 1920, 1080, 3000},
    {"4K", 3840, 2160, 8000},
};

QString settingsKey(int channel, const char* name)
{
    return QString("streaming/ch%1/").arg(channel) + name;
}

} // namespace

ProcessStreamConfig StreamChannelSettings::toProcessConfig() const
{
    Resolution resolution = kDefaultResolution;
    for (const Resolution& candidate : kResolutions) {
        if (quality.contains(candidate.token))
            resolution = candidate;
    }
    // A slash is added only between a key and a URL that does not end in one: /live with the key
    // abc becomes /live/abc, and without a key the URL stays as it is.
    const QString separator = streamKey.isEmpty() || url.endsWith('/') ? "" : "/";
    // Members not named here keep their defaults, the protocol among them, so protocolFromUrl()
    // has to tell it from the scheme.
    return {
        .url = (url + separator + streamKey).toStdString(),
        .outputWidth = resolution.width,
        .outputHeight = resolution.height,
        .videoBitrateKbps = resolution.videoKbps,
        .useHardwareEncoder = hwEncoder,
        .streamKey = streamKey.toStdString(),
    };
}

StreamChannelSettings loadStreamChannel(int channel)
{
    const QSettings store("Sorvane", "Sorvane");
    StreamChannelSettings settings;
    // A fallback applies only when the entry is absent; a text stored as empty stays empty.
    for (const auto& [name, field, fallback] : kTextSettings)
        settings.*field = store.value(settingsKey(channel, name), QString(fallback)).toString();
    settings.hwEncoder = store.value(settingsKey(channel, "hwEncoder"), true).toBool();
    // Derived from the URL on each load; saveStreamChannel() does not write it.
    settings.enabled = !settings.url.isEmpty();
    return settings;
}

StreamChannelSettings loadStreamChannel(int channel, StreamKeyStore& keys)
{
    StreamChannelSettings settings = loadStreamChannel(channel);
    settings.streamKey = keys.read(settingsKey(channel, "streamKey"));
    return settings;
}

bool saveStreamChannel(int channel, const StreamChannelSettings& settings, StreamKeyStore& keys)
{
    QSettings store("Sorvane", "Sorvane");
    for (const TextSetting& setting : kTextSettings)
        store.setValue(settingsKey(channel, setting.name), settings.*setting.field);
    store.setValue(settingsKey(channel, "hwEncoder"), settings.hwEncoder);
    // The result speaks for the key alone, after the other settings have been handed to QSettings.
    return keys.write(settingsKey(channel, "streamKey"), settings.streamKey);
}

} // namespace sorvane
