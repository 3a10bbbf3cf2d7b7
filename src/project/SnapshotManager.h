#pragma once

#include "engine/Scene.h"
#include "engine/transitions/TransitionType.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace sorvane {

class AudioEngine;
class SceneCompositor;
class SourceRegistry;

/// One saved picture of the mixer.
struct SnapshotSlot {
    int index = -1;
    QString name;
    QDateTime time; ///< Of the last save; null before.
    QJsonObject state;
    bool valid = false; ///< Only a saved slot can be restored.
};

/// The live objects that a snapshot reads and writes. Each may be null, which leaves out what needs it.
struct SnapshotContext {
    SourceRegistry* registry = nullptr;
    const SceneList* scenes = nullptr;
    int* previewIndex = nullptr;
    int* programIndex = nullptr;
    AudioEngine* audio = nullptr;
    SceneCompositor* compositor = nullptr;
    TransitionType transitionType = TransitionType::Fade; ///< Only written down.
    int transitionDurationMs = 500;
    std::function<void()> onRestored;
};

/// Ten slots, each holding which scenes are on preview and program, every layer's place and visibility and every
/// input's volume, pan, mute and solo. They live in memory only. Slot numbers are 0..9; others are refused.
/// GUI thread only.
class SnapshotManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kSlotCount = 10;

    explicit SnapshotManager(QObject* parent = nullptr);

    void setContext(SnapshotContext context) { m_context = std::move(context); }

    bool saveSlot(int slot);

    /// False for a slot that was never saved.
    bool restoreSlot(int slot);

    bool isValid(int slot) const { return this->slot(slot).valid; }
    void setSlotName(int slot, const QString& name);
    QString slotName(int slot) const { return this->slot(slot).name; }

    /// An empty record for a number outside 0..9.
    const SnapshotSlot& slot(int slot) const;

    QJsonObject captureState() const;

    /// Layers are matched by scene id and input, scenes on air by position; what no longer exists is skipped.
    void applyState(const QJsonObject& state);

    /// All ten slots, whole or not at all.
    bool saveToFile(const QString& path) const;

    /// Slots that the file does not mention keep what they hold.
    bool loadFromFile(const QString& path);

signals:
    void snapshotSaved(int slot);
    void snapshotRestored(int slot);

private:
    static bool hasSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    bool hasScene(int index) const;
    QJsonArray audioState() const;
    void applyLayers(const QJsonArray& scenes) const;
    void applyAudio(const QJsonArray& channels) const;

    std::array<SnapshotSlot, kSlotCount> m_slots;
    SnapshotContext m_context;
};

} // namespace sorvane
