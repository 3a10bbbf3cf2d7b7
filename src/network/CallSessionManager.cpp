/*
 * Runs the WebSocket server of the call and turns each guest into a CallSource, announced with
 * sourceAdded(). A new connection must pass admits() and then get a seat from m_seats; welcome()
 * enters it in m_guests under its socket and connects its signals. From then on binary messages
 * bring sound or pictures to the source, and text messages bring chat and the guest's name. The
 * seat and the m_guests entry are given up together, in onClientDisconnected() or stop(). The
 * message handlers find their guest through sender(), so they work only when called by a socket's
 * signal.
 */
#include "network/CallSessionManager.h"

#include "core/Logger.h"
#include "core/MaskedFrames.h"
#include "core/OutsideText.h"
#include "core/PageOrigin.h"
#include "core/SendBacklog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace sorvane {
namespace {

// The length is given because the closing zero is part of the marker, and a length worked out from
// the text would stop before it.
constexpr QByteArrayView kAudioMarker("AUD\0", 4);
constexpr QByteArrayView kProgramMarker("PGM\0", 4);
constexpr auto kNormalClosure = QWebSocketProtocol::CloseCodeNormal;

} // namespace

// Travels as the reason of a close frame, which has room for 123 bytes, so the text has to stay
// short.
const QString CallSessionManager::kFullReason =
    QString("The call is full (%1 guests). Trying again...").arg(CallSessionManager::kMaxGuests);
const QString CallSessionManager::kAddressFullReason =
    QString("Your network already has %1 guests in the call. Trying again...")
        .arg(CallSessionManager::kSeatsPerAddress);

QString callMessage(const QJsonObject& message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// Nothing is returned for data that is not sound, which includes a bare marker. An empty list
// means sound without one whole sample. Of 15 bytes, 4 are the marker and the other 11 give two
// samples, with the last 3 ignored.
std::optional<std::vector<float>> callAudioSamples(const QByteArray& data)
{
    if (data.size() <= kAudioMarker.size() || !data.startsWith(kAudioMarker))
        return std::nullopt;
    const qsizetype count = (data.size() - kAudioMarker.size()) / qsizetype(sizeof(float));
    std::vector<float> samples(static_cast<size_t>(count));
    const char* in = data.constData() + kAudioMarker.size();
    // Read byte-wise from the little-endian wire format, so neither the machine's byte order nor
    // the alignment of the data matters.
    for (qsizetype i = 0; i < count; ++i)
        samples[size_t(i)] = qFromLittleEndian<float>(in + i * qsizetype(sizeof(float)));
    return samples;
}

// The clock given here drives the limit on texts and is passed on to each guest's source and log.
CallSessionManager::CallSessionManager(QObject* parent, TimeSource now)
    : QObject(parent),
      m_now(std::move(now)),
      m_server(new QWebSocketServer("Sorvane Call", QWebSocketServer::NonSecureMode, this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &CallSessionManager::onNewConnection);
}

CallSessionManager::~CallSessionManager()
{
    stop();
}

bool CallSessionManager::listen(quint16 startPort)
{
    const auto log = Logger::get();
    // Read before the first guest can connect, since admits() compares against this list. It is
    // not refreshed until listen() is called again.
    m_ownNames = pageOrigin::ownHostNames();
    for (int offset = 0; offset < kPortsTried; ++offset) {
        const auto candidate = quint16(startPort + offset);
        if (m_server->listen(QHostAddress::AnyIPv4, candidate)) {
            // May differ from startPort: with 9000 and 9001 taken, the call ends up on 9002 if
            // kPortsTried reaches that far. Whoever hands out the address has to use m_port.
            m_port = m_server->serverPort();
            if (offset == 0)
                log->info("CallSessionManager: listening on ws://0.0.0.0:{}", m_port);
            else
                log->warn("CallSessionManager: port {} was taken — listening on ws://0.0.0.0:{} instead", startPort,
                          m_port);
            return true;
        }
        log->warn("CallSessionManager: port {} unavailable: {}", candidate, m_server->errorString());
    }
    log->error("CallSessionManager: no free port in [{}..{}] — Pellora Call disabled for this session", startPort,
               startPort + kPortsTried - 1);
    return false;
}

void CallSessionManager::sendChat(const QString& from, const QString& message)
{
    const QString text = callMessage({{"from", from}, {"message", message}, {"type", "chat"}});
    // Goes over a copy of the keys, because a send can end in a guest being let go, which may
    // remove its entry during the loop.
    for (QWebSocket* socket : m_guests.keys())
        send(socket, text);
}

void CallSessionManager::send(QWebSocket* socket, const QString& text)
{
    socket->sendTextMessage(text);
    // Checked after each send, as that is when the unsent data grows. A socket that is not watched
    // is simply sent to.
    if (SendBacklog* backlog = SendBacklog::of(socket))
        backlog->check();
}

void CallSessionManager::sendProgramFrame(QWebSocket* socket, const QByteArray& jpeg)
{
    if (!socket || jpeg.isEmpty())
        return;
    socket->sendBinaryMessage(kProgramMarker.toByteArray() + jpeg);
    if (SendBacklog* backlog = SendBacklog::of(socket))
        backlog->check();
}

// Only starts the closing. The seat, the entry and the source are dealt with in
// onClientDisconnected(), once the socket reports its end.
void CallSessionManager::disconnectGuest(QWebSocket* socket)
{
    if (socket)
        socket->close(kNormalClosure, {});
}

void CallSessionManager::stop()
{
    const QList<QWebSocket*> sockets = m_guests.keys();
    // Released before the map is cleared, since the addresses the seats were taken under are kept
    // in the sessions.
    for (const GuestSession& session : std::as_const(m_guests))
        m_seats.release(session.peer);
    m_guests.clear();
    for (QWebSocket* socket : sockets) {
        // Cut off before the close, so onClientDisconnected() does not run for these sockets:
        // their seats are already released, and no sourceRemoved() is emitted for them.
        socket->disconnect(this);
        socket->close(kNormalClosure, {});
        socket->deleteLater();
    }
    m_server->close();
}

void CallSessionManager::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (m_server->hasPendingConnections()) {
        QWebSocket* socket = m_server->nextPendingConnection();
        // Asked before a seat is taken, so a page that may not join never uses one up.
        if (!admits(*socket)) {
            refuse(socket, "Only the guest page of this studio may join");
            continue;
        }
        const ConnectionSlots::Verdict seat = m_seats.take(socket->peerAddress());
        if (seat == ConnectionSlots::Verdict::Admitted) {
            welcome(socket);
        } else if (seat == ConnectionSlots::Verdict::PeerFull) {
            m_log.of(socket->peerAddress())
                .warn("CallSessionManager: a guest was turned away, its address has {} guests already",
                      kSeatsPerAddress);
            refuse(socket, kAddressFullReason);
        } else {
            m_log.of(socket->peerAddress())
                .warn("CallSessionManager: a guest was turned away, the call has {} guests already", kMaxGuests);
            refuse(socket, kFullReason);
        }
    }
}

// The host that was asked for has to be one of this machine's names before the page's origin is
// measured against it. The origin alone would not do, since a foreign name that leads to this
// machine would match itself.
bool CallSessionManager::admits(QWebSocket& socket)
{
    // In the ASCII form, so a name with other letters is compared in one fixed spelling.
    const QString host = socket.requestUrl().host(QUrl::EncodeUnicode);
    if (!pageOrigin::isOwnHost(host, m_ownNames)) {
        m_log.of(socket.peerAddress())
            .warn("CallSessionManager: a page for the host '{}' may not join the call, it is not one of this "
                  "machine's names",
                  quoted(host));
        return false;
    }
    if (pageOrigin::isOwnPage(socket.origin(), host, m_pagePort))
        return true;
    m_log.of(socket.peerAddress())
        .warn("CallSessionManager: a page of '{}' may not join the call", quoted(socket.origin()));
    return false;
}

void CallSessionManager::welcome(QWebSocket* socket)
{
    // Both limits are needed: the first holds for a single frame, the second for a message put
    // together from several.
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    // Serves as guest number, default name and source id alike. Numbers of guests who left are not
    // handed out again.
    const quint32 number = m_nextGuestId++;
    const QString guestName = QString("Guest %1").arg(number);
    auto source = std::make_shared<CallSource>(SourceId(number), ("Call: " + guestName).toStdString(), nullptr, m_now);
    source->setSocket(socket);
    // Entered before any signal is connected, because the handlers look the guest up here. The
    // address is stored since the seat must be released under it after the socket has
    // disconnected.
    m_guests.insert(socket, {.socket = socket,
                             .source = source,
                             .guestName = guestName,
                             .log = std::make_shared<PeerLog>(m_now),
                             .peer = socket->peerAddress()});

    connect(socket, &QWebSocket::binaryMessageReceived, this, &CallSessionManager::onBinaryMessageReceived);
    connect(socket, &QWebSocket::textFrameReceived, this, &CallSessionManager::onTextFrameReceived);
    connect(socket, &QWebSocket::textMessageReceived, this, &CallSessionManager::onTextMessageReceived);
    connect(socket, &QWebSocket::disconnected, this, &CallSessionManager::onClientDisconnected);
    // A guest may lag by kMaxMessageBytes of unsent data. It is then aborted rather than closed,
    // as a close frame would queue up behind data the guest is not reading.
    SendBacklog::watch(
        *socket, *m_server, socket->peerAddress(), socket->peerPort(), kMaxMessageBytes, [this, socket](qint64 unsent) {
            if (const auto found = m_guests.constFind(socket); found != m_guests.cend())
                found->log->warn("CallSessionManager: guest '{}' does not read what it is sent, it is let go ({} bytes "
                                 "unsent)",
                                 outsideName(found->guestName), unsent);
            socket->abort();
        });
    // The WebSocket protocol requires clients to mask their frames. The check needs the underlying
    // transport and is left out when that is not found.
    if (QAbstractSocket* transport = webSocketTransport(*m_server, socket->peerAddress(), socket->peerPort())) {
        new MaskedFrames(*socket, *transport, [this, socket] {
            if (const auto found = m_guests.constFind(socket); found != m_guests.cend())
                found->log->warn("CallSessionManager: guest '{}' sent a frame without a mask, it is let go",
                                 outsideName(found->guestName));
            socket->abort();
        });
    }
    Logger::get()->info("CallSessionManager: new guest connected (id={})", number);

    // Sent before sourceAdded(), so that the welcome comes ahead of anything a listener sends to
    // the new guest.
    send(socket,
         callMessage({{"guestId", qint64(number)}, {"message", "Connected to Sorvane Call"}, {"type", "welcome"}}));
    emit sourceAdded(source, guestName);
}

// A refused socket never enters m_guests and has none of the guest handlers, so it has to delete
// itself. That is connected before the close, which may be what triggers it.
void CallSessionManager::refuse(QWebSocket* socket, const QString& reason)
{
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
}

// The pointer leads into m_guests and must not be kept across an insertion or removal. It is null
// when the sender is not, or no longer, a guest.
CallSessionManager::GuestSession* CallSessionManager::senderSession()
{
    const auto found = m_guests.find(qobject_cast<QWebSocket*>(sender()));
    return found == m_guests.end() ? nullptr : &found.value();
}

void CallSessionManager::onBinaryMessageReceived(const QByteArray& data)
{
    const GuestSession* session = senderSession();
    if (!session || !session->source)
        return;
    // Sound is recognised by its marker; whatever lacks it is taken for a JPEG picture. Sound
    // without a whole sample is dropped here instead of reaching the picture decoder.
    if (const auto samples = callAudioSamples(data)) {
        if (!samples->empty())
            session->source->pushAudio(*samples, 2, 48000);
        return;
    }
    session->source->onJpegFrame(data);
}

void CallSessionManager::onTextFrameReceived(const QString& frame, bool isLastFrame)
{
    GuestSession* session = senderSession();
    if (!session)
        return;
    // Qt gathers a message's frames up to the size of a picture before it hands the message over.
    session->textReceived += frame.size();
    // Counts across the frames of one message: with a limit of 1000, two frames of 600 close the
    // connection at the second, even if more were to follow. The last frame sets the count back
    // for the next message.
    if (session->textReceived > kMaxTextLength)
        session->socket->close(QWebSocketProtocol::CloseCodeTooMuchData, {});
    else if (isLastFrame)
        session->textReceived = 0;
}

void CallSessionManager::onTextMessageReceived(const QString& text)
{
    GuestSession* session = senderSession();
    if (!session)
        return;
    // Checked again on the whole message, because closing takes a moment and the text may still be
    // delivered.
    if (text.size() > kMaxTextLength) {
        session->socket->close(QWebSocketProtocol::CloseCodeTooMuchData, {});
        return;
    }
    // Comes before the parsing, so dropped messages cost little. Chat and identification share the
    // same allowance.
    if (!session->texts.take(m_now())) {
        session->log->warn(
            "CallSessionManager: guest '{}' sends more than {} messages a second, the others are dropped",
            outsideName(session->guestName), kTextsPerSecond);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Anything other than a JSON object is taken as a chat line as it stands, be it "hello" or
    // "[1,2]".
    if (!document.isObject()) {
        chat(*session, text);
        return;
    }

    const QJsonObject message = document.object();
    const QString type = message.value("type").toString();
    if (type == "identify")
        identify(*session, message.value("name").toString().trimmed());
    else if (type == "chat")
        chat(*session, message.value("message").toString());
}

void CallSessionManager::chat(const GuestSession& session, const QString& message)
{
    // The log gets a shortened form, while listeners of the signal receive the message in full.
    session.log->debug("CallSessionManager: chat from '{}': {}", outsideName(session.guestName),
                       outsideName(message, kLongestLoggedChat));
    emit chatMessageReceived(session.guestName, message);
}

void CallSessionManager::identify(GuestSession& session, const QString& name)
{
    // A name of nothing but spaces arrives here empty after trimming, and the guest keeps the name
    // it had.
    if (name.isEmpty())
        return;
    session.guestName = name;
    if (session.source)
        session.source->setProperty("guestName", name);
    session.log->info("CallSessionManager: guest identified as '{}'", outsideName(name));
    // Copied because a listener of the signal below may have the guest removed, after which the
    // session reference is no longer valid.
    QWebSocket* socket = session.socket;
    emit guestIdentified(socket, name);
    send(socket, callMessage({{"name", name}, {"type", "identified"}}));
}

void CallSessionManager::onClientDisconnected()
{
    auto* socket = qobject_cast<QWebSocket*>(sender());
    if (!socket)
        return;
    // A socket that is no longer in the map skips all this and is merely deleted.
    if (const auto found = m_guests.find(socket); found != m_guests.end()) {
        const std::shared_ptr<CallSource> source = found->source;
        // Taken while the entry exists, as the signal below needs it after the erase.
        const SourceId id = source ? source->info().id : kNoSource;
        found->log->flush();
        const QString name = outsideName(found->guestName);
        if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            Logger::get()->warn("CallSessionManager: guest '{}' sent a message too large for a picture, a block of "
                                "sound or a chat line",
                                name);
        Logger::get()->info("CallSessionManager: guest '{}' disconnected", name);
        if (source)
            source->stop();
        m_seats.release(found->peer);
        // Removed before sourceRemoved() is emitted, so listeners find the guest gone and may
        // change the map themselves.
        m_guests.erase(found);
        if (id != kNoSource)
            emit sourceRemoved(id);
    }
    socket->deleteLater();
}

} // namespace sorvane
