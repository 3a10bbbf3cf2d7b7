#pragma once

#include <QImage>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSize>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <optional>
#include <string>

namespace sorvane {

/// A headless browser started with remote debugging and driven over its DevTools protocol: it shows the page,
/// answers screenshot requests and receives forwarded mouse and keyboard input. GUI thread only.
///
/// The browser writes its debugging port into its profile folder; the session reads it, asks for the page target
/// and connects to it. There is no reconnection: a lost session stays lost until the next launch.
class DevToolsSession : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 150;
    static constexpr int kMostPolls = 60;
    static constexpr qint64 kScreenshotIntervalMs = 150;

    /// Wall-clock milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    /// @p sourceName is the quoted name in every log line. @p isActive tells whether the browser ending is news.
    DevToolsSession(std::string sourceName, std::function<bool()> isActive, QObject* parent = nullptr, Clock now = {});
    ~DevToolsSession() override;

    /// Starts @p browser on @p url with a window of @p windowSize, keeping its profile in @p profileDir.
    void launch(const QString& browser, const QString& url, QSize windowSize, const QString& profileDir);

    /// Ends the browser and the connection. Message ids go on counting.
    void stop();

    bool isConnected() const { return m_connected; }

    /// At most one outstanding, and at least kScreenshotIntervalMs apart.
    void requestScreenshot();
    void navigate(const QString& url);

    /// @p x and @p y are 0..1 of the frame of @p frameSize.
    void dispatchMouse(const QString& type, int button, int clickCount, int modifiers, double x, double y,
                       double deltaX, double deltaY, QSize frameSize);
    void dispatchKey(const QString& type, int qtKey, const QString& text, int modifiers);

    /// The id used, or 0 without a socket.
    int send(const QString& method, const QJsonObject& params = {});

    /// Handles one message from the browser, as if it had arrived.
    void onMessage(const QString& text);

signals:
    /// A screenshot arrived, at the browser's window size.
    void screenshotReady(const QImage& image);

private:
    void poll();
    void onTargetList(QNetworkReply* reply);
    void onConnected();
    void onDisconnected();
    void onProcessFinished(int exitCode, QProcess::ExitStatus status);
    void decodeScreenshot(const QByteArray& base64);

    const std::string m_name;
    const std::function<bool()> m_isActive;
    const Clock m_now;

    QProcess* m_process = nullptr;
    QWebSocket* m_socket = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    bool m_targetListInFlight = false;
    QTimer m_pollTimer;
    QString m_profileDir;
    QString m_wsUrl;
    int m_port = 0;
    int m_nextId = 1;
    int m_pollCount = 0;
    bool m_connected = false;
    bool m_screenshotInFlight = false;
    int m_screenshotRequestId = 0;
    qint64 m_lastScreenshotMs = 0;
};

/// The DevTools port in the first line of a "DevToolsActivePort" file; nothing unless it is a positive number.
std::optional<int> devToolsPort(const QByteArray& portFile);

/// The address of the first page target of a target list, which may be empty; nothing when there is no page.
std::optional<QString> pageTargetAddress(const QByteArray& targetList);

/// The parameters of an input event, with the position in pixels of @p frameSize.
QJsonObject mouseEventParams(const QString& type, int button, int clickCount, int modifiers, double x, double y,
                             double deltaX, double deltaY, QSize frameSize);
QJsonObject keyEventParams(const QString& type, int qtKey, const QString& text, int modifiers);

/// The browser's name for a Qt key, or empty for a key without one.
QString devToolsKeyName(int qtKey);

/// The switch that turns the browser's sandbox off, for a browser run by root, which refuses to start with it; empty
/// for everyone else, whose browser keeps the pages it draws in their sandbox.
QStringList browserSandboxSwitch();

/// The arguments that start the debugging browser. The address always comes last, after "--", so that it is never
/// taken for a switch.
QStringList devToolsBrowserArguments(const QString& url, QSize windowSize, const QString& profileDir);

} // namespace sorvane
