#pragma once

#include "core/PeerLogs.h"
#include "remote/HttpMessage.h"
#include "sources/ISource.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace sorvane {

class AudioEngine;

/// Pushes JSON events to local tools over WebSocket, on the loopback address. It greets every client but those that a
/// web page of another origin, or under a name that is not this machine's, opened, and reads nothing from them. A
/// client that does not take what is sent to it is let go. With an audio engine it sends the levels every 100 ms while
/// anyone listens. GUI thread only.
class WebSocketServer : public QObject {
    Q_OBJECT

public:
    explicit WebSocketServer(QObject* parent = nullptr);
    ~WebSocketServer() override;

    /// Port 0 picks a free one, which serverPort() tells. Reads the names that clients may give as their host.
    bool start(quint16 port);
    bool isListening() const;
    quint16 serverPort() const;

    /// The HTTP port that serves the program's own pages, the only pages that may connect.
    void setPagePort(quint16 port) { m_pagePort = port; }

    /// Closes every client normally.
    void stop();

    /// Null by default.
    AudioEngine* audioEngine = nullptr;

    void broadcast(const Json& event);
    void sendJson(QWebSocket* client, const Json& event);

    void broadcastSourceState(SourceId id, SourceState state);
    void broadcastSceneChanged(uint32_t programSceneId, uint32_t previewSceneId);
    void broadcastStreamStatus(const std::string& name, bool active);
    void broadcastRecordingStatus(bool recording, int64_t durationUs);

    /// Program ids in their order, then the preview ids not among them.
    void broadcastTally(const std::vector<SourceId>& programIds, const std::vector<SourceId>& previewIds);

signals:
    void clientConnected(int totalClients);
    void clientDisconnected(int totalClients);

private slots:
    void onNewConnection();
    void onClientDisconnected();
    void onAudioLevelTick();

private:
    /// Whether @p client was opened by one of our pages (or by a program), under one of our names.
    bool admits(QWebSocket& client);
    void send(QWebSocket* client, const QString& text);

    QWebSocketServer* m_listener;
    QList<QWebSocket*> m_clients;
    QTimer m_levelTimer;
    quint16 m_port = 8089;
    quint16 m_pagePort = 0;
    QStringList m_ownNames;
    PeerLogs m_log;
};

} // namespace sorvane
