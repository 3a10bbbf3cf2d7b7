#pragma once

#include "sources/SourceId.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace sorvane {

/// A production as a project file keeps it. Many groups are only carried: they are written with their defaults and
/// read back, but nothing applies them. Plain value, any thread.
struct ProjectData {
    struct OutputFormat {
        int32_t width = 1920;
        int32_t height = 1080;
        double frameRate = 60.0;
        bool frameRateInterlaced = false;
        bool fullscreenEnabled = false;
        bool ndiOutputExternal = false;
        bool omtOutputExternal = false;

        bool operator==(const OutputFormat&) const = default;
    };

    struct AudioMaster {
        float volume = 1.0f;
        float headphonesVolume = 1.0f;
        float gain = 1.0f;
        bool muted = false;
        bool pad = false;
        bool compressorEnabled = false;
        float compressorRatio = 1.0f;
        float compressorThreshold = 0.1259f;
        bool noiseGateEnabled = false;
        float noiseGateThreshold = 0.0f;
        bool eqEnabled = false;
        std::array<float, 10> eqGainsDB{}; ///< Band 0 first.
        bool agcEnabled = false;
        int32_t audioDelayMs = 0;
        int32_t audioChannel = 0;

        bool operator==(const AudioMaster&) const = default;
    };

    struct ClockData {
        int32_t type = 0;
        int32_t format = 0;
        int32_t startTimeSec = 0;
        int32_t endTimeSec = 0;
        int32_t timeZoneOffsetMin = 0;
        bool ampm = false;

        bool operator==(const ClockData&) const = default;
    };

    struct SafeAreas {
        bool visiblePvw = false;
        bool visiblePgm = false;
        bool showTitleSafe = true;
        bool showActionSafe = true;
        bool showCenterCross = true;

        bool operator==(const SafeAreas&) const = default;
    };

    struct LayerData {
        SourceId sourceId = kNoSource;
        QString name;
        bool visible = true;
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
        float rotation = 0.0f; ///< Degrees.
        float opacity = 1.0f;

        bool operator==(const LayerData&) const = default;
    };

    struct SceneData {
        int32_t id = 0;
        QString name;
        std::vector<LayerData> layers; ///< In drawing order.

        bool operator==(const SceneData&) const = default;
    };

    /// One listed input.
    struct SourceData {
        SourceId id = kNoSource; ///< The id it had when saved; a re-created input gets a new one.
        QString kind;            ///< Says what to make again; the window's hooks write and read it.
        QString type;
        QString name;
        QJsonObject properties; ///< The input's property schema, only carried.
        QJsonObject creationParams;
        float volumeF = 1.0f;
        bool muted = true;
        float balanceF = 0.0f;
        int32_t aspectRatio = 100;
        int32_t category = 0;
        int32_t frameDelayMs = 0;
        bool loop = false; ///< A media file's own loop flag travels in creationParams.
        bool locked = false;
        bool solo = false;
        float busMVolumeF = 1.0f;
        float busAVolumeF = 1.0f;
        float busBVolumeF = 1.0f;
        float busCVolumeF = 1.0f;
        float busDVolumeF = 1.0f;
        float busEVolumeF = 1.0f;
        float busFVolumeF = 1.0f;
        float busGVolumeF = 1.0f;
        float headphonesVolumeF = 1.0f;
        bool busMaster = true;

        bool operator==(const SourceData&) const = default;
    };

    struct AudioChannelData {
        SourceId sourceId = kNoSource;
        float volumeDb = 0.0f;
        float pan = 0.0f;
        bool muted = false;
        bool soloed = false;
        uint8_t routingMask = 1; ///< Of a wider number in a file only the low byte counts.
        int32_t delaySamples = 0;

        bool operator==(const AudioChannelData&) const = default;
    };

    struct StreamData {
        QString name;
        QString url;
        QString protocol = "rtmp";
        int32_t bitrate = 6000;
        QString codec = "h264";
        int32_t width = 1920;
        int32_t height = 1080;
        int32_t fps = 60;

        bool operator==(const StreamData&) const = default;
    };

    /// One of the compositor's overlay channels.
    struct OverlayData {
        int32_t channel = -1; ///< 0..7; an entry with any other is not read.
        SourceId sourceId = kNoSource;
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float rotation = 0.0f; ///< Degrees.
        float alpha = 1.0f;

        bool operator==(const OverlayData&) const = default;
    };

    struct RecordingConfig {
        QString outputPath;
        QString container = "mkv";
        int32_t bitrate = 8000;
        QString codec = "h264";
        bool segmented = false;
        int32_t segmentMin = 0;
        bool multiTrack = true;

        bool operator==(const RecordingConfig&) const = default;
    };

    /// What this program writes. A file without a version counts as version 1.
    static constexpr int32_t kWrittenVersion = 2;
    static constexpr int32_t kUnversioned = 1;
    static constexpr int32_t kOverlayChannels = 8;

    int32_t formatVersion = kWrittenVersion;
    OutputFormat outputFormat;
    AudioMaster audioMaster;
    std::vector<ClockData> productionClocks;
    SafeAreas safeAreas;
    std::vector<SceneData> scenes;
    std::vector<SourceData> sources;
    std::vector<AudioChannelData> audioChannels;
    std::vector<StreamData> streams;
    std::vector<OverlayData> overlays;
    RecordingConfig recordingConfig;
    QJsonObject triggerRules;   ///< As the trigger engine writes them.
    QJsonObject hotkeyBindings; ///< As the hotkey table writes them.
    QJsonObject midiMappings;
    QString uiState; ///< The window's dock and tool-bar layout, in base64; empty for none.

    bool operator==(const ProjectData&) const = default;
};

/// The project file's document, stamped with the time of writing.
QJsonDocument projectDocument(const ProjectData& data);

/// False, leaving @p data as it was, unless the document holds an object. Otherwise every missing or mistyped value
/// takes its default, and unknown keys are ignored. @p data should be a default record.
bool readProjectDocument(const QJsonDocument& document, ProjectData& data);

} // namespace sorvane
