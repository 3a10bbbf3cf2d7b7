#pragma once

#include "core/PeerLog.h"
#include "core/RateBudget.h"
#include "core/Time.h"
#include "core/WorkQueue.h"
#include "sources/FramePool.h"
#include "sources/ISource.h"

#include <QObject>
#include <QPointer>
#include <QWebSocket>

#include <atomic>
#include <mutex>

namespace sorvane {

/// The input of one remote guest: the newest picture that the guest's browser sent, and the guest's sound.
/// The call server feeds it on the GUI thread; acquireFrame() and pullAudio() may be called from any thread.
/// Pictures are decoded on a thread of the source's own, which it joins when it is destroyed.
class CallSource : public QObject, public ISource {
    Q_OBJECT

public:
    /// About one second of sound is kept for whoever pulls it.
    static constexpr int kBufferedSeconds = 1;
    /// A guest's camera runs at this rate; pictures beyond it are dropped before they are decoded.
    static constexpr double kPicturesPerSecond = 30;
    /// How many may come at once, as a browser that was held up for a moment sends them.
    static constexpr double kPictureBurst = 5;

    /// @p now is read on the GUI thread only, as pictures arrive.
    CallSource(SourceId id, std::string name, QObject* parent = nullptr, TimeSource now = steadyNow);
    ~CallSource() override;

    bool start() override;
    void stop() override;
    FramePtr acquireFrame() override;
    uint64_t frameCount() const override { return m_frameCount; }
    SourceState state() const override { return m_state; }
    SourceInfo info() const override;
    QJsonObject propertySchema() const override;
    void setProperty(const QString& name, const QJsonValue& value) override;
    std::vector<float> pullAudio(int* channels, int* sampleRate) override;

    /// Always "Video Call", whatever setCategory() stored.
    QString category() const override { return "Video Call"; }

    QString guestName() const { return m_guestName; }

    /// The guest's connection, for closing it; null for an input that no guest feeds.
    QWebSocket* socket() const { return m_socket; }
    void setSocket(QWebSocket* socket) { m_socket = socket; }

    /// One whole JPEG file, decoded later on the source's thread. Ignored unless the source is active. Of the pictures
    /// that wait, only the newest is decoded.
    void onJpegFrame(const QByteArray& data);

    /// Interleaved samples. A chunk that finds a second of sound already waiting is dropped whole.
    void pushAudio(const std::vector<float>& samples, int channels, int sampleRate);

signals:
    /// Emitted on the decoding thread, so a receiver of the GUI thread has it queued.
    void frameAvailable();
    void chatMessageReceived(const QString& message);

private:
    bool decode(const QByteArray& data);

    TimeSource m_now;
    RateBudget m_pictures{kPicturesPerSecond, kPictureBurst};
    QString m_guestName;
    QPointer<QWebSocket> m_socket;

    mutable std::mutex m_frameLock;
    FramePtr m_pendingFrame;
    FramePtr m_currentFrame;
    FramePool m_pool{3};

    std::mutex m_audioLock;
    std::vector<float> m_audio;
    int m_channels = 2;
    int m_sampleRate = 48000;

    std::atomic<SourceState> m_state{SourceState::Idle};
    std::atomic<uint64_t> m_frameCount{0};
    std::atomic<int> m_width{640};
    std::atomic<int> m_height{480};

    PeerLog m_log;
    bool m_decoding = false;
    WorkQueue<QByteArray> m_decoder{1}; ///< Last: its thread uses the members above.
};

} // namespace sorvane
