/*
 * Drives a TcpApiServer over loopback sockets and checks its reply lines, its pushes to
 * subscribers and the conditions under which it closes a connection. The fixture starts the
 * server, connects one client and installs two hooks that record what reaches them, so a test can
 * compare the text on the wire with the calls behind it. The sockets do not block, so results are
 * awaited with waitFor instead of being read straight after a write. Several tests end by showing
 * that other connections are still served.
 */
#include "remote/TcpApiServer.h"
#include "support/Log.h"
#include "support/Wait.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

struct Call {
    QString name;
    QMap<QString, QString> parameters;
};

class TcpApi : public testing::Test {
protected:
    TcpApi()
    {
        // Counts the calls as well as answering them, so a test can tell how many requests the
        // server has worked through, apart from how many replies have arrived.
        server.tallyProvider = [this] {
            ++tallies;
            return tally;
        };
        // The call is recorded before its name is judged, so calls also holds the names that were
        // refused.
        server.functionHandler = [this](const QString& name, const QMap<QString, QString>& parameters) {
            calls.push_back({name, parameters});
            return name == "Cut" || name == "PreviewInput";
        };
        // Port 0 lets the system pick a free port, which the client then learns from serverPort().
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(server.start(0));
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    }

    /// Sends the text and returns the reply lines, without their CR LF, once @p lines have come.
    QStringList send(const QByteArray& text, int lines = 1)
    {
        client.write(text);
        QByteArray received;
        // A closed connection ends the wait too, so a test may ask for more lines than will come
        // and still get those that did.
        EXPECT_TRUE(waitFor([&] {
            received += client.readAll();
            return received.count("\r\n") >= lines || client.state() != QAbstractSocket::ConnectedState;
        }));
        // Splitting leaves whatever follows the last CR LF as a final entry: "A\r\nB\r\n" gives A,
        // B and an empty string. Removing it leaves the complete lines, and no lines at all if
        // nothing was received.
        QStringList replies = QString::fromUtf8(received).split("\r\n");
        replies.removeLast();
        return replies;
    }

    /// The server's side of the one connection it has.
    QTcpSocket* serverSide()
    {
        // Gives null before the server has its connection and also when it has two, so callers
        // test the result before using it.
        const QList<QTcpSocket*> sockets = server.findChildren<QTcpSocket*>();
        return sockets.size() == 1 ? sockets.front() : nullptr;
    }

    TcpApiServer server;
    QTcpSocket client;
    std::vector<Call> calls;
    // Read by the hook at each call, so a test may change it between requests.
    QByteArray tally = "012";
    int tallies = 0;
};

TEST_F(TcpApi, AnswersEachCommand)
{
    // The rows run in order on one connection, so the subscriptions made by earlier rows are still
    // in force for later ones.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"tally\n", {"TALLY OK 012"}},
        {"  SUBSCRIBE tally \r\n", {"SUBSCRIBE OK TALLY", "TALLY OK 012"}},
        {"subscribe acts\n", {"SUBSCRIBE OK ACTS"}},
        {"SUBSCRIBE news\n", {"SUBSCRIBE FAIL Unknown topic"}},
        {"UNSUBSCRIBE nothing\n", {"UNSUBSCRIBE OK"}},
        {"XML\n", {"XML 0"}},
        {"SUBSCRIBE\n", {"UNKNOWN COMMAND"}},
        {"FUNCTION   \n", {"UNKNOWN COMMAND"}},
        {"hello\n", {"UNKNOWN COMMAND"}},
        {"function Cut\n", {"FUNCTION OK"}},
        {"FUNCTION cut\n", {"FUNCTION FAIL Unknown function"}},
        {"FUNCTION  PreviewInput Input=3 Duration=700 =x junk Input=4\n", {"FUNCTION OK"}},
    };
    // The number of expected replies is also the number awaited. Subscribing to the tally
    // therefore waits for both the acknowledgement and the current tally; otherwise the second
    // line would turn up in the next row's replies.
    for (const auto& [line, replies] : cases)
        EXPECT_EQ(send(line, int(replies.size())), replies) << line.toStdString();

    // Three rows reach the handler, the refused "cut" among them; FUNCTION followed by blanks does
    // not. The assertion guards the indexing below.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Cut");
    EXPECT_EQ(calls[1].name, "cut");
    EXPECT_EQ(calls[2].name, "PreviewInput");
    // Input is given as 3 and then as 4, and the later value wins. "=x" has no key and "junk" has
    // no equals sign, so neither becomes a parameter.
    EXPECT_EQ(calls[2].parameters, (QMap<QString, QString>{{"Input", "4"}, {"Duration", "700"}}));
}

TEST_F(TcpApi, BlankLinesGetNoReplyAndQuitEndsAfterTheEarlierReplies)
{
    // Three lines are awaited though two are expected: the wait ends when the connection closes,
    // and the TALLY after QUIT must have brought nothing.
    EXPECT_EQ(send("   \n\nTALLY\nQUIT\nTALLY\n", 3), QStringList({"TALLY OK 012", "BYE"}));
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TcpApi, WithoutHooksFunctionsFailAndTheTallyIsZero)
{
    server.functionHandler = {};
    server.tallyProvider = {};
    EXPECT_EQ(send("FUNCTION Cut\n"), QStringList{"FUNCTION FAIL No handler"});
    EXPECT_EQ(send("TALLY\n"), QStringList{"TALLY OK 0"});
    // With a provider, this subscription brings a second line with the current tally; without one,
    // the acknowledgement stands alone.
    EXPECT_EQ(send("SUBSCRIBE TALLY\n"), QStringList{"SUBSCRIBE OK TALLY"});
}

TEST_F(TcpApi, PushesReachOnlyTheirSubscribers)
{
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] { return other.state() == QAbstractSocket::ConnectedState; }));
    // The replies are not looked at, but waiting for them ensures that the subscriptions are
    // settled before the pushes.
    send("SUBSCRIBE XML\n");
    send("SUBSCRIBE ACTS\n");
    send("UNSUBSCRIBE acts\n");

    server.pushXml("<a/>");
    server.pushActs("1");
    server.pushTally("1");
    // Sends nothing and just collects what was pushed. The 4 in the header is the length of
    // "<a/>".
    EXPECT_EQ(send("", 2), QStringList({"XML 4", "<a/>"}));
    EXPECT_TRUE(waitFor([&] { return server.findChildren<QTcpSocket*>().size() == 2; }));
    EXPECT_EQ(other.readAll(), "");
}

TEST_F(TcpApi, AnEndlessLineClosesTheConnection)
{
    // There is no line end in this data, so the server can never complete a command from it.
    client.write(QByteArray(TcpApiServer::kMaxLineBytes + 100, 'a'));
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));

    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // The socket keeps what is written while it is still connecting, so no wait for the connection
    // is needed.
    next.write("TALLY\n");
    EXPECT_TRUE(waitFor([&] { return next.canReadLine(); }));
    EXPECT_EQ(next.readLine(), "TALLY OK 012\r\n");
}

TEST_F(TcpApi, ARequestFromAWebPageClosesTheConnectionAndRunsNothingOfIt)
{
    const QByteArray body = "FUNCTION PreviewInput Input=1\nFUNCTION Cut\nFUNCTION FadeToBlack\n";
    // The first request shows itself by its request line, after one valid command; the other two
    // by a header alone, once in lower case. The body holds commands that would run if the lines
    // after the header were still read.
    const QByteArray requests[] = {
        "TALLY\nPOST / HTTP/1.1\r\nHost: 127.0.0.1:8099\r\nContent-Type: text/plain\r\n\r\n" + body,
        "Origin: http://10.0.0.9\r\n" + body,
        "user-agent: Mozilla/5.0\r\n" + body,
    };
    for (const QByteArray& request : requests) {
        QTcpSocket page;
        page.connectToHost(QHostAddress::LocalHost, server.serverPort());
        page.write(request);
        EXPECT_TRUE(waitFor([&] { return page.state() == QAbstractSocket::UnconnectedState; }));
    }
    EXPECT_EQ(tallies, 1); // What came before the request ran.
    EXPECT_TRUE(calls.empty());
    // Three connections are closed, but one message is expected for them all.
    EXPECT_EQ(logCount("TcpApiServer: closing a connection from 127.0.0.1 that speaks HTTP"), 1);
    EXPECT_EQ(send("FUNCTION Cut\n"), QStringList{"FUNCTION OK"}); // The others go on.
}

TEST_F(TcpApi, AFloodOfLinesTakesTurnsWithOtherClients)
{
    constexpr int kLines = 10'000; // Within what the kernel hands over in one read.
    // The other client is answered once before the flood, so that its turn does not wait on its own connection.
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, server.serverPort());
    other.write("TALLY\n");
    ASSERT_TRUE(waitFor([&] { return other.canReadLine(); }));
    EXPECT_EQ(other.readLine(), "TALLY OK 012\r\n");

    client.write(QByteArray("TALLY\n").repeated(kLines));
    // Hands the flood to the kernel at once, so that it is on its way before the other client's
    // line.
    client.flush();
    other.write("TALLY\n");
    ASSERT_TRUE(waitFor([&] { return other.canReadLine(); }));
    // Had the flood been answered in one go, the count would be near 10,000 by now.
    EXPECT_LT(tallies, kLines / 2) << "the other client waited for most of the flood";
    EXPECT_EQ(other.readLine(), "TALLY OK 012\r\n");

    QByteArray received;
    // Taking turns must not lose or repeat a reply, hence the exact count.
    EXPECT_TRUE(waitFor([&] { return (received += client.readAll()).count("\r\n") == kLines; }));
}

TEST_F(TcpApi, AClientThatDoesNotReadIsHeardAgainOnlyAsItsRepliesLeave)
{
    constexpr int kLines = 20'000;
    tally = QByteArray(1000, '0'); // Twenty megabytes of replies, far more than the kernel holds.
    // The client takes in one byte at most, so the kernel's buffers fill up and the replies pile
    // up on the server's side.
    client.setReadBufferSize(1);
    client.write(QByteArray("TALLY\n").repeated(kLines));
    ASSERT_TRUE(
        waitFor([&] { return serverSide() && serverSide()->bytesToWrite() > TcpApiServer::kPausingReplyBytes; }));
    // The reply that crosses the limit may still be added whole: 1000 digits, nine characters of
    // "TALLY OK " and CR LF make 1011 bytes, within the 1020 allowed.
    EXPECT_LE(serverSide()->bytesToWrite(), TcpApiServer::kPausingReplyBytes + tally.size() + 20);
    EXPECT_LT(tallies, kLines);

    // Zero lifts the limit, so the replies drain and the server can take up the remaining
    // requests.
    client.setReadBufferSize(0);
    qsizetype lines = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            lines += client.readAll().count("\r\n");
            return lines == kLines;
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
}

TEST_F(TcpApi, ASubscriberThatLetsPushesPileUpIsClosed)
{
    EXPECT_EQ(send("SUBSCRIBE TALLY\n", 2), QStringList({"SUBSCRIBE OK TALLY", "TALLY OK 012"}));
    client.setReadBufferSize(1);
    const QByteArray large(64 * 1024, '1');
    EXPECT_TRUE(waitFor([&] {
        // The push is part of the condition, so each check adds another 64 KiB to the backlog
        // until the server drops the subscriber.
        server.pushTally(large);
        return server.findChildren<QTcpSocket*>().isEmpty();
    }));
}

} // namespace
} // namespace sorvane::test
