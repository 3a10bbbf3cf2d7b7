/*
 * Runs the stream outputs from the GUI thread: it starts and stops channels, hands each program
 * frame to the output manager and shows the state on the panel. Whether a channel runs is asked of
 * the output manager, while m_streaming keeps the answer that was last announced. Starts and stops
 * release the audio tap first, then change the channel, and end in followChannels(), which brings
 * the tap, the panel and the signal into line. onFrameReady() compares both answers at each frame
 * and so notices channels that came up or went down without a request.
 */
#include "app/outputs/StreamingController.h"

#include "core/Logger.h"
#include "output/OutputManager.h"
#include "output/panels/OutputPanel.h"
#include "output/panels/StreamingSettingsDialog.h"
#include "output/streaming/FFmpegCommand.h"
#include "studio/Engine.h"
#include "studio/ProgramFeed.h"
#include "studio/RenderLoop.h"
#include "widgets/Prompts.h"

#include <QScopedValueRollback>

#include <utility>

namespace sorvane {
namespace {

constexpr uint64_t kTicksPerStatus = 60;

/// Runs on the audio device's thread.
void streamAudioTap(const float* samples, int sampleCount, void* userData)
{
    if (userData)
        static_cast<OutputManager*>(userData)->pushAudioToChannels(samples, sampleCount);
}

// An uptime of 3725000 ms is 3725 seconds and reads 01:02:05. The hours do not wrap at a day, and
// channel 0 is shown as ch1.
QString statusLine(int channel, const ProcessStreamStatus& status)
{
    // Indexed by the number of the state, so the names must stay in the order of the enum and a
    // new state needs a name here.
    constexpr const char* kStateNames[] = {"Idle", "Connecting", "Live", "Reconnecting", "Error"};
    const int64_t seconds = status.uptimeMs / 1000;
    std::string line = fmt::format("ch{} {} — {:02}:{:02}:{:02}, {} fps, {} kbit/s, {} dropped", channel + 1,
                                   kStateNames[int(status.state)], seconds / 3600, seconds / 60 % 60, seconds % 60,
                                   status.fps, status.bitrateKbps, status.droppedFrames);
    // On a line of its own, where a tooltip does not take it for markup.
    if (!status.lastError.empty())
        line += '\n' + status.lastError;
    return QString::fromStdString(line);
}

} // namespace

StreamingController::StreamingController(Engine& engine, RenderLoop& loop, ProgramFeed& feed, OutputPanel& panel,
                                         QWidget& window)
    : m_engine(engine), m_panel(panel), m_window(window)
{
    connect(&loop, &RenderLoop::composited, this, [this] { outputs().watchdogTick(); });
    connect(&feed, &ProgramFeed::frameReady, this, &StreamingController::onFrameReady);
    loop.every(kTicksPerStatus, this, [this] { showStatus(); });
}

void StreamingController::startStream()
{
    if (!m_engine.isRunning())
        return;
    const auto log = Logger::get();
    // Only the enabled flag is read from this load, so the key store stays out of it. The load
    // below passes m_keys, for the configuration that is really started.
    if (!loadStreamChannel(0).enabled) {
        log->warn("Stream: no URL configured, opening settings");
        return showSettings();
    }

    const ProcessStreamConfig config = loadStreamChannel(0, m_keys).toProcessConfig();
    const QString destination = config.mask(config.url);
    log->info("Stream: starting to '{}'", destination);
    // The one that the channel's command line names, whatever the settings asked for.
    const std::vector<std::string> arguments = ffmpegArguments(config, {});
    // The encoder is the argument that follows "-c:v". If the option is missing or comes last, a
    // question mark is logged instead.
    const auto codec = std::ranges::find(arguments, "-c:v");
    log->info("Stream: encoder = {}", codec != arguments.end() && codec + 1 != arguments.end() ? *(codec + 1) : "?");
    if (startChannel(0, config)) {
        log->info("FFmpeg stream (ch0) started to '{}'", destination);
    } else {
        log->error("FFmpeg stream (ch0) failed to start");
        // Has to follow startChannel(), whose call of followChannels() sets the panel without this
        // text.
        m_panel.setStreamState(false, "Error");
    }
}

bool StreamingController::startChannelFromSettings(int channel)
{
    // Evaluated from left to right: the key store is used only once the engine is known to run and
    // the channel to be enabled.
    return m_engine.isRunning() && loadStreamChannel(channel).enabled &&
           startNumberedChannel(channel, loadStreamChannel(channel, m_keys));
}

void StreamingController::stopStream()
{
    if (!m_engine.isRunning())
        return;
    // The question is skipped when no channel runs, but the stop below still happens, because
    // named outputs may be running.
    if (outputs().anyStreamChannelRunning() && !prompt::confirm(&m_window, "Sorvane", "Arrêter le streaming ?"))
        return;
    stopAllStreams();
    Logger::get()->info("All streams stopped");
}

void StreamingController::stopAllStreams()
{
    if (!m_engine.isRunning())
        return;
    // Clearing the tap waits for the audio block in progress, so no block pushes sound into
    // channels that are being stopped. followChannels() sets the tap again only if a channel still
    // runs.
    m_engine.audio().callback().clearOutputTap();
    outputs().stopAllStreamChannels();
    outputs().stopAllOutputs();
    followChannels();
}

void StreamingController::showSettings()
{
    // A remote start without an address asks for the dialog again while it is open.
    if (m_settingsOpen)
        return;
    // exec() runs an event loop of its own, so requests keep arriving while the dialog is open.
    // The flag turns them away and falls back to false on each way out of this method.
    const QScopedValueRollback open(m_settingsOpen, true);
    StreamingSettingsDialog dialog(m_keys, &m_window);
    connectSettings(dialog);
    dialog.exec();
}

OutputManager& StreamingController::outputs() const
{
    // Asked of the engine at each call and not kept. The engine must have an output manager by
    // then, as the result is dereferenced at once.
    return *m_engine.outputs();
}

bool StreamingController::startChannel(int channel, const ProcessStreamConfig& config)
{
    if (!m_engine.isRunning())
        return false;
    // The channel may be running already, so its sound is cut off before it is started anew. If
    // another channel is on air the tap stays.
    releaseAudioTap(channel);
    const bool started = outputs().startStreamChannel(channel, config);
    if (started)
        m_outputFrameCounter = 0;
    // Needed after a failed start too: the tap may have been cleared above, and the panel must
    // show what runs now.
    followChannels();
    return started;
}

bool StreamingController::startNumberedChannel(int channel, const StreamChannelSettings& settings)
{
    // Starting all channels from the dialog passes through here, so those without an address are
    // left out without an error in the log.
    if (!settings.enabled)
        return false;
    ProcessStreamConfig config = settings.toProcessConfig();
    // Overrides the setting for channels started this way, whereas startStream() hands the setting
    // on unchanged.
    config.useHardwareEncoder = false;
    const bool started = startChannel(channel, config);
    if (started)
        Logger::get()->info("FFmpeg stream ch{} started to '{}'", channel + 1, config.mask(config.url));
    else
        Logger::get()->error("FFmpeg stream ch{} failed to start", channel + 1);
    return started;
}

void StreamingController::stopChannel(int channel)
{
    if (!m_engine.isRunning())
        return;
    releaseAudioTap(channel);
    outputs().stopStreamChannel(channel);
    followChannels();
}

void StreamingController::connectSettings(StreamingSettingsDialog& dialog)
{
    // The engine is checked at each step because outputs() may only be used while it runs.
    const auto showLiveChannels = [this, &dialog] {
        for (int channel = 0; channel < kStreamChannelCount && m_engine.isRunning(); ++channel)
            dialog.setChannelLive(channel, outputs().isStreamChannelRunning(channel));
    };
    const auto start = [this, &dialog, showLiveChannels](int channel) {
        startNumberedChannel(channel, dialog.channelConfig(channel));
        // streamingChanged is emitted only when the first channel comes up or the last goes down.
        // A second channel's start would not show without this call.
        showLiveChannels();
    };
    connect(&dialog, &StreamingSettingsDialog::startChannelRequested, this, start);
    connect(&dialog, &StreamingSettingsDialog::startAllRequested, this, [start] {
        for (int channel = 0; channel < kStreamChannelCount; ++channel)
            start(channel);
    });
    connect(&dialog, &StreamingSettingsDialog::stopChannelRequested, this, [this, showLiveChannels](int channel) {
        stopChannel(channel);
        showLiveChannels();
    });
    connect(&dialog, &StreamingSettingsDialog::stopAllRequested, this, &StreamingController::stopAllStreams);
    // The dialog is the receiver, so this connection ends with it and the captured reference is
    // not used afterwards.
    connect(this, &StreamingController::streamingChanged, &dialog, showLiveChannels);
    showLiveChannels();
}

/// Clears the tap before @p channel stops, unless that would silence another channel on air.
void StreamingController::releaseAudioTap(int channel)
{
    for (int other = 0; other < kStreamChannelCount; ++other) {
        // The channel itself is left out because it may still be running here, and would otherwise
        // keep its own tap alive.
        if (other != channel && outputs().isStreamChannelRunning(other))
            return;
    }
    m_engine.audio().callback().clearOutputTap();
}

void StreamingController::followChannels()
{
    // Asks what really runs instead of trusting the request, so a failed start and a channel that
    // survived a stop are both shown correctly.
    const bool streaming = outputs().anyStreamChannelRunning();
    if (streaming)
        m_engine.audio().callback().setOutputTap(&streamAudioTap, &outputs());
    m_panel.setStreamState(streaming);
    // The new value is stored before the signal goes out, so a slot that calls isStreaming() gets
    // the same answer as its argument.
    if (std::exchange(m_streaming, streaming) != streaming)
        emit streamingChanged(streaming);
}

void StreamingController::onFrameReady(const FramePtr& frame)
{
    outputs().pushVideoFrame(frame, m_outputFrameCounter++);
    outputs().pushVideoToChannels(frame);
    // They differ when a channel has changed outside startChannel() and stopChannel(). With no
    // difference, a frame costs only the two pushes and this check.
    if (outputs().anyStreamChannelRunning() == m_streaming)
        return;
    // A channel runs that was not announced yet: it still needs the tap, the panel and the signal.
    if (!m_streaming)
        return followChannels();

    // The last channel has gone down by itself. Named outputs keep running here, unlike in
    // stopAllStreams(). followChannels() sets m_streaming to false, so the next frame does not
    // report the same end again, and the error text comes after it so as not to be overwritten.
    m_engine.audio().callback().clearOutputTap();
    outputs().stopAllStreamChannels();
    followChannels();
    m_panel.setStreamState(false, "Error");
    Logger::get()->error("Streaming has ended: every channel is down");
}

void StreamingController::showStatus()
{
    for (int channel = 0; channel < kStreamChannelCount; ++channel) {
        // Only the lowest running channel is shown. With none running the panel is left alone, so
        // an "Error" set earlier stays readable.
        if (outputs().isStreamChannelRunning(channel))
            return m_panel.setStreamState(true, statusLine(channel, outputs().streamChannel(channel)->status()));
    }
}

} // namespace sorvane
