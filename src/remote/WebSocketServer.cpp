/*
 * Pushes events as JSON text to WebSocket clients on the loopback address. A client must pass
 * admits() before it joins the list, and leaves it on disconnection. Events go through broadcast()
 * to the whole list or through sendJson() to one client; both end in send(), which also checks how
 * much the client has left unread. A timer adds the audio levels ten times a second while the
 * server runs.
 */
#include "remote/WebSocketServer.h"

#include "audio/AudioEngine.h"
#include "core/Logger.h"
#include "core/PageOrigin.h"
#include "core/SendBacklog.h"
#include "remote/LevelsJson.h"

#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

namespace sorvane {
namespace {

constexpr std::chrono::milliseconds kLevelInterval{100};

/// Clients have nothing to say to this server; what they send is read and dropped, so a client whose message grows
/// past this is closed before it is held.
constexpr quint64 kMaxIncomingBytes = 64 * 1024;

const char* stateName(SourceState state)
{
    // Indexed by the enumerator's value, so the order must follow SourceState: 2 reads "active",
    // and 6 or more reads "unknown".
    constexpr const char* kNames[] = {"idle", "starting", "active", "stalled", "error", "recovering"};
    const auto index = size_t(state);
    return index < std::size(kNames) ? kNames[index] : "unknown";
}

} // namespace

WebSocketServer::WebSocketServer(QObject* parent)
    : QObject(parent), m_listener(new QWebSocketServer("Sorvane WebSocket", QWebSocketServer::NonSecureMode, this))
{
    m_levelTimer.setInterval(kLevelInterval);
    connect(m_listener, &QWebSocketServer::newConnection, this, &WebSocketServer::onNewConnection);
    connect(&m_levelTimer, &QTimer::timeout, this, &WebSocketServer::onAudioLevelTick);
}

WebSocketServer::~WebSocketServer()
{
    stop();
}

bool WebSocketServer::start(quint16 port)
{
    m_port = port;
    // Read anew at each start; admits() compares the host that a client asked for with these
    // names.
    m_ownNames = pageOrigin::ownHostNames();
    if (!m_listener->listen(QHostAddress::LocalHost, port)) {
        Logger::get()->error("WebSocketServer: failed to listen on port {}: {}", port, m_listener->errorString());
        return false;
    }
    // Started only once listening has succeeded, so a failed start leaves no timer running.
    m_levelTimer.start();
    Logger::get()->info("WebSocketServer: listening on ws://127.0.0.1:{}", m_listener->serverPort());
    return true;
}

bool WebSocketServer::isListening() const
{
    return m_listener->isListening();
}

quint16 WebSocketServer::serverPort() const
{
    return m_listener->serverPort();
}

void WebSocketServer::stop()
{
    m_levelTimer.stop();
    // Closing signals the disconnection at once, which edits the list.
    const QList<QWebSocket*> clients = std::exchange(m_clients, {});
    for (QWebSocket* client : clients) {
        // With the signals cut, onClientDisconnected() does not run: clientDisconnected is not
        // emitted for these clients, and their deletion has to be arranged here.
        client->disconnect(this);
        client->close(QWebSocketProtocol::CloseCodeNormal);
        client->deleteLater();
    }
    m_listener->close();
}

void WebSocketServer::broadcast(const Json& event)
{
    if (m_clients.isEmpty())
        return;
    // Turned into text once for all clients, and not at all when there are none.
    const QString text = QString::fromUtf8(toJsonText(event));
    const QList<QWebSocket*> clients = m_clients; // One let go leaves the list.
    for (QWebSocket* client : clients)
        send(client, text);
}

void WebSocketServer::sendJson(QWebSocket* client, const Json& event)
{
    send(client, QString::fromUtf8(toJsonText(event)));
}

void WebSocketServer::send(QWebSocket* client, const QString& text)
{
    client->sendTextMessage(text);
    // Checked after each message, as this is where a slow client's backlog grows. The check can
    // end the connection through the callback set in onNewConnection(), so the client may have
    // left the list on return.
    if (SendBacklog* backlog = SendBacklog::of(client))
        backlog->check();
}

void WebSocketServer::broadcastSourceState(SourceId id, SourceState state)
{
    broadcast({{"event", "sourceState"}, {"sourceId", id}, {"state", stateName(state)}});
}

void WebSocketServer::broadcastSceneChanged(uint32_t programSceneId, uint32_t previewSceneId)
{
    broadcast({{"event", "sceneChanged"}, {"previewSceneId", previewSceneId}, {"programSceneId", programSceneId}});
}

void WebSocketServer::broadcastStreamStatus(const std::string& name, bool active)
{
    broadcast({{"active", active}, {"event", "streamStatus"}, {"name", name}});
}

void WebSocketServer::broadcastRecordingStatus(bool recording, int64_t durationUs)
{
    broadcast({{"durationUs", durationUs}, {"event", "recordingStatus"}, {"recording", recording}});
}

void WebSocketServer::broadcastTally(const std::vector<SourceId>& programIds, const std::vector<SourceId>& previewIds)
{
    // Merges both lists without naming a source twice: program 3 and 5 with preview 5 and 7 give
    // 3, 5, 7, where 5 carries both flags. A source in neither list is left out, so clients must
    // take absence as off.
    std::vector<SourceId> listed = programIds;
    for (const SourceId id : previewIds) {
        if (std::ranges::find(listed, id) == listed.end())
            listed.push_back(id);
    }
    Json sources = Json::array();
    for (const SourceId id : listed) {
        sources.push_back({{"id", id},
                           {"preview", std::ranges::find(previewIds, id) != previewIds.end()},
                           {"program", std::ranges::find(programIds, id) != programIds.end()}});
    }
    broadcast({{"event", "tally"}, {"sources", std::move(sources)}});
}

void WebSocketServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QWebSocket* client = m_listener->nextPendingConnection()) {
        if (!admits(*client)) {
            // A refused client does not join the list, and onClientDisconnected() is not connected
            // to it, so it needs its own deletion. This is connected before closing, which may
            // signal at once.
            connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, "Only this program's own pages may connect");
            continue;
        }
        client->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
        // A message can be put together from many small frames, so the limit on frames alone would
        // not bound it.
        client->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
        m_clients.append(client);
        connect(client, &QWebSocket::disconnected, this, &WebSocketServer::onClientDisconnected);
        // Set up before the greeting below, so that the first message is already covered by the
        // check in send().
        SendBacklog::watch(
            *client, *m_listener, client->peerAddress(), client->peerPort(), kMaxIncomingBytes,
            [this, client](qint64 unsent) {
                m_log.of(client->peerAddress())
                    .warn("WebSocketServer: a client that does not read what it is sent was let go ({} bytes unsent)",
                          unsent);
                // Drops what is unsent, where a closing message would have to queue behind it.
                client->abort();
            });
        Logger::get()->info("WebSocketServer: client connected (total={})", m_clients.size());
        sendJson(client, {{"event", "connected"}, {"version", "1.0"}});
        emit clientConnected(int(m_clients.size()));
    }
}

bool WebSocketServer::admits(QWebSocket& client)
{
    // Gives an international name in its ASCII form, for both the comparison and the log.
    const QString host = client.requestUrl().host(QUrl::EncodeUnicode);
    // The host is settled first because the page is then judged against it. A foreign name that
    // resolves to this machine could otherwise come with a page of that same name, and the two
    // would agree.
    if (!pageOrigin::isOwnHost(host, m_ownNames)) {
        m_log.of(client.peerAddress())
            .warn("WebSocketServer: a client for the host '{}' refused, it is not one of this machine's names",
                  quoted(host));
        return false;
    }
    if (pageOrigin::isOwnPage(client.origin(), host, m_pagePort))
        return true;
    m_log.of(client.peerAddress()).warn("WebSocketServer: a page of '{}' refused", quoted(client.origin()));
    return false;
}

void WebSocketServer::onClientDisconnected()
{
    auto* client = qobject_cast<QWebSocket*>(sender());
    if (!client)
        return;
    // Removed before the signal below, so the count it carries no longer includes this client.
    m_clients.removeAll(client);
    client->deleteLater();
    Logger::get()->info("WebSocketServer: client disconnected (total={})", m_clients.size());
    emit clientDisconnected(int(m_clients.size()));
}

void WebSocketServer::onAudioLevelTick()
{
    // Without listeners or an engine the levels are not even gathered.
    if (m_clients.isEmpty() || !audioEngine)
        return;
    Json event = levelsToJson(audioEngine->levels());
    event["event"] = "audioLevels";
    broadcast(event);
}

} // namespace sorvane
