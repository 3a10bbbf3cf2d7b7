/*
 * Emits the values that a server's messages bring for the bound fields. start() creates the socket
 * and opens it; a failed or lost connection leads through onDisconnected() to a single-shot timer,
 * which opens the same socket again after a growing delay. A successful connection resets the
 * delay. Values go out without publish(), so a repeated value is emitted again.
 */
#include "designer/runtime/data/WebSocketDataSource.h"

#include "core/Logger.h"
#include "core/Secrets.h"

#include <QJsonObject>
#include <QWebSocket>

#include <algorithm>
#include <utility>

namespace sorvane::designer {

WebSocketDataSource::WebSocketDataSource(QUrl url, QStringList fieldNames, QObject* parent)
    : DataSource(std::move(fieldNames), parent), m_url(std::move(url))
{
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &WebSocketDataSource::onReconnectTimer);
}

WebSocketDataSource::~WebSocketDataSource()
{
    stop();
}

void WebSocketDataSource::start()
{
    if (m_socket)
        return;
    m_attempts = 0;
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket* socket = m_socket.get();
    connect(socket, &QWebSocket::connected, this, &WebSocketDataSource::onConnected);
    connect(socket, &QWebSocket::disconnected, this, &WebSocketDataSource::onDisconnected);
    // A handshake that the server turns down, with a 503 for example, ends in an error alone.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &WebSocketDataSource::onDisconnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketDataSource::onTextMessage);

    Logger::get()->info("WebSocketDataSource: connecting to {}", loggedUrl());
    socket->open(m_url);
}

void WebSocketDataSource::stop()
{
    if (!m_socket)
        return;
    m_reconnectTimer.stop();
    // Disconnected before abort(), whose signal could otherwise restart the timer just stopped; it
    // would then fire when m_socket is null.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket.reset();
}

std::chrono::milliseconds WebSocketDataSource::reconnectDelay(int attempts)
{
    constexpr std::chrono::milliseconds kFirstDelay(500);
    constexpr std::chrono::milliseconds kLongestDelay(30000);
    constexpr int kMostDoublings = 6;
    // The delays are 500 ms, then 1, 2, 4, 8 and 16 s, then 32 s cut to 30. Capping the doublings
    // keeps the shift from overflowing during a long outage.
    return std::min(kFirstDelay * (1 << std::min(attempts, kMostDoublings)), kLongestDelay);
}

void WebSocketDataSource::onConnected()
{
    m_attempts = 0;
    Logger::get()->info("WebSocketDataSource: connected to {}", loggedUrl());
}

void WebSocketDataSource::onDisconnected()
{
    // Most failures signal both an error and a disconnection.
    if (m_reconnectTimer.isActive())
        return;
    Logger::get()->warn("WebSocketDataSource: disconnected from {}", loggedUrl());
    scheduleReconnect();
}

void WebSocketDataSource::scheduleReconnect()
{
    // The first retry uses a count of 0, so it waits 500 ms and is logged as attempt 1.
    m_reconnectTimer.start(reconnectDelay(m_attempts++));
}

void WebSocketDataSource::onReconnectTimer()
{
    Logger::get()->info("WebSocketDataSource: reconnecting (attempt {}) to {}", m_attempts, loggedUrl());
    m_socket->open(m_url);
}

void WebSocketDataSource::onTextMessage(const QString& message)
{
    // Text that is not a JSON object gives an empty object here, so nothing is reported.
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    // {"field":"score","value":3} sets one field, while {"home":1,"away":2} sets two. A message of
    // the first form whose name is empty or not a string is dropped, not read as the second form.
    if (object.contains(u"field") && object.contains(u"value")) {
        if (const QString name = object[u"field"].toString(); !name.isEmpty())
            report(name, object[u"value"]);
        return;
    }
    for (auto member = object.begin(); member != object.end(); ++member)
        report(member.key(), member.value());
}

void WebSocketDataSource::report(const QString& name, const QJsonValue& value)
{
    // A server may send more than the template uses; names that are not bound are ignored.
    if (fields().contains(name))
        emit fieldUpdated(name, value.toVariant());
}

QString WebSocketDataSource::loggedUrl() const
{
    return maskSecrets(m_url.toString());
}

} // namespace sorvane::designer
