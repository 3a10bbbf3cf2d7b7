#pragma once

#include <QAbstractNativeEventFilter>
#include <QJsonObject>
#include <QObject>

#include <cstdint>
#include <map>

namespace sorvane {

/// What a hotkey does. The numbers are stored in project files; one without a name is kept and does nothing.
enum class HotkeyAction : int32_t {
    FirstScene = 0, ///< Up to LastScene: puts the scene at that position on preview.
    LastScene = 7,
    AutoTransition = 8,
    Cut = 9,
    ToggleMute = 10,
    StartStream = 11,
    StopStream = 12,
    StartRecording = 13,
    StopRecording = 14,
    ShowMultiview = 16,
};

/// A key with its modifiers, in the codes of a native hotkey layer.
struct HotkeyCombo {
    uint32_t vk = 0; ///< 0 when unbound.
    uint32_t modifiers = 0;

    bool operator==(const HotkeyCombo&) const = default;
};

QJsonObject hotkeyComboToJson(const HotkeyCombo& combo);
HotkeyCombo hotkeyComboFromJson(const QJsonObject& object);
QString hotkeyComboText(const HotkeyCombo& combo);

/// The table of system-wide hotkeys, which travels with the project. Linux has no native layer behind it, so the
/// bindings are kept but never fire. GUI thread only.
class HotkeyManager : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit HotkeyManager(QObject* parent = nullptr) : QObject(parent) {}

    void registerGlobalHotkeys() {}
    bool nativeEventFilter(const QByteArray&, void*, qintptr*) override { return false; }

    void setBinding(HotkeyAction action, HotkeyCombo combo) { m_bindings[action] = combo; }
    HotkeyCombo binding(HotkeyAction action) const;
    void removeBinding(HotkeyAction action) { m_bindings.erase(action); }

    QJsonObject toJson() const;

    /// Replaces every binding. Always true.
    bool fromJson(const QJsonObject& object);

signals:
    void hotkeyTriggered(sorvane::HotkeyAction action);

private:
    std::map<HotkeyAction, HotkeyCombo> m_bindings;
};

} // namespace sorvane
