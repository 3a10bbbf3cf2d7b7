/*
 * Accepts TCP connections, reads one HTTP request from each, and answers it from the route table.
 * A new connection first takes a slot; its bytes gather in m_connections until RequestReader has a
 * verdict, then fromOwnPage() judges the request and answer() runs the route from the event loop.
 * The reply leaves at once through send(), or after polling in awaitOutcome(). A connection's
 * entry and its slot are given up together, in onSocketDisconnected() or makeRoomFor(). The
 * engines must be set before the default routes exist.
 */
#include "remote/HttpServer.h"

#include "core/Logger.h"
#include "core/PageOrigin.h"
#include "remote/DebugRoutes.h"
#include "remote/JsonBody.h"
#include "remote/OutputRoutes.h"
#include "remote/OverlayRoutes.h"
#include "remote/PageRoutes.h"
#include "remote/RequestReader.h"
#include "remote/StatusRoutes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <vector>

namespace sorvane {

HttpServer::HttpServer(QObject* parent) : QObject(parent), m_listener(new QTcpServer(this))
{
    m_api.inputAdded = [this] { emit inputAdded(); };
    m_api.overlaysChanged = [this] { emit overlaysChanged(); };
    m_api.worker = &m_worker;
    m_api.networkInputs = &m_networkInputs;
    connect(m_listener, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer()
{
    m_listener->close();
}

// The pointers are stored before the routes are registered, because the route functions are handed
// m_api while the table is filled.
void HttpServer::setEngines(SourceRegistry* registry, AudioEngine* audio, OutputManager* outputs,
                            RecordingEngine* recording, SceneCompositor* compositor)
{
    m_api.registry = registry;
    m_api.audio = audio;
    m_api.outputs = outputs;
    m_api.recording = recording;
    m_api.compositor = compositor;
    registerDefaultRoutes();
}

void HttpServer::setDebugCallbacks(decltype(ApiContext::loadMedia) loadMedia, std::function<void()> take,
                                   std::function<bool()> startStream, std::function<void()> stopStream)
{
    m_api.loadMedia = std::move(loadMedia);
    m_api.take = std::move(take);
    m_api.startStream = std::move(startStream);
    m_api.stopStream = std::move(stopStream);
}

bool HttpServer::start(quint16 port)
{
    m_port = port;
    // Read before listening, so that the first request is already judged against the full list of
    // names.
    m_ownNames = pageOrigin::ownHostNames();
    if (!m_listener->listen(QHostAddress::Any, port)) {
        Logger::get()->error("HttpServer: failed to listen on port {}: {}", port, m_listener->errorString());
        return false;
    }
    // Asks the listener and not m_port: with port 0 the system picks the number, and m_port stays
    // 0.
    Logger::get()->info("HttpServer: listening on http://127.0.0.1:{}", m_listener->serverPort());
    return true;
}

bool HttpServer::isListening() const
{
    return m_listener->isListening();
}

quint16 HttpServer::serverPort() const
{
    return m_listener->serverPort();
}

void HttpServer::addRoute(const QString& method, const QString& path, HttpHandler handler)
{
    m_routes.add(method, path, std::move(handler));
}

// An empty body and one that is not JSON both end as null here, so a caller cannot tell them
// apart; JsonBody::parse() itself throws for the second.
Json HttpServer::parseJsonBody(const HttpRequest& request)
{
    try {
        return JsonBody::parse(request.body).value();
    } catch (const BodyValueError&) {
        return nullptr;
    }
}

void HttpServer::registerDefaultRoutes()
{
    for (const auto& routes :
         {statusRoutes(m_api), outputRoutes(m_api), overlayRoutes(m_api), debugRoutes(m_api), pageRoutes(m_api)})
        m_routes.add(routes);
}

void HttpServer::onNewConnection()
{
    // One newConnection signal may stand for several waiting connections, so the loop runs until
    // none is pending.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        ConnectionSlots::Verdict verdict = m_slots.take(peer);
        // Only a server that is full as a whole tries to free a slot. A peer that has used up its
        // own share is refused without costing another connection its place. makeRoomFor() only
        // frees the slot, so it must be taken again.
        if (verdict == ConnectionSlots::Verdict::Full && makeRoomFor(peer))
            verdict = m_slots.take(peer);
        if (verdict != ConnectionSlots::Verdict::Admitted) {
            refuse(socket, verdict);
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, &HttpServer::onSocketReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &HttpServer::onSocketDisconnected);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        // abort() drops the connection at once and emits disconnected, so a connection that ran
        // out of time gives back its slot through onSocketDisconnected() like any other.
        connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
        deadline->start(m_requestDeadline);
        m_connections.insert(socket, {.peer = peer, .deadline = deadline, .order = ++m_connectionsCome});
    }
}

// Frees one slot by closing a connection whose request is not complete; ConnectionSlots picks
// which one. Connections with a whole request are left out, since a route may be working on their
// answer.
bool HttpServer::makeRoomFor(const QHostAddress& newcomer)
{
    std::vector<QTcpSocket*> sockets;
    // Runs parallel to sockets: the index that ConnectionSlots returns for this list names the
    // socket at the same place in the other.
    std::vector<ConnectionSlots::Waiting> waiting;
    for (auto connection = m_connections.cbegin(); connection != m_connections.cend(); ++connection) {
        if (connection->read)
            continue;
        sockets.push_back(connection.key());
        waiting.push_back({.peer = connection->peer, .order = connection->order});
    }
    const std::optional<size_t> chosen = m_slots.makeRoomFor(newcomer, waiting);
    if (!chosen)
        return false;
    QTcpSocket* socket = sockets[*chosen];
    m_slots.release(m_connections.take(socket).peer);
    // Cut off before abort(), which emits disconnected while it runs: onSocketDisconnected()
    // should not handle a socket whose entry and slot are already gone. The deletion that it would
    // have done follows here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    return true;
}

// A refused socket never enters m_connections and holds no slot, so it cleans up after itself
// through its own signals instead of the server's slots.
void HttpServer::refuse(QTcpSocket* socket, ConnectionSlots::Verdict verdict)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Read what the peer sends meanwhile: closing on unread bytes would reset the connection before it sees why.
    connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    const bool peerFull = verdict == ConnectionSlots::Verdict::PeerFull;
    socket->write(HttpResponse::error(503, peerFull ? "Too many connections from this address" : "Too many connections")
                      .toBytes());
    socket->disconnectFromHost();
}

// Runs for each piece of a request that arrives. The pieces are gathered, and the reader is given
// everything received so far, so a request split over many packets is judged only once it is
// whole.
void HttpServer::onSocketReadyRead()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    const auto connection = m_connections.find(socket);
    if (connection == m_connections.end() || connection->read) {
        socket->readAll(); // Whatever follows the one request on a connection is dropped.
        return;
    }
    // The clock starts again at the first byte only: a peer that trickles must not hold its connection for ever.
    if (connection->received.isEmpty())
        connection->deadline->start(m_requestDeadline);
    connection->received += socket->readAll();

    HttpRequest request;
    const RequestReader::Result result = RequestReader::read(connection->received, request);
    if (result == RequestReader::Result::Incomplete)
        return;
    // The deadline is for peers, not for routes: one may wait on the operator.
    connection->deadline->stop();
    // Set before any reply: from here on further bytes are dropped and makeRoomFor() passes this
    // connection over.
    connection->read = true;
    connection->received.clear();
    // abort() and reply() may end the connection and erase its entry, so the iterator must not be
    // used after any of these branches.
    if (result == RequestReader::Result::Refused)
        socket->abort();
    else if (result == RequestReader::Result::Malformed)
        reply(socket, HttpResponse::error(400, "Bad Content-Length"));
    else if (result == RequestReader::Result::Unframed)
        reply(socket, HttpResponse::error(411, "A body must come with its Content-Length"));
    else if (!fromOwnPage(request, connection->peer))
        reply(socket, HttpResponse::error(403, "Only this program's own pages may drive it"));
    else if (request.method == "OPTIONS")
        reply(socket, HttpResponse::ok(nullptr));
    else
        QMetaObject::invokeMethod(
            this, [this, socket = QPointer(socket), request] { answer(socket, request); }, Qt::QueuedConnection);
}

// Checks the host first, because the origin is then compared with that same host. An absent header
// reads as an empty string. This runs before the OPTIONS answer, so a browser's preflight is
// judged like any other request.
bool HttpServer::fromOwnPage(const HttpRequest& request, const QHostAddress& peer)
{
    const QString host = request.headers.value("host");
    const QString origin = request.headers.value("origin");
    if (!pageOrigin::isOwnHostHeader(host, m_ownNames)) {
        m_log.of(peer).warn("HttpServer: {} {} for the host '{}' refused, it is not one of this machine's names",
                            request.method, quoted(request.path), quoted(host));
        return false;
    }
    if (pageOrigin::isOwnPage(origin, host))
        return true;
    m_log.of(peer).warn("HttpServer: {} {} from a page of '{}' refused", request.method, quoted(request.path),
                        quoted(origin));
    return false;
}

// Runs from the event loop, after the read slot has returned. The route is dispatched before the
// socket is looked at, so its action takes place even when the client has already gone; only the
// reply is dropped.
void HttpServer::answer(const QPointer<QTcpSocket>& socket, const HttpRequest& request)
{
    HttpResponse reply = dispatch(request);
    if (!socket)
        return; // The client left while a route ran a dialog.
    if (reply.later)
        return awaitOutcome(socket, request, std::move(reply.later));
    send(*socket, request, reply);
}

// Asks the outcome every 20 ms until it gives a reply: one that is ready after 50 ms is seen at
// the third tick, at 60 ms. No deadline runs meanwhile, since onSocketReadyRead() stopped it, and
// reply() starts it again.
void HttpServer::awaitOutcome(const QPointer<QTcpSocket>& socket, const HttpRequest& request,
                              HttpResponse::Outcome outcome)
{
    constexpr std::chrono::milliseconds kPollInterval{20};
    // A child of the socket: a client that leaves takes it along.
    auto* poll = new QTimer(socket);
    connect(poll, &QTimer::timeout, this, [this, socket, request, outcome = std::move(outcome), poll] {
        const std::optional<HttpResponse> reply = outcome();
        // The timer is a child of the socket, so once the socket is gone neither may be touched.
        if (!reply || !socket)
            return;
        // Deleted later and not at once, because this code runs inside the timer's own signal.
        // Stopping it keeps another tick from sending a second reply.
        poll->deleteLater();
        poll->stop();
        send(*socket, request, *reply);
    });
    poll->start(kPollInterval);
}

// The way out for replies that come from routes. Those that onSocketReadyRead() gives itself, such
// as 403 or the OPTIONS answer, go straight to reply() and emit no requestHandled.
void HttpServer::send(QTcpSocket& socket, const HttpRequest& request, const HttpResponse& response)
{
    reply(&socket, response);
    emit requestHandled(request.method, request.path, response.status);
}

void HttpServer::reply(QTcpSocket* socket, const HttpResponse& response)
{
    // The entry may be missing: a socket that has disconnected stays alive until its deferred
    // deletion, and a route's answer can arrive in between.
    if (const auto connection = m_connections.constFind(socket); connection != m_connections.cend())
        connection->deadline->start(m_writeDeadline);
    socket->write(response.toBytes());
    // Closes only after the buffered bytes have been written. If the client does not take them,
    // the deadline started above aborts the connection.
    socket->disconnectFromHost();
}

void HttpServer::onSocketDisconnected()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    // The peer is read for its slot before the entry is erased. An entry that is already gone
    // means that the slot was given back, so it is not released twice.
    if (const auto connection = m_connections.constFind(socket); connection != m_connections.cend()) {
        m_slots.release(connection->peer);
        m_connections.erase(connection);
    }
    socket->deleteLater();
}

} // namespace sorvane
