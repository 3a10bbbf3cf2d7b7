#pragma once

#include "ui/properties/InputContext.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace sorvane {

/// The input's volume, pan, mute, solo and delay in the audio engine. It opens on the input's current settings and
/// sends a value only when its control changes. GUI thread only.
class AudioPage : public QWidget {
public:
    explicit AudioPage(const InputContext& context);

    /// The volume slider's level: linear in amplitude, with 0 standing for the quietest level shown.
    static float volumeDb(int position);
    static QString panText(int position);

private:
    QLayout* buildControls();
    void showChannel();

    const InputContext& m_context;
    QSlider* m_volume = nullptr;
    QLabel* m_volumeLabel = nullptr;
    QSlider* m_pan = nullptr;
    QLabel* m_panLabel = nullptr;
    QCheckBox* m_mute = nullptr;
    QCheckBox* m_solo = nullptr;
    QSpinBox* m_delay = nullptr;
};

} // namespace sorvane
