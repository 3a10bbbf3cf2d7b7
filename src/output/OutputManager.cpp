#include "output/OutputManager.h"

#include "core/Logger.h"
#include "engine/IRenderBackend.h"
#include "output/streaming/StreamOutput.h"

#include <algorithm>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kRelaunchDelays[] = {2s, 4s, 8s, 15s};

} // namespace

bool OutputManager::NamedOutput::isRunning() const
{
    return output && output->isRunning();
}

OutputManager::OutputManager(IRenderBackend* backend, TimeSource now) : m_backend(backend), m_now(std::move(now)) {}

OutputManager::~OutputManager()
{
    stopAllOutputs();
}

void OutputManager::addOutput(const std::string& name, const StreamConfig& config)
{
    if (!findOutput(name))
        m_outputs.push_back({name, config});
}

void OutputManager::removeOutput(const std::string& name)
{
    stopOutput(name);
    std::erase_if(m_outputs, [name](const NamedOutput& entry) { return entry.name == name; });
}

void OutputManager::startOutput(const std::string& name)
{
    NamedOutput* entry = findOutput(name);
    if (!entry)
        return;
    if (!entry->output)
        entry->output = std::make_unique<StreamOutput>(name, m_now);
    entry->output->start(entry->config);
}

void OutputManager::stopOutput(const std::string& name)
{
    if (NamedOutput* entry = findOutput(name); entry && entry->output)
        entry->output->stop();
}

void OutputManager::stopAllOutputs()
{
    for (const NamedOutput& entry : m_outputs)
        stopOutput(entry.name);
    stopAllStreamChannels();
    stopVirtualCamera();
}

std::vector<std::string> OutputManager::outputStatuses() const
{
    std::vector<std::string> names;
    for (const NamedOutput& entry : m_outputs) {
        if (entry.isRunning())
            names.push_back(entry.name);
    }
    return names;
}

bool OutputManager::hasActiveOutputs() const
{
    return std::ranges::any_of(m_outputs, &NamedOutput::isRunning);
}

void OutputManager::pushVideoFrame(const FramePtr& frame, uint64_t frameNumber)
{
    for (const NamedOutput& entry : m_outputs) {
        if (entry.output)
            entry.output->pushFrame(frame, frameNumber);
    }
}

void OutputManager::pushTexture(const Texture& texture, uint64_t frameNumber)
{
    if (!m_backend || !texture.isValid() || !hasActiveOutputs())
        return;
    const std::shared_ptr<AVFrameBundle> frame = m_texturePool.acquireFrame(texture.width, texture.height);
    if (m_backend->readbackPixels(texture, frame->data.get(), frame->bytesPerRow()))
        pushVideoFrame(frame, frameNumber);
}

bool OutputManager::startStreamChannel(int channel, ProcessStreamConfig config)
{
    stopStreamChannel(channel);
    config.protocol = config.protocolFromUrl();
    auto stream = std::make_unique<FFmpegProcessStream>(channel);
    if (!stream->start(config)) {
        m_startErrors[channel] = stream->status().lastError;
        return false;
    }
    m_startErrors.erase(channel);

    std::map<int, Channel> started;
    started.emplace(channel, Channel{std::move(stream), std::move(config)});
    const std::scoped_lock lock(m_channelsMutex);
    m_channels.merge(started);
    return true;
}

void OutputManager::stopStreamChannel(int channel)
{
    std::unique_lock lock(m_channelsMutex);
    const auto removed = m_channels.extract(channel);
    lock.unlock();
    if (removed)
        removed.mapped().stream->stop();
}

void OutputManager::stopAllStreamChannels()
{
    std::unique_lock lock(m_channelsMutex);
    const std::map<int, Channel> removed = std::exchange(m_channels, {});
    lock.unlock();
    for (const auto& [index, channel] : removed)
        channel.stream->requestStop();
    for (const auto& [index, channel] : removed)
        channel.stream->stop();
}

bool OutputManager::isStreamChannelRunning(int channel) const
{
    const FFmpegProcessStream* stream = streamChannel(channel);
    return stream && stream->isActive();
}

bool OutputManager::anyStreamChannelRunning() const
{
    return std::ranges::any_of(m_channels, [](const auto& entry) { return entry.second.stream->isActive(); });
}

const FFmpegProcessStream* OutputManager::streamChannel(int channel) const
{
    const auto found = m_channels.find(channel);
    return found == m_channels.end() ? nullptr : found->second.stream.get();
}

std::string OutputManager::channelLastError(int channel) const
{
    const auto found = m_startErrors.find(channel);
    return found == m_startErrors.end() ? std::string() : found->second;
}

void OutputManager::pushVideoToChannels(const FramePtr& frame)
{
    for (const auto& [index, channel] : m_channels)
        channel.stream->pushVideoFrame(frame);
}

void OutputManager::pushAudioToChannels(const float* samples, int count)
{
    // Losing a block while the table changes is better than making the sound card wait for the GUI thread.
    const std::unique_lock lock(m_channelsMutex, std::try_to_lock);
    if (!lock)
        return;
    for (const auto& [index, channel] : m_channels)
        channel.stream->pushAudio(samples, count);
}

void OutputManager::watchdogTick()
{
    for (auto& [index, channel] : m_channels) {
        const ProcessStreamState state = channel.stream->state();
        if (state == ProcessStreamState::Live)
            channel.attempts = 0;
        else if (state == ProcessStreamState::Error && m_now() >= channel.nextRetry)
            relaunch(index, channel);
    }
}

bool OutputManager::startVirtualCamera(int width, int height, int fps)
{
    stopVirtualCamera();
    m_virtualCamera = std::make_unique<VirtualCamera>();
    return m_virtualCamera->start(width, height, fps);
}

void OutputManager::stopVirtualCamera()
{
    if (m_virtualCamera)
        m_virtualCamera->stop();
    m_virtualCamera.reset();
}

bool OutputManager::isVirtualCameraRunning() const
{
    return m_virtualCamera && m_virtualCamera->isRunning();
}

void OutputManager::pushVirtualCameraFrame(const FramePtr& frame)
{
    if (isVirtualCameraRunning())
        m_virtualCamera->pushFrame(frame);
}

OutputManager::NamedOutput* OutputManager::findOutput(const std::string& name)
{
    const auto found = std::ranges::find(m_outputs, name, &NamedOutput::name);
    return found == m_outputs.end() ? nullptr : &*found;
}

void OutputManager::relaunch(int index, Channel& channel)
{
    const std::chrono::seconds delay =
        kRelaunchDelays[std::min(size_t(channel.attempts), std::size(kRelaunchDelays) - 1)];
    ++channel.attempts;
    channel.nextRetry = m_now() + delay;
    Logger::get()->warn("OutputManager: stream ch{} down ('{}') — auto-reconnect attempt #{} (next retry in {}s)",
                        index, channel.stream->status().lastError, channel.attempts, delay.count());

    // When the new one does not start, the stopped one stays: it is idle, so it is never tried again.
    channel.stream->stop();
    auto stream = std::make_unique<FFmpegProcessStream>(index);
    if (!stream->start(channel.config))
        return;
    {
        const std::scoped_lock lock(m_channelsMutex);
        channel.stream.swap(stream);
    }
    Logger::get()->info("OutputManager: stream ch{} relaunched", index);
}

} // namespace sorvane
