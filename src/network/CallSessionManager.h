#pragma once

#include "core/ConnectionSlots.h"
#include "core/PeerLog.h"
#include "core/PeerLogs.h"
#include "core/RateBudget.h"
#include "network/CallSource.h"

#include <QHash>
#include <QObject>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <optional>
#include <vector>

namespace sorvane {

/// The call server: remote guests connect to it with a WebSocket from the guest page, send their camera as JPEG
/// pictures and their microphone as float samples, and chat with the host. Each guest gets a CallSource of its own.
/// Listens on all IPv4 interfaces, without TLS. GUI thread only.
class CallSessionManager : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 8090;
    static constexpr int kPortsTried = 10;
    static constexpr quint32 kFirstGuestId = 10000;
    /// The largest message a guest may send: far above a camera picture (a 640 × 480 JPEG is tens of kilobytes, a 4K
    /// one a few megabytes) and above twenty seconds of sound in one block, which a throttled page may gather. A
    /// guest that sends more is closed before the message is held.
    static constexpr quint64 kMaxMessageBytes = 8 * 1024 * 1024;
    /// The longest text message, in UTF-16 units: a chat line, even pasted, is a few hundred. A longer one is refused
    /// as soon as its frames pass it.
    static constexpr qsizetype kMaxTextLength = 16 * 1024;
    /// The most guests connected at once. A show needs a handful; each is an input, a scene, a card and a strip.
    static constexpr qsizetype kMaxGuests = 16;
    /// The most seats that guests from one address (or one IPv6 /64 network) may hold, so that guests from elsewhere
    /// still get in. This machine's own are bounded by kMaxGuests alone.
    static constexpr int kSeatsPerAddress = 8;
    /// What a guest who finds every seat taken is told as its connection closes.
    static const QString kFullReason;
    /// What a guest is told whose address holds kSeatsPerAddress seats already.
    static const QString kAddressFullReason;
    /// Chat lines and names a guest may send a second, after a first few at once: far more than anyone types. The
    /// rest are dropped unread.
    static constexpr double kTextsPerSecond = 5;
    static constexpr double kTextBurst = 10;
    /// A chat line is written to the log cut to this many characters.
    static constexpr qsizetype kLongestLoggedChat = 200;

    struct GuestSession {
        QWebSocket* socket = nullptr;
        std::shared_ptr<CallSource> source;
        QString guestName;
        qsizetype textReceived = 0; ///< UTF-16 units of the text message whose frames are arriving.
        RateBudget texts{kTextsPerSecond, kTextBurst};
        std::shared_ptr<PeerLog> log; ///< What this guest makes us write.
        QHostAddress peer;            ///< Whose seat it holds.
    };

    /// @p now paces each guest's messages.
    explicit CallSessionManager(QObject* parent = nullptr, TimeSource now = steadyNow);
    ~CallSessionManager() override;

    /// Listens on the first free port of @p startPort to @p startPort + 9. False when all ten are taken. Reads the
    /// names that guests may give as their host.
    bool listen(quint16 startPort);
    quint16 port() const { return m_port; }

    /// The HTTP port that serves the guest page: a connection from any other page is closed before it joins.
    void setPagePort(quint16 port) { m_pagePort = port; }
    bool isListening() const { return m_server->isListening(); }

    /// The guests connected now, in no particular order.
    QList<GuestSession> guests() const { return m_guests.values(); }

    /// Sends one chat line to every guest.
    void sendChat(const QString& from, const QString& message);

    /// Sends the guest a picture of the program to show.
    void sendProgramFrame(QWebSocket* socket, const QByteArray& jpeg);

    /// Closes the guest's connection; the guest is forgotten once it has closed.
    void disconnectGuest(QWebSocket* socket);

    /// Closes every connection and the server, without announcing anything.
    void stop();

signals:
    /// The source is idle and carries the guest's first name.
    void sourceAdded(std::shared_ptr<sorvane::CallSource> source, const QString& guestName);
    /// The guest left; its source has been stopped.
    void sourceRemoved(sorvane::SourceId sourceId);
    void chatMessageReceived(const QString& guestName, const QString& message);
    void guestIdentified(QWebSocket* socket, const QString& name);

private slots:
    void onNewConnection();
    void onBinaryMessageReceived(const QByteArray& data);
    void onTextFrameReceived(const QString& frame, bool isLastFrame);
    void onTextMessageReceived(const QString& text);
    void onClientDisconnected();

private:
    GuestSession* senderSession();
    void welcome(QWebSocket* socket);
    /// Whether @p socket was opened by the guest page (or by a program), under one of our names.
    bool admits(QWebSocket& socket);
    void refuse(QWebSocket* socket, const QString& reason);
    /// Sends @p text to a guest, which is let go when it does not take what it is sent.
    void send(QWebSocket* socket, const QString& text);
    void identify(GuestSession& session, const QString& name);
    void chat(const GuestSession& session, const QString& message);

    TimeSource m_now;
    QWebSocketServer* m_server;
    quint16 m_port = kDefaultPort;
    quint16 m_pagePort = 0;
    QStringList m_ownNames;
    ConnectionSlots m_seats{
        {.total = kMaxGuests, .perPeer = kSeatsPerAddress, .loopbackReserve = 0, .loopbackHasShare = false}};
    PeerLogs m_log; ///< For those turned away, who have no guest's log.
    QHash<QWebSocket*, GuestSession> m_guests;
    quint32 m_nextGuestId = kFirstGuestId;
};

/// A compact JSON text with its keys in order, as every message of the call is written.
QString callMessage(const QJsonObject& message);

/// The samples that follow the audio marker; empty when @p data is not audio. Bytes that make no whole float are
/// left out.
std::optional<std::vector<float>> callAudioSamples(const QByteArray& data);

} // namespace sorvane
