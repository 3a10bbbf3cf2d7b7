#pragma once

#include "output/streaming/StreamChannelSettings.h"
#include "output/streaming/StreamKeyStore.h"
#include "sources/AVFrameBundle.h"

#include <QObject>

#include <cstdint>

class QWidget;

namespace sorvane {

class Engine;
class OutputManager;
class OutputPanel;
class ProgramFeed;
class RenderLoop;
class StreamingSettingsDialog;

/// Starts and stops the streaming channels, feeds them and the named stream outputs, and shows their state. It alone
/// sets and clears the audio engine's tap. Nothing starts or stops unless the engine runs. GUI thread only.
class StreamingController : public QObject {
    Q_OBJECT

public:
    StreamingController(Engine& engine, RenderLoop& loop, ProgramFeed& feed, OutputPanel& panel, QWidget& window);

    /// Starts the first channel, or opens the settings when it has no address.
    void startStream();

    /// False, silently, for a channel without an address.
    bool startChannelFromSettings(int channel);

    /// Asks the operator first when a channel runs.
    void stopStream();

    /// Stops every channel and named output without asking.
    void stopAllStreams();

    /// Modal.
    void showSettings();

    /// Whether any channel runs.
    bool isStreaming() const { return m_streaming; }

signals:
    void streamingChanged(bool streaming);

private:
    OutputManager& outputs() const;
    bool startChannel(int channel, const ProcessStreamConfig& config);
    bool startNumberedChannel(int channel, const StreamChannelSettings& settings);
    void stopChannel(int channel);
    void connectSettings(StreamingSettingsDialog& dialog);
    void releaseAudioTap(int channel);
    void followChannels();
    void onFrameReady(const FramePtr& frame);
    void showStatus();

    Engine& m_engine;
    OutputPanel& m_panel;
    QWidget& m_window;
    StreamKeyStore m_keys;
    bool m_streaming = false;
    bool m_settingsOpen = false;
    uint64_t m_outputFrameCounter = 0;
};

} // namespace sorvane
