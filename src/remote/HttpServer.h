#pragma once

#include "core/ConnectionSlots.h"
#include "core/PeerLogs.h"
#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"
#include "remote/NetworkInputs.h"
#include "remote/RouteTable.h"
#include "remote/RouteWorker.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace sorvane {

/// The HTTP control port: one request per connection, answered from the route table and then closed.
/// It listens on every interface, without a login; a web page may drive it only when it is one of the program's own,
/// reached under one of this machine's names or addresses. GUI thread only.
///
/// Requests are answered from the event loop rather than inside the socket's read, so a route may run a dialog: a
/// client that leaves meanwhile simply gets no reply.
class HttpServer : public QObject {
    Q_OBJECT

public:
    /// A request must be whole this long after its first byte; a connection that sends nothing is closed as long
    /// after it opened.
    static constexpr std::chrono::milliseconds kDefaultRequestDeadline{10'000};
    /// A reply must have left this long after it was written: a client that does not read it loses its slot.
    static constexpr std::chrono::milliseconds kDefaultWriteDeadline{10'000};

    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    /// Any of them may be null. Call once: this also fills the route table.
    void setEngines(SourceRegistry* registry, AudioEngine* audio, OutputManager* outputs, RecordingEngine* recording,
                    SceneCompositor* compositor);
    void setDebugCallbacks(decltype(ApiContext::loadMedia) loadMedia, std::function<void()> take,
                           std::function<bool()> startStream, std::function<void()> stopStream);
    void setCallPort(quint16 port) { m_api.callPort = port; }

    /// A connection whose request is not complete this long after its first byte is closed, however slowly the bytes
    /// keep coming.
    void setRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }
    void setWriteDeadline(std::chrono::milliseconds deadline) { m_writeDeadline = deadline; }

    /// A connection beyond these is answered 503 and closed. The web remote polls with a few requests at a time and
    /// the guest page loads once: a few browsers on one machine stay far below a peer's share.
    void setConnectionLimits(const ConnectionSlots::Limits& limits) { m_slots.setLimits(limits); }
    int openConnections() const { return int(m_connections.size()); }

    /// Where the routes read the files that a peer names.
    RouteWorker& routeWorker() { return m_worker; }

    /// Port 0 picks a free one, which serverPort() tells. Reads the names that requests may give as their host.
    bool start(quint16 port);
    bool isListening() const;
    quint16 serverPort() const;

    void addRoute(const QString& method, const QString& path, HttpHandler handler);
    HttpResponse dispatch(const HttpRequest& request) const { return m_routes.dispatch(request); }

    /// Null for an empty or unparsable body.
    static Json parseJsonBody(const HttpRequest& request);

signals:
    void requestHandled(const QString& method, const QString& path, int status);

    /// A route has added an input, for an overlay channel: the input list and its indicators should follow.
    void inputAdded();

    /// A route has bound an input that was there already to an overlay channel, or cleared one.
    void overlaysChanged();

private slots:
    void onNewConnection();
    void onSocketReadyRead();
    void onSocketDisconnected();

private:
    struct Connection {
        QHostAddress peer;          ///< Whose slot it holds.
        QTimer* deadline = nullptr; ///< A child of the socket.
        QByteArray received;
        bool read = false;  ///< Its one request is in: what follows is dropped.
        uint64_t order = 0; ///< When it came, among the others.
    };

    void registerDefaultRoutes();
    void refuse(QTcpSocket* socket, ConnectionSlots::Verdict verdict);
    /// Whether @p request names one of our hosts and comes from one of our pages; when not, the log says so.
    bool fromOwnPage(const HttpRequest& request, const QHostAddress& peer);
    /// Lets go of a connection without a whole request, so that @p newcomer gets a slot. False when none may go.
    bool makeRoomFor(const QHostAddress& newcomer);
    void answer(const QPointer<QTcpSocket>& socket, const HttpRequest& request);
    void awaitOutcome(const QPointer<QTcpSocket>& socket, const HttpRequest& request, HttpResponse::Outcome outcome);
    void send(QTcpSocket& socket, const HttpRequest& request, const HttpResponse& response);
    /// Writes the reply and closes the connection once it has left, or at the write deadline.
    void reply(QTcpSocket* socket, const HttpResponse& response);

    QTcpServer* m_listener;
    quint16 m_port = 0;
    QHash<QTcpSocket*, Connection> m_connections; ///< Every connection until it closes, answered or not.
    uint64_t m_connectionsCome = 0;
    ConnectionSlots m_slots;
    QStringList m_ownNames; ///< Besides addresses and "localhost", the hosts that a request may name.
    PeerLogs m_log;
    RouteTable m_routes;
    NetworkInputs m_networkInputs;
    ApiContext m_api;
    std::chrono::milliseconds m_requestDeadline = kDefaultRequestDeadline;
    std::chrono::milliseconds m_writeDeadline = kDefaultWriteDeadline;
    /// Last, so that it is joined first: its jobs hold nothing of the rest.
    RouteWorker m_worker;
};

} // namespace sorvane
