/*
 * Turns one remote guest's JPEG pictures and sound into frames and samples that a consumer pulls.
 * onJpegFrame() passes admitted pictures to the decoder's queue, decode() publishes each result as
 * the pending frame, and acquireFrame() makes it the current one. pushAudio() gathers samples that
 * pullAudio() takes away in one go. Pictures and sound have separate locks, so neither path waits
 * for the other. Pictures are taken only between start() and stop(), while sound is buffered in
 * either state.
 */
#include "network/CallSource.h"

#include "core/Logger.h"
#include "core/Painting.h"
#include "core/Time.h"
#include "sources/FrameImage.h"

#include <QBuffer>
#include <QImageReader>

namespace sorvane {
namespace {

/// Reads the size from the header first, so that a picture claiming to be enormous costs nothing.
QImage decodeJpeg(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    const QSize size = reader.size();
    if (!size.isValid() || !fitsPixelBudget(size.width(), size.height()))
        return {};
    return reader.read();
}

} // namespace

CallSource::CallSource(SourceId id, std::string name, QObject* parent, TimeSource now)
    : QObject(parent), ISource(id, std::move(name)), m_now(std::move(now))
{
}

CallSource::~CallSource()
{
    stop();
    m_decoder.abort();
}

bool CallSource::start()
{
    m_state = SourceState::Active;
    Logger::get()->info("CallSource '{}' (id={}) started", name(), id());
    return true;
}

void CallSource::stop()
{
    if (m_state == SourceState::Idle)
        return;
    // The state changes before the lock is taken. decode() checks it under that lock, so it has
    // either stored its frame in time to be cleared here, or sees Idle and stores none.
    m_state = SourceState::Idle;
    {
        const std::lock_guard lock(m_frameLock);
        m_pendingFrame.reset();
        m_currentFrame.reset();
    }
    Logger::get()->info("CallSource '{}' (id={}) stopped", name(), id());
}

FramePtr CallSource::acquireFrame()
{
    const std::lock_guard lock(m_frameLock);
    // Without a newer picture the same frame is returned again; it is null until a first picture
    // has been decoded.
    if (m_pendingFrame)
        m_currentFrame = std::exchange(m_pendingFrame, nullptr);
    return m_currentFrame;
}

SourceInfo CallSource::info() const
{
    return {.id = id(), .name = name(), .width = m_width, .height = m_height, .fps = 30.0};
}

QJsonObject CallSource::propertySchema() const
{
    return {{"guestName", m_guestName}};
}

void CallSource::setProperty(const QString& name, const QJsonValue& value)
{
    if (name == "guestName")
        m_guestName = value.toString();
}

std::vector<float> CallSource::pullAudio(int* channels, int* sampleRate)
{
    const std::lock_guard lock(m_audioLock);
    if (channels)
        *channels = m_channels;
    if (sampleRate)
        *sampleRate = m_sampleRate;
    return std::exchange(m_audio, {});
}

void CallSource::onJpegFrame(const QByteArray& data)
{
    // The budget is asked last, so pictures that are empty or come while the source is idle spend
    // none of it.
    if (m_state != SourceState::Active || data.isEmpty() || !m_pictures.take(m_now()))
        return;
    if (!std::exchange(m_decoding, true))
        m_decoder.start([this](const QByteArray& picture) { return decode(picture); });
    // The decoder gets bytes of its own: the socket lets go of its buffer inside the WebSocket library, whose count of
    // the buffer's holders the race checker cannot see.
    m_decoder.push(QByteArray(data.constData(), data.size()));
}

bool CallSource::decode(const QByteArray& data)
{
    const QImage image = decodeJpeg(data);
    if (image.isNull()) {
        m_log.warn("CallSource '{}': failed to decode JPEG frame ({} bytes)", name(), data.size());
        return true;
    }

    // Pictures arrive top row first; frames are read bottom row first.
    const std::shared_ptr<AVFrameBundle> frame = frameFromImage(image, &m_pool);
    frame->ptsUs = toMicroseconds(steadyNow());
    {
        // A source stopped meanwhile shows nothing more.
        const std::lock_guard lock(m_frameLock);
        if (m_state != SourceState::Active)
            return true;
        frame->sequence = m_frameCount + 1;
        m_pendingFrame = frame;
        m_width = image.width();
        m_height = image.height();
        ++m_frameCount;
    }
    // Sent after the lock is released, so that a directly connected slot can call acquireFrame()
    // without locking the mutex twice.
    emit frameAvailable();
    return true;
}

void CallSource::pushAudio(const std::vector<float>& samples, int channels, int sampleRate)
{
    if (samples.empty())
        return;
    const std::lock_guard lock(m_audioLock);
    m_channels = channels;
    m_sampleRate = sampleRate;
    // At 2 channels and 48000 Hz the limit is 96000 floats. With 95000 waiting a chunk still goes
    // in whole, so the buffer may pass the limit by less than one chunk.
    if (m_audio.size() < size_t(channels) * size_t(sampleRate) * kBufferedSeconds)
        m_audio.insert(m_audio.end(), samples.begin(), samples.end());
}

} // namespace sorvane
