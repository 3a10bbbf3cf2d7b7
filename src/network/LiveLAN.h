#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QUdpSocket>

#include <cstdint>
#include <functional>

namespace sorvane {

/// Finds the other machines of the LAN that run the program: announces this one by multicast once a second, listens
/// to the others and forgets those that fall silent. Also holds the sender of a raw picture feed. Announcing,
/// discovering and feeding start and stop on their own. GUI thread, except hosts().
class LiveLAN : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kGroup = "239.255.42.42";
    static constexpr quint16 kAnnouncePort = 8190;
    static constexpr quint16 kFeedPort = 8191;
    static constexpr int kTtl = 4;
    static constexpr int kPeriodMs = 1000;
    static constexpr qint64 kHostTimeoutMs = 4000;
    static constexpr qint64 kLargestAnnouncement = 4096;
    /// A LAN has a few studios; past this, new names are announcements that nobody could read in a list.
    static constexpr qsizetype kMostHosts = 256;
    static constexpr int kChunkBytes = 61440;
    static constexpr int kHeaderBytes = 12;

    /// Wall-clock milliseconds since the epoch; a test may move it by hand.
    using Clock = std::function<qint64()>;

    explicit LiveLAN(QObject* parent = nullptr, Clock now = {});
    ~LiveLAN() override;

    bool startBroadcast(const QString& name, int dataPort);
    void stopBroadcast();
    bool isBroadcasting() const { return m_broadcastTimer.isActive(); }

    void startDiscovery();
    void stopDiscovery();
    bool isDiscovering() const { return m_discovering; }

    /// Name and address of each host heard recently, in the order they were found, kMostHosts at most. Any thread.
    QList<QPair<QString, QHostAddress>> hosts() const;

    /// @p fps is not used.
    bool startFeed(int width, int height, int fps);
    void stopFeed();
    bool isFeeding() const { return m_feeding; }

    /// Cuts one RGBA frame, rows in the caller's order, into datagrams.
    void sendFrame(const uint8_t* pixels, int stride, int width, int height);

signals:
    void hostDiscovered(const QString& name, const QHostAddress& address);
    void hostLost(const QString& name);

private slots:
    void onBroadcastTick();
    void onDiscoveryDataReceived();
    void onHostTimeoutTick();

private:
    struct LanHost {
        QString name;
        QHostAddress address;
        int dataPort = kFeedPort;
        qint64 lastSeen = 0;
    };

    QUdpSocket* bindSender(const char* what);
    void readAnnouncement(const QByteArray& datagram, const QHostAddress& sender);
    /// Forgets every host. Under the host lock.
    void clearHosts();

    Clock m_now;
    QUdpSocket* m_broadcastSocket = nullptr;
    QUdpSocket* m_discoverySocket = nullptr;
    QTimer m_broadcastTimer;
    QTimer m_hostTimer;
    QString m_name;
    int m_dataPort = kFeedPort;
    QList<LanHost> m_hosts;
    QHash<QString, qsizetype> m_hostIndex; // where each name stands in m_hosts
    bool m_refusedHosts = false;           // since the list was last full
    mutable QMutex m_hostLock;
    bool m_discovering = false;
    QUdpSocket* m_feedSocket = nullptr;
    bool m_feeding = false;
    int m_feedWidth = 0;
    int m_feedHeight = 0;
    quint32 m_frameNumber = 0;
};

/// The compact JSON text that announces a machine.
QByteArray lanAnnouncement(const QString& name, int dataPort);

/// The 12-byte header of one chunk of a feed frame, little-endian.
QByteArray lanChunkHeader(quint32 frameNumber, quint16 chunkIndex, quint16 chunkCount, quint32 totalBytes);

} // namespace sorvane
