#pragma once

#include "sources/SourceId.h"

#include <QFrame>
#include <QString>

class QLabel;
class QLayout;
class QPushButton;
class QSlider;

namespace sorvane {

class AudioEngine;
class VuMeterWidget;

/// One card of the mixer: an input's meters, fader, pan and buttons, or the master's. GUI thread only.
class MixerStrip : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Channel, Master };

    static constexpr int kWidth = 110;

    /// A channel with a @p number of 1 or more wears it as a badge.
    MixerStrip(const QString& name, Kind kind, SourceId id, int number, QWidget* parent = nullptr);

    SourceId sourceId() const { return m_id; }

    /// Shows the engine's settings and from then on changes them. Until then the controls are bound to nothing.
    void connectTo(AudioEngine& engine);
    /// The engine it was connected to, if any.
    AudioEngine* engine() const { return m_engine; }

    /// Shows @p name and @p number, and the controls as a new strip of the same channel would. A channel's strip only.
    void showChannel(const QString& name, int number);

    void showLevels(float left, float right);

signals:
    /// With the channel's id as it was when FX was clicked.
    void effectRequested(sorvane::SourceId id);

private:
    struct StripControls {
        VuMeterWidget* leftMeter = nullptr;
        VuMeterWidget* rightMeter = nullptr;
        QSlider* fader = nullptr;
        QSlider* pan = nullptr; ///< Channels only.
        QLabel* dbLabel = nullptr;
        QLabel* name = nullptr;
        QLabel* badge = nullptr; ///< Numbered channels only.
        QPushButton* mute = nullptr;
        QPushButton* solo = nullptr;
        QPushButton* afv = nullptr;
        QLabel* signalDot = nullptr; ///< Master only.
    };

    bool isMaster() const { return m_kind == Kind::Master; }
    QLayout* createHeader(const QString& name, int number);
    QLayout* createMeterRow();
    QLayout* createPanRow();
    QLayout* createButtonRow();
    QWidget* createEffectButton();
    void connectChannel(AudioEngine& engine);
    void showSettings();

    Kind m_kind;
    SourceId m_id;
    AudioEngine* m_engine = nullptr;
    StripControls m_controls;
};

} // namespace sorvane
