#pragma once

#include "designer/runtime/data/DataSource.h"

#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class QWebSocket;

namespace sorvane::designer {

/// Takes field values from the JSON messages of a WebSocket server, and reconnects for as long as it runs.
/// Lives on the GUI thread.
class WebSocketDataSource : public DataSource {
    Q_OBJECT

public:
    WebSocketDataSource(QUrl url, QStringList fieldNames, QObject* parent = nullptr);
    ~WebSocketDataSource() override;

    DataSourceKind kind() const override { return DataSourceKind::WebSocket; }
    void start() override;
    void stop() final;

    /// How long to wait when @p attempts retries have failed in a row.
    static std::chrono::milliseconds reconnectDelay(int attempts);

private:
    void onConnected();
    void onDisconnected();
    void onTextMessage(const QString& message);
    void onReconnectTimer();
    void scheduleReconnect();
    void report(const QString& name, const QJsonValue& value);
    QString loggedUrl() const;

    QUrl m_url;
    std::unique_ptr<QWebSocket> m_socket; ///< Exists while the source runs.
    QTimer m_reconnectTimer;
    int m_attempts = 0;
};

} // namespace sorvane::designer
