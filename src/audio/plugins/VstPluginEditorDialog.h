#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

namespace sorvane {

class AudioEngine;
class PluginAudioReceiver;

/// Where a channel is a source id, this one means the master.
inline constexpr int kMasterChannel = -1;

/// Shows the editor panel of one effect, and feeds it a channel's levels when it has a meter. No plug-in runs behind
/// it, and closing it changes nothing. GUI thread only.
class VstPluginEditorDialog : public QDialog {
    Q_OBJECT

public:
    /// @p engine may be null. Any negative @p channel is the master.
    VstPluginEditorDialog(const QString& pluginId, AudioEngine* engine, int channel, QWidget* parent = nullptr);

private slots:
    void onTickAudio();

private:
    AudioEngine* m_engine;
    int m_channel;
    PluginAudioReceiver* m_receiver = nullptr;
    QTimer m_levelTimer;
};

} // namespace sorvane
