#pragma once

#include "core/PeerLogs.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace sorvane {

/// A line-based command port on the loopback address: tally queries, production functions and subscriptions to
/// pushed tally, acts and XML. Requests are lines of UTF-8 ended by LF; every reply line ends in CR LF. A line that
/// looks like HTTP closes the connection before anything after it runs: a web page, from anywhere, can make a browser
/// on this machine send a request here, whose body would otherwise run as commands. GUI thread only.
class TcpApiServer : public QObject {
    Q_OBJECT

public:
    /// A longer line closes the connection.
    static constexpr qint64 kMaxLineBytes = 1024 * 1024;
    /// Lines run for one client before the others, and the picture, have their turn.
    static constexpr int kLinesPerPass = 32;
    /// No more lines are read from a client while this much of its replies waits to be sent...
    static constexpr qint64 kPausingReplyBytes = 64 * 1024;
    /// ...and a client that lets more pile up, pushes included, is closed.
    static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;

    struct Subscription {
        bool tally = false;
        bool acts = false;
        bool xml = false;
    };

    explicit TcpApiServer(QObject* parent = nullptr);
    ~TcpApiServer() override;

    /// Port 0 picks a free one, which serverPort() tells. Returns true at once when already listening.
    bool start(quint16 port);
    bool isListening() const;
    quint16 serverPort() const;
    void stop();

    /// Runs one trimmed, non-empty line and writes its reply to @p client.
    void handleLine(QTcpSocket* client, const QString& line);

    void pushTally(const QByteArray& tally);
    void pushActs(const QByteArray& acts);
    void pushXml(const QByteArray& document);

    /// Runs a named function with its parameters; answers whether it knew the function.
    std::function<bool(const QString& name, const QMap<QString, QString>& parameters)> functionHandler;
    std::function<QByteArray()> xmlProvider;
    std::function<QByteArray()> tallyProvider;

private slots:
    void onNewConnection();
    void onClientData();
    void onClientDisconnected();

private:
    /// Runs the client's complete lines, a pass at a time, while its replies are being taken.
    void readLines(QTcpSocket* client);
    /// Reads on at the next turn of the event loop, once.
    void queuePass(QTcpSocket* client);
    /// Closes a client that has let kMaxUnsentBytes pile up; true when it did.
    bool dropSlowReader(QTcpSocket* client);
    void dropLongLine(QTcpSocket* client);
    void dropHttp(QTcpSocket* client);
    void subscribe(QTcpSocket* client, const QString& topic);
    void unsubscribe(QTcpSocket* client, const QString& topic);
    QByteArray runFunction(const QString& line) const;
    void pushTo(bool Subscription::*topic, const QByteArray& message);

    QTcpServer* m_listener;
    QSet<QTcpSocket*> m_clients;
    QMap<QTcpSocket*, Subscription> m_subscriptions;
    QSet<QTcpSocket*> m_queuedPasses;
    PeerLogs m_log;
};

} // namespace sorvane
