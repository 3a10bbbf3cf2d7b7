/*
 * Starts chromium with a throwaway profile and drives its first page over a DevTools WebSocket.
 * The constructor follows a chain in which each step needs the one before: the profile yields the
 * port, the port yields the page's socket address, and the open socket carries the commands.
 * Commands go out with a number and wait until receive() has stored the reply under it. Messages
 * without a number are events, from which script errors are collected.
 */
#include "support/HeadlessBrowser.h"

#include "core/Files.h"
#include "support/HttpClient.h"
#include "support/Wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <unistd.h>

namespace sorvane::test {
namespace {

/// The address of the first page's DevTools socket. The browser keeps the connection open after its reply.
QString pageSocket(quint16 port)
{
    QTcpSocket socket;
    // The request can be written before the connection stands, because the socket buffers it.
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The browser builds the socket's address from the host named here.
    socket.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
    QByteArray received;
    HttpReply reply;
    const bool answered = waitFor(
        [&] {
            // A reply may arrive in pieces, so the bytes add up and are parsed from the start each
            // round, until the body is as long as its Content-Length.
            received += socket.readAll();
            reply = parseReply(received);
            return reply.status != 0 && reply.body.size() >= reply.header("Content-Length").toInt();
        },
        std::chrono::seconds(5));
    // An empty address makes the constructor ask again over a new connection.
    if (!answered)
        return {};
    // The list can hold targets other than pages, so the type decides.
    for (const QJsonValue target : QJsonDocument::fromJson(reply.body).array()) {
        if (target["type"] == "page")
            return target["webSocketDebuggerUrl"].toString();
    }
    return {};
}

} // namespace

HeadlessBrowser::HeadlessBrowser(QSize viewport)
{
    QStringList arguments{"--headless=new",
                          "--disable-gpu",
                          "--no-first-run",
                          "--disable-background-networking",
                          "--disable-component-update",
                          "--disable-sync",
                          "--user-data-dir=" + m_profile.path(),
                          "--remote-debugging-port=0",
                          "--remote-allow-origins=*",
                          QString("--window-size=%1,%2").arg(viewport.width()).arg(viewport.height()),
                          "about:blank"};
    // Chromium refuses to run as root with its sandbox on.
    if (geteuid() == 0)
        arguments.prepend("--no-sandbox");
    m_process.start("chromium", arguments);

    // The browser writes the port that it chose into its profile.
    const QString portFile = m_profile.filePath("DevToolsActivePort");
    // Stays 0 while the file is missing, empty or has no number in its first line, and the wait
    // goes on. A first line of "9222" gives port 9222.
    quint16 port = 0;
    EXPECT_TRUE(waitFor([&] {
        port = quint16(readFile(portFile).value_or(QByteArray()).split('\n').front().toUInt());
        return port != 0;
    })) << "chromium does not start";

    QString address;
    EXPECT_TRUE(waitFor([&] { return !(address = pageSocket(port)).isEmpty(); }));
    // Connected before the socket opens, so that no message is missed.
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) { receive(text); });
    m_socket.open(QUrl(address));
    EXPECT_TRUE(waitFor([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }))
        << address.toStdString() << ": " << m_socket.errorString().toStdString();
    // The browser reports exceptions, console calls and log entries only for domains that are
    // enabled, so this comes before a test can open a page.
    command("Runtime.enable");
    command("Log.enable");
    command("Page.enable");
    // Fixes the page's own size at one device pixel per CSS pixel. Widths below 600 act as a
    // phone: 390 is mobile, 1280 is not.
    command("Emulation.setDeviceMetricsOverride", {{"width", viewport.width()},
                                                   {"height", viewport.height()},
                                                   {"deviceScaleFactor", 1},
                                                   {"mobile", viewport.width() < 600}});
}

HeadlessBrowser::~HeadlessBrowser()
{
    m_socket.close();
    m_process.stop();
}

testing::AssertionResult HeadlessBrowser::open(const QString& url)
{
    command("Page.navigate", {{"url", url}});
    // The starting page is already complete, so without the address check the wait could end
    // before the navigation has taken effect.
    return becomes("document.readyState === 'complete' && location.href !== 'about:blank'");
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression)
{
    const QJsonObject reply =
        command("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    // The outer result belongs to the protocol's reply, the inner one describes the value that the
    // script produced.
    return reply["result"]["result"]["value"];
}

testing::AssertionResult HeadlessBrowser::becomes(const QString& expression)
{
    // The expression runs again on each try, so it should have no side effects. It must yield a
    // real boolean: toBool() turns a number or a string into false.
    if (waitFor([&] { return evaluate(expression).toBool(); }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the page never has " << expression.toStdString();
}

QJsonObject HeadlessBrowser::command(const QString& method, const QJsonObject& parameters)
{
    const int id = m_nextId++;
    const QJsonObject message{{"id", id}, {"method", method}, {"params", parameters}};
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    EXPECT_TRUE(waitFor([&] { return m_replies.contains(id); })) << method.toStdString();
    // After a timeout there is no entry, so this creates an empty object and the caller gets that.
    const QJsonObject reply = m_replies[id];
    m_replies.erase(id);
    return reply;
}

void HeadlessBrowser::receive(const QString& text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    // Only replies carry an id; it is the number that command() waits for.
    if (message.contains("id")) {
        m_replies[message["id"].toInt()] = message;
        return;
    }
    const QString method = message["method"].toString();
    const QJsonObject parameters = message["params"].toObject();
    // An exception without a description is recorded by the event's general text. Log entries from
    // the network, such as a resource that failed to load, are left out because they are not
    // script errors.
    if (method == "Runtime.exceptionThrown")
        m_errors << parameters["exceptionDetails"]["exception"]["description"].toString(
            parameters["exceptionDetails"]["text"].toString());
    else if (method == "Runtime.consoleAPICalled" && parameters["type"] == "error")
        m_errors << QJsonDocument(parameters["args"].toArray()).toJson(QJsonDocument::Compact);
    else if (method == "Log.entryAdded" && parameters["entry"]["level"] == "error" &&
             parameters["entry"]["source"] != "network")
        m_errors << parameters["entry"]["text"].toString();
}

} // namespace sorvane::test
