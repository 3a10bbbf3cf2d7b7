#pragma once

#include "audio/plugins/PluginAudioReceiver.h"

#include <QWidget>

namespace sorvane {

class VuMeterDial;

/// The leveling amplifier's panel. Its dial follows the sound; its knobs and switches move, but change nothing else.
/// GUI thread only.
class CA2AEditorWidget : public QWidget, public PluginAudioReceiver {
public:
    static constexpr QSize kSize{820, 230};

    explicit CA2AEditorWidget(QWidget* parent = nullptr);

    void onAudioLevels(float left, float right) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VuMeterDial* m_dial;
};

} // namespace sorvane
