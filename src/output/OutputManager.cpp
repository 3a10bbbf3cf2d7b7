#include "output/OutputManager.h"

#include "core/Logger.h"
#include "engine/IRenderBackend.h"

#include <algorithm>
#include <utility>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kRelaunchDelays[] = {2s, 4s, 8s, 15s};

} // namespace

bool OutputManager::NamedOutput::isRunning() const
{
    return output && output->isRunning();
}

bool OutputManager::NamedOutput::isBusy() const
{
    return output && output->isBusy();
}

OutputManager::OutputManager(IRenderBackend* backend, TimeSource now) : m_backend(backend), m_now(std::move(now)) {}

OutputManager::~OutputManager()
{
    stopAllOutputs();
    waitUntilClosed();
}

void OutputManager::addOutput(const std::string& name, const StreamConfig& config)
{
    if (findOutput(name))
        return;
    // Names that come and go cost nothing once their outputs are done: the oldest idle one makes room.
    while (m_outputs.size() >= size_t(kMostKeptOutputs)) {
        const auto idle = std::ranges::find_if(m_outputs, [](const NamedOutput& entry) { return !entry.isBusy(); });
        if (idle == m_outputs.end()) {
            Logger::get()->warn("OutputManager: stream '{}' not added: {} outputs are busy already", name,
                                kMostKeptOutputs);
            return;
        }
        m_outputs.erase(idle);
    }
    m_outputs.push_back({name, config});
}

void OutputManager::removeOutput(const std::string& name)
{
    const auto entry = std::ranges::find(m_outputs, name, &NamedOutput::name);
    if (entry == m_outputs.end())
        return;
    if (entry->output) {
        entry->output->stop();
        if (entry->output->isBusy())
            m_closingOutputs.push_back(std::move(entry->output));
    }
    m_outputs.erase(entry);
}

bool OutputManager::startOutput(const std::string& name)
{
    NamedOutput* entry = findOutput(name);
    if (!entry)
        return false;
    if (entry->output && entry->output->isBusy())
        return entry->output->state() != StreamOutput::State::Closing;
    dropFinished();
    if (busyOutputs() >= kMostBusyOutputs) {
        Logger::get()->warn("OutputManager: stream '{}' not started: {} outputs are busy already", name,
                            kMostBusyOutputs);
        return false;
    }
    if (!entry->output)
        entry->output = std::make_unique<StreamOutput>(name, m_now);
    return entry->output->start(entry->config);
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

int OutputManager::busyOutputs() const
{
    const auto busy = [](const auto& output) { return output && output->isBusy(); };
    return int(std::ranges::count_if(m_outputs, [&](const NamedOutput& entry) { return busy(entry.output); }) +
               std::ranges::count_if(m_closingOutputs, busy));
}

StreamOutput::State OutputManager::outputState(const std::string& name) const
{
    const NamedOutput* entry = findOutput(name);
    return entry && entry->output ? entry->output->state() : StreamOutput::State::Idle;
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
    auto removed = m_channels.extract(channel);
    lock.unlock();
    if (removed)
        retire(std::move(removed.mapped().stream));
}

void OutputManager::stopAllStreamChannels()
{
    std::unique_lock lock(m_channelsMutex);
    std::map<int, Channel> removed = std::exchange(m_channels, {});
    lock.unlock();
    for (auto& [index, channel] : removed)
        retire(std::move(channel.stream));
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
    dropFinished();
    for (auto& [index, channel] : m_channels) {
        const ProcessStreamState state = channel.stream->state();
        if (state == ProcessStreamState::Live)
            channel.attempts = 0;
        else if (state == ProcessStreamState::Error && m_now() >= channel.nextRetry)
            relaunch(index, channel);
    }
}

void OutputManager::waitUntilClosed()
{
    for (const NamedOutput& entry : m_outputs) {
        if (entry.output)
            entry.output->waitUntilClosed();
    }
    m_closingOutputs.clear();
    m_closingChannels.clear();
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

const OutputManager::NamedOutput* OutputManager::findOutput(const std::string& name) const
{
    const auto found = std::ranges::find(m_outputs, name, &NamedOutput::name);
    return found == m_outputs.end() ? nullptr : &*found;
}

OutputManager::NamedOutput* OutputManager::findOutput(const std::string& name)
{
    return const_cast<NamedOutput*>(std::as_const(*this).findOutput(name));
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
    retire(std::move(stream));
    Logger::get()->info("OutputManager: stream ch{} relaunched", index);
}

/// Lets @p stream finish on its own thread, out of the audio callback's way.
void OutputManager::retire(std::unique_ptr<FFmpegProcessStream> stream)
{
    stream->stop();
    m_closingChannels.push_back(std::move(stream));
}

void OutputManager::dropFinished()
{
    std::erase_if(m_closingOutputs, [](const auto& output) { return !output->isBusy(); });
    std::erase_if(m_closingChannels, [](const auto& stream) { return stream->isFinished(); });
}

} // namespace sorvane
