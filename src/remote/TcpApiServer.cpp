/*
 * Cuts what loopback clients send into lines, runs each as a command and writes the reply, and
 * pushes messages to those who subscribed. Reading is set off by new data, by replies leaving or
 * by a pass posted to the event loop, and all three lead to readLines(). The client set, the
 * subscriptions and the queued passes share the socket as their key and must be cleared together.
 * Ending a connection can change them in the middle of a call, so loops use copies and look again
 * after each step.
 */
#include "remote/TcpApiServer.h"

#include "core/LogOnce.h"
#include "core/Logger.h"
#include "core/PageOrigin.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace sorvane {
namespace {

constexpr char kEnd[] = "\r\n";
constexpr int kFunctionPrefixLength = 9; // "FUNCTION "

QByteArray line(const QByteArray& text)
{
    return text + kEnd;
}

} // namespace

TcpApiServer::TcpApiServer(QObject* parent) : QObject(parent), m_listener(new QTcpServer(this))
{
    connect(m_listener, &QTcpServer::newConnection, this, &TcpApiServer::onNewConnection);
}

TcpApiServer::~TcpApiServer()
{
    stop();
}

bool TcpApiServer::start(quint16 port)
{
    // The port is not compared: a server already listening stays on its old one until stop().
    if (m_listener->isListening())
        return true;
    if (!m_listener->listen(QHostAddress::LocalHost, port)) {
        Logger::get()->error("TcpApiServer: failed to listen on port {}: {}", port, m_listener->errorString());
        return false;
    }
    Logger::get()->info("TcpApiServer: listening on tcp://127.0.0.1:{}", m_listener->serverPort());
    return true;
}

bool TcpApiServer::isListening() const
{
    return m_listener->isListening();
}

quint16 TcpApiServer::serverPort() const
{
    return m_listener->serverPort();
}

void TcpApiServer::stop()
{
    // The clients are cut off from their signals below, so onClientDisconnected() does not run for
    // them and all three collections are emptied here. A pass already posted then finds its client
    // gone from the set and reads nothing.
    const QSet<QTcpSocket*> clients = std::exchange(m_clients, {});
    m_subscriptions.clear();
    m_queuedPasses.clear();
    for (QTcpSocket* client : clients) {
        client->disconnect(this);
        client->abort();
    }
    if (m_listener->isListening())
        m_listener->close();
}

void TcpApiServer::onNewConnection()
{
    while (QTcpSocket* client = m_listener->nextPendingConnection()) {
        m_clients.insert(client);
        m_subscriptions.insert(client, {});
        // What a client sends while its lines wait stays with the kernel, which slows the client down.
        client->setReadBufferSize(kMaxLineBytes + 2);
        connect(client, &QTcpSocket::readyRead, this, &TcpApiServer::onClientData);
        // Resumes a client that readLines() paused. One that has sent everything and now only
        // reads gives no further readyRead, so its buffered lines would otherwise stay there.
        connect(client, &QTcpSocket::bytesWritten, this, [this, client] {
            if (client->bytesToWrite() <= kPausingReplyBytes && client->canReadLine())
                queuePass(client);
        });
        connect(client, &QTcpSocket::disconnected, this, &TcpApiServer::onClientDisconnected);
        // A page can make a browser open connection after connection: they are logged as its refusals are.
        m_log.of(client->peerAddress()).info("TcpApiServer: client connected ({})", client->peerAddress().toString());
    }
}

void TcpApiServer::onClientData()
{
    auto* client = qobject_cast<QTcpSocket*>(sender());
    if (!client)
        return;
    // A posted pass will read this data too. Reading now would let the client run more than
    // kLinesPerPass lines in its turn.
    if (!m_queuedPasses.contains(client))
        readLines(client);
}

void TcpApiServer::queuePass(QTcpSocket* client)
{
    if (m_queuedPasses.contains(client))
        return;
    m_queuedPasses.insert(client);
    // Posted, so that whatever else waits runs first; dropped with the client.
    QMetaObject::invokeMethod(
        client,
        [this, client] {
            // Taken out before reading, since readLines() may queue the next pass, which
            // queuePass() would refuse while the client is still in the set.
            m_queuedPasses.remove(client);
            readLines(client);
        },
        Qt::QueuedConnection);
}

void TcpApiServer::readLines(QTcpSocket* client)
{
    const QPointer guard = client;
    // A handler or a QUIT may end the connection, and so the loop, in the middle of the buffer.
    const auto open = [&] {
        // The guard comes first, because the socket may have been deleted and the state is read
        // through it.
        return guard && m_clients.contains(client) && client->state() == QAbstractSocket::ConnectedState;
    };
    for (int lines = 0; open() && client->canReadLine(); ++lines) {
        // Tested before the line is taken, so that a paused client's next line stays in the
        // buffer.
        if (client->bytesToWrite() > kPausingReplyBytes)
            return; // Resumed as the replies leave.
        if (lines == kLinesPerPass) {
            queuePass(client);
            return;
        }
        // The buffer holds no more than a line of the largest size: a limit here would only cost a large allocation.
        const QByteArray received = client->readLine();
        // The size includes the line end. A text of 1048576 bytes and its LF make 1048577 and
        // pass; one byte more is refused, and a CR counts as part of the text.
        if (received.size() > kMaxLineBytes + 1)
            return dropLongLine(client);
        const QByteArray text = received.trimmed();
        // Must come before handleLine(), so that the HTTP line itself is not run either. Closing
        // leaves the rest of the buffer unread.
        if (pageOrigin::looksLikeHttp(text))
            return dropHttp(client);
        if (!text.isEmpty())
            handleLine(client, QString::fromUtf8(text));
        if (guard && dropSlowReader(client))
            return;
    }
    // No complete line is left here, so more than kMaxLineBytes in the buffer can only be the
    // start of a line that is too long.
    if (open() && client->bytesAvailable() > kMaxLineBytes)
        dropLongLine(client);
}

bool TcpApiServer::dropSlowReader(QTcpSocket* client)
{
    if (client->bytesToWrite() <= kMaxUnsentBytes)
        return false;
    m_log.of(client->peerAddress())
        .warn("TcpApiServer: closing a client that does not read its replies ({} bytes unsent)",
              client->bytesToWrite());
    client->abort();
    return true;
}

void TcpApiServer::dropLongLine(QTcpSocket* client)
{
    m_log.of(client->peerAddress())
        .warn("TcpApiServer: closing a client whose line is longer than {} bytes", kMaxLineBytes);
    client->abort();
}

void TcpApiServer::dropHttp(QTcpSocket* client)
{
    warnOnce("TcpApiServer: closing a connection from {} that speaks HTTP: a web page may have sent it, and nothing "
             "it sent after is run",
             client->peerAddress().toString());
    client->abort();
}

void TcpApiServer::onClientDisconnected()
{
    auto* client = qobject_cast<QTcpSocket*>(sender());
    if (!client)
        return;
    m_clients.remove(client);
    m_subscriptions.remove(client);
    m_queuedPasses.remove(client);
    // Deleted later, since the socket is still emitting the signal that led here.
    client->deleteLater();
    m_log.of(client->peerAddress()).info("TcpApiServer: client disconnected");
}

// Commands and topics are matched in upper case, so their case does not matter. A bare "SUBSCRIBE"
// has lost its trailing space to trimming and is answered as unknown.
void TcpApiServer::handleLine(QTcpSocket* client, const QString& text)
{
    const QString command = text.toUpper().trimmed();
    if (command == "QUIT") {
        client->write(line("BYE"));
        // Lets BYE go out before closing. The socket leaves the connected state at once, which
        // ends the loop in readLines().
        client->disconnectFromHost();
    } else if (command == "TALLY") {
        client->write(line("TALLY OK " + (tallyProvider ? tallyProvider() : QByteArray("0"))));
    } else if (command == "XML") {
        if (!xmlProvider)
            client->write(line("XML 0"));
        else {
            const QByteArray document = xmlProvider();
            // The size counts the document without its closing CR LF: after "XML 120" a client
            // reads 120 bytes and then two more.
            client->write(line("XML " + QByteArray::number(document.size())) + line(document));
        }
    } else if (command.startsWith("SUBSCRIBE ")) {
        subscribe(client, command.mid(10).trimmed());
    } else if (command.startsWith("UNSUBSCRIBE ")) {
        unsubscribe(client, command.mid(12).trimmed());
    } else if (command.startsWith("FUNCTION ")) {
        // Passes the text as it came, since names and values keep their case.
        client->write(line(runFunction(text)));
    } else {
        client->write(line("UNKNOWN COMMAND"));
    }
}

void TcpApiServer::subscribe(QTcpSocket* client, const QString& topic)
{
    Subscription& subscription = m_subscriptions[client];
    if (topic == "TALLY") {
        subscription.tally = true;
        client->write(line("SUBSCRIBE OK TALLY"));
        // The current tally follows at once, so a new subscriber need not wait for a change. The
        // other topics begin with their next push.
        if (tallyProvider)
            client->write(line("TALLY OK " + tallyProvider()));
    } else if (topic == "ACTS") {
        subscription.acts = true;
        client->write(line("SUBSCRIBE OK ACTS"));
    } else if (topic == "XML") {
        subscription.xml = true;
        client->write(line("SUBSCRIBE OK XML"));
    } else {
        client->write(line("SUBSCRIBE FAIL Unknown topic"));
    }
}

void TcpApiServer::unsubscribe(QTcpSocket* client, const QString& topic)
{
    Subscription& subscription = m_subscriptions[client];
    if (topic == "TALLY")
        subscription.tally = false;
    else if (topic == "ACTS")
        subscription.acts = false;
    else if (topic == "XML")
        subscription.xml = false;
    // An unknown topic is answered with OK as well, and changes nothing.
    client->write(line("UNSUBSCRIBE OK"));
}

QByteArray TcpApiServer::runFunction(const QString& text) const
{
    // "FUNCTION Cut Input=2 Value=a=b" gives the name Cut, with Input as "2" and Value as "a=b".
    // Values cannot hold spaces, pieces without a key are skipped, and the last of a repeated key
    // wins.
    const QStringList pieces = text.mid(kFunctionPrefixLength).split(' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return "FUNCTION FAIL Missing function name";
    QMap<QString, QString> parameters;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype equals = pieces[i].indexOf('=');
        if (equals > 0)
            parameters.insert(pieces[i].left(equals), pieces[i].mid(equals + 1));
    }
    if (!functionHandler)
        return "FUNCTION FAIL No handler";
    return functionHandler(pieces.front(), parameters) ? "FUNCTION OK" : "FUNCTION FAIL Unknown function";
}

void TcpApiServer::pushTo(bool Subscription::*topic, const QByteArray& message)
{
    const QSet<QTcpSocket*> clients = m_clients; // Closing a client takes it out of the set.
    for (QTcpSocket* client : clients) {
        // Looked up anew for each client, since closing one may have removed others' entries as
        // well as its own; a const search adds none.
        const auto subscription = m_subscriptions.constFind(client);
        if (subscription == m_subscriptions.cend() || !((*subscription).*topic))
            continue;
        client->write(message);
        dropSlowReader(client);
    }
}

void TcpApiServer::pushTally(const QByteArray& tally)
{
    pushTo(&Subscription::tally, line("TALLY OK " + tally));
}

void TcpApiServer::pushActs(const QByteArray& acts)
{
    pushTo(&Subscription::acts, line("ACTS OK " + acts));
}

void TcpApiServer::pushXml(const QByteArray& document)
{
    // Framed like the reply to the XML command, so a client can read both in the same way.
    pushTo(&Subscription::xml, line("XML " + QByteArray::number(document.size())) + line(document));
}

} // namespace sorvane
