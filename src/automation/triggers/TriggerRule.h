#pragma once

#include "sources/SourceId.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

namespace sorvane {

/// The numbers of both kinds are stored in project files.
enum class TriggerEventType {
    SourceStateChanged = 0,
    TimerExpired,
    HotkeyPressed,
    StreamStarted,
    StreamStopped,
    RecordStarted,
    RecordStopped,
    SceneChanged,
    CountdownZero,
    None,
};

enum class TriggerActionType {
    SwitchScene = 0,
    StartRecording,
    StopRecording,
    StartStream,
    StopStream,
    ShowOverlay,
    HideOverlay,
    PlayMedia,
    SendHttpRequest,
    None,
};

/// The parameters of every kind of action; each kind reads only its own.
struct ActionParams {
    uint32_t sceneId = 0;
    std::string streamName;
    std::string recordPath;
    std::string overlayName;
    std::string mediaPath;
    std::string httpUrl;
    std::string httpMethod = "GET";
    std::string httpBody;

    QJsonObject toJson() const;
    static ActionParams fromJson(const QJsonObject& object);

    bool operator==(const ActionParams&) const = default;
};

/// When an event of this kind arrives and the condition holds, that action is due.
struct TriggerRule {
    QString name;
    TriggerEventType eventType = TriggerEventType::None;
    QString condition; ///< "name == value". Anything else always holds.
    TriggerActionType actionType = TriggerActionType::None;
    ActionParams actionParams;
    bool enabled = true;

    QJsonObject toJson() const;
    static TriggerRule fromJson(const QJsonObject& object);

    bool operator==(const TriggerRule&) const = default;
};

struct TriggerEvent {
    TriggerEventType type = TriggerEventType::None;
    SourceId sourceId = kNoSource;
    std::string sourceState;
    uint32_t sceneId = 0;
    int32_t hotkeyAction = 0;
    std::string tag;
};

} // namespace sorvane

Q_DECLARE_METATYPE(sorvane::TriggerActionType)
