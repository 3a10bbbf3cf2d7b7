/*
 * Forwards calls to the named outputs, the channels or the virtual camera, and does the work that
 * spans them. pushTexture() reads a picture back from the renderer into a pooled frame and hands
 * it to the named outputs alone. Shutting down takes two steps, first stopping and then waiting.
 */
#include "output/OutputManager.h"

#include "engine/IRenderBackend.h"

#include <utility>

namespace sorvane {

OutputManager::OutputManager(IRenderBackend* backend, TimeSource now)
    : m_backend(backend), m_named(now), m_channels(std::move(now))
{
}

OutputManager::~OutputManager()
{
    // Everything is told to stop before the first wait, so the outputs can close side by side on
    // their own threads.
    stopAllOutputs();
    waitUntilClosed();
}

void OutputManager::stopAllOutputs()
{
    m_named.stopAll();
    m_channels.stopAll();
    stopVirtualCamera();
}

void OutputManager::pushTexture(const Texture& texture, uint64_t frameNumber)
{
    // A running channel alone does not cause a readback, since hasActiveOutputs() counts named
    // outputs only.
    if (!m_backend || !texture.isValid() || !hasActiveOutputs())
        return;
    const std::shared_ptr<AVFrameBundle> frame = m_texturePool.acquireFrame(texture.width, texture.height);
    if (m_backend->readbackPixels(texture, frame->data.get(), frame->bytesPerRow()))
        pushVideoFrame(frame, frameNumber);
}

void OutputManager::watchdogTick()
{
    m_named.dropFinished();
    m_channels.watchdogTick();
}

void OutputManager::waitUntilClosed()
{
    m_named.waitUntilClosed();
    m_channels.waitUntilClosed();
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

} // namespace sorvane
