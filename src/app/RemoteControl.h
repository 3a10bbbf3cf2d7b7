#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

#include "sources/SourceId.h"

#include <memory>

namespace sorvane {

class Engine;
class HttpServer;
class InputFactory;
class MediaClip;
class MainWindow;
class Production;
class TcpApiServer;
class WebSocketServer;

/// The remote control servers, and what they ask of the production: the HTTP API with its pages, the WebSocket
/// events and the TCP commands. GUI thread only.
class RemoteControl : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kHttpPort = 9088;
    static constexpr quint16 kWebSocketPort = 8089;
    static constexpr quint16 kTcpPort = 8099;

    RemoteControl(Engine& engine, Production& production, InputFactory& inputs, MainWindow& window);
    ~RemoteControl() override;

    /// Creates the three servers. Call once, when the engine runs; a server that cannot listen is only logged.
    void start();

    /// Null before start(). The guest-call server hands its port to the HTTP server's guest page.
    HttpServer* httpServer() const { return m_http; }
    TcpApiServer* tcpServer() const { return m_tcp; }

    /// A new input on preview that plays @p clip, opened from @p path; kNoSource, and no input, when it cannot.
    SourceId loadMediaFile(const QString& path, std::unique_ptr<MediaClip> clip);

    /// Runs a TCP function by its name; false for a name that it does not know.
    bool handleTcpApiFunction(const QString& name, const QMap<QString, QString>& parameters);

    /// One character per listed input, in input-number order: "1" on program, else "2" on preview, else "0".
    QByteArray tallyString() const;

private:
    void startHttp();

    Engine& m_engine;
    Production& m_production;
    InputFactory& m_inputs;
    MainWindow& m_window;
    HttpServer* m_http = nullptr;
    WebSocketServer* m_webSocket = nullptr;
    TcpApiServer* m_tcp = nullptr;
};

} // namespace sorvane
