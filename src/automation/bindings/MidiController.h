#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sorvane {

enum class MidiAction {
    FirstScene = 0, ///< Up to LastScene: switches to that scene.
    LastScene = 7,
    TriggerTransition,
    Cut,
    ToggleMute,
    StartStream,
    StopStream,
    StartRecording,
    StopRecording,
    ToggleOverlay,
    MasterVolume,
    FirstSourceVolume, ///< Up to LastSourceVolume: the fader of that input.
    LastSourceVolume = 20,
    None,
};

struct MidiMessage {
    int32_t type = 0;
    uint8_t channel = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    /// Names the control that sent the message, whatever its value.
    uint32_t bindingKey() const { return uint32_t(type) << 16 | uint32_t(channel) << 8 | data1; }

    bool operator==(const MidiMessage&) const = default;
};

QString midiActionName(MidiAction action);

/// Those that can be bound, in number order.
std::vector<MidiAction> allMidiActions();

QJsonObject midiMessageToJson(const MidiMessage& message);
MidiMessage midiMessageFromJson(const QJsonObject& object);
QString midiMessageText(const MidiMessage& message);

/// Binds MIDI messages to actions by learning them. It has no device back end, so no message arrives, learning never
/// completes and there are no bindings to store. GUI thread only.
class MidiController : public QObject {
    Q_OBJECT

public:
    explicit MidiController(QObject* parent = nullptr) : QObject(parent) {}

    QStringList availableDevices() const { return {}; }
    bool openDevice(int) { return false; }
    void closeDevice() {}

    /// The next message is to be bound to @p action.
    void startLearn(MidiAction action);
    void cancelLearn() { m_learning = false; }
    bool isLearning() const { return m_learning; }
    MidiAction learnTarget() const { return m_learnTarget; }

    QJsonObject toJson() const { return {}; }
    bool fromJson(const QJsonObject&) { return true; }

signals:
    void midiReceived(const sorvane::MidiMessage& message);
    void buttonActionTriggered(sorvane::MidiAction action);
    void faderActionChanged(sorvane::MidiAction action, float value);
    void learnCompleted(sorvane::MidiAction action, const sorvane::MidiMessage& message);

private:
    std::unordered_map<uint32_t, MidiAction> m_bindings;
    MidiAction m_learnTarget = MidiAction::None;
    bool m_learning = false;
};

} // namespace sorvane
