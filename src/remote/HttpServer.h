#pragma once

#include "remote/ApiContext.h"
#include "remote/HttpMessage.h"
#include "remote/RouteTable.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace sorvane {

/// The HTTP control port: one request per connection, answered from the route table and then closed.
/// It listens on every interface, without a login. GUI thread only.
///
/// Requests are answered from the event loop rather than inside the socket's read, so a route may run a dialog: a
/// client that leaves meanwhile simply gets no reply.
class HttpServer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{10'000};

    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    /// Any of them may be null. Call once: this also fills the route table.
    void setEngines(SourceRegistry* registry, AudioEngine* audio, OutputManager* outputs, RecordingEngine* recording,
                    SceneCompositor* compositor);
    void setDebugCallbacks(std::function<bool(const QString&)> loadMedia, std::function<void()> take,
                           std::function<bool()> startStream, std::function<void()> stopStream);
    void setCallPort(quint16 port) { m_api.callPort = port; }

    /// A connection that sends nothing for this long before its request is complete is closed.
    void setIdleLimit(std::chrono::milliseconds limit) { m_idleLimit = limit; }

    /// Port 0 picks a free one, which serverPort() tells.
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
        QByteArray received;
        QTimer* idle = nullptr; ///< A child of the socket.
    };

    void registerDefaultRoutes();
    void answer(const QPointer<QTcpSocket>& socket, const HttpRequest& request);

    QTcpServer* m_listener;
    quint16 m_port = 0;
    QHash<QTcpSocket*, Connection> m_connections; ///< Those whose request is not complete yet.
    RouteTable m_routes;
    ApiContext m_api;
    std::chrono::milliseconds m_idleLimit = kDefaultIdleLimit;
};

} // namespace sorvane
