/*
 * Starts a headless browser and controls it with JSON messages over a WebSocket. launch() starts
 * the process and a timer; poll() then finds the port, asks for the target list and, through
 * onTargetList(), opens the socket. onConnected() ends the polling and sets the flag without which
 * screenshots, navigation and input are dropped. Commands leave through send(), which numbers
 * them, and onMessage() uses that number to pick out the answer to the one outstanding screenshot.
 * stop() takes everything down and resets the state that poll() steps through, so that launch()
 * can begin again.
 */
#include "network/DevToolsSession.h"

#include "core/Logger.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace sorvane {
namespace {

// Ties a Qt key code to the two strings a browser uses for it: the meaning of the key and its
// physical place on the keyboard.
struct KeyName {
    int qtKey;
    const char* key;
    const char* code;
};

// Return and Enter share a meaning and differ only in the code, which tells the main key from the
// one on the number pad. Letters and digits are absent, so they reach the page through their text
// alone.
constexpr KeyName kKeyNames[] = {
    {Qt::Key_Space, " ", "Space"},
    {Qt::Key_Escape, "Escape", "Escape"},
    {Qt::Key_Tab, "Tab", "Tab"},
    {Qt::Key_Backspace, "Backspace", "Backspace"},
    {Qt::Key_Return, "Enter", "Enter"},
    {Qt::Key_Enter, "Enter", "NumpadEnter"},
    {Qt::Key_Delete, "Delete", "Delete"},
    {Qt::Key_Home, "Home", "Home"},
    {Qt::Key_End, "End", "End"},
    {Qt::Key_Left, "ArrowLeft", "ArrowLeft"},
    {Qt::Key_Up, "ArrowUp", "ArrowUp"},
    {Qt::Key_Right, "ArrowRight", "ArrowRight"},
    {Qt::Key_Down, "ArrowDown", "ArrowDown"},
    {Qt::Key_PageUp, "PageUp", "PageUp"},
    {Qt::Key_PageDown, "PageDown", "PageDown"},
};

// The result points into the constant table, so it stays valid for the whole run; null means that
// the key is not listed.
const KeyName* findKey(int qtKey)
{
    const auto found = std::find_if(std::begin(kKeyNames), std::end(kKeyNames),
                                    [qtKey](const KeyName& name) { return name.qtKey == qtKey; });
    return found == std::end(kKeyNames) ? nullptr : found;
}

struct MouseButton {
    const char* name;
    int mask;
};

// The index counts left, middle, right, but the mask follows the protocol's bits, where right is 2
// and middle is 4. Index 1 therefore gives 4, and any index outside 0 to 2 means no button.
MouseButton mouseButton(int index)
{
    switch (index) {
    case 0:
        return {"left", 1};
    case 1:
        return {"middle", 4};
    case 2:
        return {"right", 2};
    default:
        return {"none", 0};
    }
}

/// NaN and anything not above 0 count as 0.
double clampUnit(double value)
{
    return value > 0 ? std::min(value, 1.0) : 0.0;
}

/// Whether the text would show what was typed; such keys stay out of the log.
bool isPrintable(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

std::optional<int> devToolsPort(const QByteArray& portFile)
{
    bool ok = false;
    // A first line of "9222" gives 9222. An empty file gives an empty text, which fails the
    // conversion, so poll() simply tries again on its next tick.
    const int port = portFile.split('\n').value(0).trimmed().toInt(&ok);
    return ok && port > 0 ? std::optional(port) : std::nullopt;
}

std::optional<QString> pageTargetAddress(const QByteArray& targetList)
{
    // Text that is not a JSON array yields an empty array here, so it ends like a list without a
    // page. A page entry that lacks the address gives an empty string instead, which
    // onTargetList() treats the same way.
    for (const QJsonValue target : QJsonDocument::fromJson(targetList).array()) {
        if (target["type"].toString() == "page")
            return target["webSocketDebuggerUrl"].toString();
    }
    return std::nullopt;
}

// Positions are clamped before they are scaled: on a frame 1280 wide, x = 0.5 becomes 640 and x =
// 1.5 becomes 1280. The deltas are left out except for the wheel.
QJsonObject mouseEventParams(const QString& type, int button, int clickCount, int modifiers, double x, double y,
                             double deltaX, double deltaY, QSize frameSize)
{
    const MouseButton pressed = mouseButton(button);
    QJsonObject params{
        {"type", type},
        {"x", frameSize.width() * clampUnit(x)},
        {"y", frameSize.height() * clampUnit(y)},
        {"modifiers", modifiers},
        {"button", pressed.name},
        {"buttons", pressed.mask},
        {"clickCount", clickCount},
    };
    if (type == "mouseWheel") {
        params["deltaX"] = deltaX;
        params["deltaY"] = deltaY;
    }
    return params;
}

QString devToolsKeyName(int qtKey)
{
    const KeyName* name = findKey(qtKey);
    return name ? name->key : QString();
}

// A key missing from the table gets neither "key" nor "code", and an empty text is left out, so an
// arrow key is described by its names only.
QJsonObject keyEventParams(const QString& type, int qtKey, const QString& text, int modifiers)
{
    QJsonObject params{{"type", type}, {"modifiers", modifiers}};
    if (const KeyName* name = findKey(qtKey)) {
        params["key"] = name->key;
        params["code"] = name->code;
    }
    if (!text.isEmpty()) {
        params["text"] = text;
        params["unmodifiedText"] = text;
    }
    return params;
}

QStringList browserSandboxSwitch()
{
    return geteuid() == 0 ? QStringList{"--no-sandbox"} : QStringList{};
}

QStringList devToolsBrowserArguments(const QString& url, QSize windowSize, const QString& profileDir)
{
    // Port 0 lets the browser choose a free port, which it writes to the DevToolsActivePort file
    // in the profile folder; poll() depends on that file.
    return QStringList{"--headless=new", "--disable-gpu", "--hide-scrollbars"} + browserSandboxSwitch() +
           QStringList{
               "--mute-audio",
               "--disable-features=Translate,InterestFeedContentSuggestions,CalculateNativeWinOcclusion",
               "--remote-debugging-port=0",
               "--user-data-dir=" + profileDir,
               QString("--window-size=%1,%2").arg(windowSize.width()).arg(windowSize.height()),
               "--",
               url,
           };
}

DevToolsSession::DevToolsSession(std::string sourceName, std::function<bool()> isActive, QObject* parent, Clock now)
    : QObject(parent),
      m_name(std::move(sourceName)),
      m_isActive(std::move(isActive)),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &DevToolsSession::poll);
}

DevToolsSession::~DevToolsSession()
{
    stop();
}

void DevToolsSession::launch(const QString& browser, const QString& url, QSize windowSize, const QString& profileDir)
{
    m_profileDir = profileDir;
    // A port left behind by an earlier run would lead nowhere.
    QFile::remove(m_profileDir + "/DevToolsActivePort");
    if (!m_process) {
        m_process = new QProcess(this);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        connect(m_process, &QProcess::finished, this, &DevToolsSession::onProcessFinished);
    }
    m_process->start(browser, devToolsBrowserArguments(url, windowSize, profileDir));
    // Each launch gets its full allowance: 60 polls, 150 ms apart, with the 61st tick giving up
    // after about 9 seconds.
    m_pollCount = 0;
    m_pollTimer.start();
    Logger::get()->info("BrowserSource '{}': CDP Chrome launching ({}).", m_name, browser);
}

// May be called repeatedly, or before any launch, because each part is checked first. It can block
// for up to 2 seconds while the killed browser ends.
void DevToolsSession::stop()
{
    m_pollTimer.stop();
    if (m_socket) {
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, {});
        std::exchange(m_socket, nullptr)->deleteLater();
    }
    // Clearing the pointer makes a late reply fail the comparison in poll(). onTargetList() is
    // then not called to reset the flag, so it is reset here.
    if (m_network) {
        std::exchange(m_network, nullptr)->deleteLater();
        m_targetListInFlight = false;
    }
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(2000);
        std::exchange(m_process, nullptr)->deleteLater();
    }
    // Before the first launch the folder is empty, and the path would point to the root of the
    // file system.
    if (!m_profileDir.isEmpty())
        QFile::remove(m_profileDir + "/DevToolsActivePort");
    m_connected = false;
    m_screenshotInFlight = false;
    m_port = 0;
    m_wsUrl.clear();
}

// One tick of the connection attempt. Each step that isn't ready returns and is tried again on the
// next tick, and what was found is kept in m_port and m_wsUrl. The count goes on until the socket
// connects, so the time limit covers the opening of the socket too.
void DevToolsSession::poll()
{
    const auto log = Logger::get();
    if (++m_pollCount > kMostPolls) {
        log->warn("BrowserSource '{}': CDP connect timed out — staying on one-shot --screenshot fallback.", m_name);
        m_pollTimer.stop();
        return;
    }
    if (m_port == 0) {
        QFile file(m_profileDir + "/DevToolsActivePort");
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        const std::optional<int> port = devToolsPort(file.readAll());
        if (!port)
            return;
        m_port = *port;
        log->info("BrowserSource '{}': CDP port = {}", m_name, m_port);
    }
    // Asks for the list only while no address is known and no earlier request is still open.
    if (!m_wsUrl.isEmpty() || m_targetListInFlight)
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_targetListInFlight = true;
    QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl(QString("http://127.0.0.1:%1/json").arg(m_port))));
    connect(reply, &QNetworkReply::finished, this, [this, reply, manager = m_network] {
        reply->deleteLater();
        // A reply of a session that has ended since is of no use.
        if (manager == m_network)
            onTargetList(reply);
    });
}

void DevToolsSession::onTargetList(QNetworkReply* reply)
{
    // Cleared ahead of the early returns, so that after a failed request or a list without a page
    // the next tick can ask again.
    m_targetListInFlight = false;
    if (reply->error() != QNetworkReply::NoError)
        return;
    m_wsUrl = pageTargetAddress(reply->readAll()).value_or(QString());
    if (m_wsUrl.isEmpty())
        return;

    Logger::get()->info("BrowserSource '{}': CDP ws = {}", m_name, m_wsUrl);
    if (!m_socket) {
        m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        connect(m_socket, &QWebSocket::connected, this, &DevToolsSession::onConnected);
        connect(m_socket, &QWebSocket::textMessageReceived, this, &DevToolsSession::onMessage);
        connect(m_socket, &QWebSocket::disconnected, this, &DevToolsSession::onDisconnected);
    }
    m_socket->open(QUrl(m_wsUrl));
}

void DevToolsSession::onConnected()
{
    Logger::get()->info("BrowserSource '{}': CDP WebSocket connected.", m_name);
    // Connecting also ends the time limit, as poll() no longer counts.
    m_pollTimer.stop();
    send("Page.enable");
    m_connected = true;
}

void DevToolsSession::onDisconnected()
{
    Logger::get()->warn("BrowserSource '{}': CDP WebSocket disconnected.", m_name);
    m_connected = false;
}

// Also runs from within stop(), since waiting for the killed process emits its finished signal.
// The callback decides whether the exit is reported; without one it is ignored.
void DevToolsSession::onProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_isActive || !m_isActive())
        return;
    Logger::get()->warn("BrowserSource '{}': CDP Chrome exited unexpectedly (exit={}, status={})", m_name, exitCode,
                        int(status));
    m_connected = false;
}

int DevToolsSession::send(const QString& method, const QJsonObject& params)
{
    if (!m_socket)
        return 0;
    // Numbers start at 1, which leaves 0 free to mean "not sent" here and "no screenshot awaited"
    // in m_screenshotRequestId.
    const int id = m_nextId++;
    QJsonObject message{{"id", id}, {"method", method}};
    if (!params.isEmpty())
        message["params"] = params;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return id;
}

void DevToolsSession::requestScreenshot()
{
    if (!m_connected || !m_socket || m_screenshotInFlight)
        return;
    const qint64 now = m_now();
    // A time of 0 means that none has been requested yet. After a request at 1000 ms, one at 1100
    // is dropped and one at 1150 may go out, provided the first has been answered.
    if (m_lastScreenshotMs != 0 && now - m_lastScreenshotMs < kScreenshotIntervalMs)
        return;
    m_lastScreenshotMs = now;
    m_screenshotInFlight = true;
    m_screenshotRequestId = send("Page.captureScreenshot", {{"format", "png"}, {"captureBeyondViewport", false}});
}

void DevToolsSession::onMessage(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    const int id = message.value("id").toInt();
    // An error answers a command too, so one for the screenshot must release the slot, or no
    // further screenshot would be requested. Errors of other commands are only logged.
    if (message.contains("error")) {
        const QJsonObject error = message.value("error").toObject();
        Logger::get()->warn("BrowserSource '{}': CDP error id={} code={} msg={}", m_name, id,
                            error.value("code").toInt(), error.value("message").toString());
        if (id == m_screenshotRequestId) {
            m_screenshotInFlight = false;
            m_screenshotRequestId = 0;
        }
        return;
    }
    // Events carry no id, and toInt() reads a missing one as 0, so both the presence of the id and
    // the awaited number are checked.
    if (!message.contains("id") || m_screenshotRequestId == 0 || id != m_screenshotRequestId)
        return;
    // Released before decoding, so a slot run by screenshotReady() finds nothing outstanding, and
    // a picture that fails to decode doesn't block the next request.
    m_screenshotInFlight = false;
    m_screenshotRequestId = 0;
    const QString data = message.value("result").toObject().value("data").toString();
    if (!data.isEmpty())
        decodeScreenshot(data.toUtf8());
}

// Undoes the base64 text and then the PNG. The signal is sent only for a picture that decoded; an
// empty result ends quietly, a broken PNG with a warning.
void DevToolsSession::decodeScreenshot(const QByteArray& base64)
{
    const QByteArray png = QByteArray::fromBase64(base64);
    if (png.isEmpty())
        return;
    const QImage image = QImage::fromData(png, "PNG");
    if (image.isNull()) {
        Logger::get()->warn("BrowserSource '{}': CDP screenshot PNG decode failed ({} bytes)", m_name, png.size());
        return;
    }
    emit screenshotReady(image);
}

// Without a connection the address is dropped, not kept for later.
void DevToolsSession::navigate(const QString& url)
{
    if (m_connected)
        send("Page.navigate", {{"url", url}});
}

void DevToolsSession::dispatchMouse(const QString& type, int button, int clickCount, int modifiers, double x, double y,
                                    double deltaX, double deltaY, QSize frameSize)
{
    if (!m_connected)
        return;
    // Built before the log line, so that the log shows the clamped pixel position that is sent.
    const QJsonObject params = mouseEventParams(type, button, clickCount, modifiers, x, y, deltaX, deltaY, frameSize);
    Logger::get()->info("BrowserSource '{}': CDP dispatch mouse type={} x={} y={} btn={} clicks={}", m_name, type,
                        params["x"].toDouble(), params["y"].toDouble(), button, clickCount);
    send("Input.dispatchMouseEvent", params);
}

void DevToolsSession::dispatchKey(const QString& type, int qtKey, const QString& text, int modifiers)
{
    if (!m_connected)
        return;
    // An empty text counts as not printable, so keys such as the arrows are logged by name while
    // typed characters are not.
    if (!isPrintable(text))
        Logger::get()->info("BrowserSource '{}': CDP dispatch key type={} qtKey={} name='{}'", m_name, type, qtKey,
                            devToolsKeyName(qtKey));
    send("Input.dispatchKeyEvent", keyEventParams(type, qtKey, text, modifiers));
}

} // namespace sorvane
