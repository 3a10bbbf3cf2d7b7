#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

namespace sorvane {

class Engine;
class HttpServer;
class InputFactory;
class MainWindow;
class Production;
class TcpApiServer;
class WebSocketServer;

/// The remote control servers, and what they ask of the production: the HTTP API with its pages, the WebSocket
/// events and the TCP commands. GUI thread only.
class RemoteControl : public QObject {
    Q_OBJECT

public:
    struct Ports {
        quint16 http = 9088;
        quint16 webSocket = 8089;
        quint16 tcp = 8099;
    };

    RemoteControl(Engine& engine, Production& production, InputFactory& inputs, MainWindow& window);
    ~RemoteControl() override;

    /// Creates the three servers. Call once, when the engine runs; a server that cannot listen is only logged.
    void start(Ports ports);

    /// Null before start().
    HttpServer* httpServer() const { return m_http; }
    WebSocketServer* webSocketServer() const { return m_webSocket; }
    TcpApiServer* tcpServer() const { return m_tcp; }

    /// A new input for a file that plays, on preview; false, and no input, for one that does not.
    bool loadMediaFile(const QString& path);

    /// Runs a TCP function by its name; false for a name that it does not know.
    bool handleTcpApiFunction(const QString& name, const QMap<QString, QString>& parameters);

    /// One character per listed input, in input-number order: "1" on program, else "2" on preview, else "0".
    QByteArray tallyString() const;

private:
    void startHttp(quint16 port);

    Engine& m_engine;
    Production& m_production;
    InputFactory& m_inputs;
    MainWindow& m_window;
    HttpServer* m_http = nullptr;
    WebSocketServer* m_webSocket = nullptr;
    TcpApiServer* m_tcp = nullptr;
};

} // namespace sorvane
