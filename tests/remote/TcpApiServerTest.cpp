#include "remote/TcpApiServer.h"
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
        server.tallyProvider = [] { return QByteArray("012"); };
        server.functionHandler = [this](const QString& name, const QMap<QString, QString>& parameters) {
            calls.push_back({name, parameters});
            return name == "Cut" || name == "PreviewInput";
        };
        EXPECT_TRUE(server.start(0));
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    }

    /// Sends the text and returns the reply lines, without their CR LF, once @p lines have come.
    QStringList send(const QByteArray& text, int lines = 1)
    {
        client.write(text);
        QByteArray received;
        EXPECT_TRUE(waitFor([&] {
            received += client.readAll();
            return received.count("\r\n") >= lines || client.state() != QAbstractSocket::ConnectedState;
        }));
        QStringList replies = QString::fromUtf8(received).split("\r\n");
        replies.removeLast();
        return replies;
    }

    TcpApiServer server;
    QTcpSocket client;
    std::vector<Call> calls;
};

TEST_F(TcpApi, AnswersEachCommand)
{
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
    for (const auto& [line, replies] : cases)
        EXPECT_EQ(send(line, int(replies.size())), replies) << line.toStdString();

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Cut");
    EXPECT_EQ(calls[1].name, "cut");
    EXPECT_EQ(calls[2].name, "PreviewInput");
    EXPECT_EQ(calls[2].parameters, (QMap<QString, QString>{{"Input", "4"}, {"Duration", "700"}}));
}

TEST_F(TcpApi, BlankLinesGetNoReplyAndQuitEndsAfterTheEarlierReplies)
{
    EXPECT_EQ(send("   \n\nTALLY\nQUIT\nTALLY\n", 3), QStringList({"TALLY OK 012", "BYE"}));
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(TcpApi, WithoutHooksFunctionsFailAndTheTallyIsZero)
{
    server.functionHandler = {};
    server.tallyProvider = {};
    EXPECT_EQ(send("FUNCTION Cut\n"), QStringList{"FUNCTION FAIL No handler"});
    EXPECT_EQ(send("TALLY\n"), QStringList{"TALLY OK 0"});
    EXPECT_EQ(send("SUBSCRIBE TALLY\n"), QStringList{"SUBSCRIBE OK TALLY"});
}

TEST_F(TcpApi, PushesReachOnlyTheirSubscribers)
{
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(waitFor([&] { return other.state() == QAbstractSocket::ConnectedState; }));
    send("SUBSCRIBE XML\n");
    send("SUBSCRIBE ACTS\n");
    send("UNSUBSCRIBE acts\n");

    server.pushXml("<a/>");
    server.pushActs("1");
    server.pushTally("1");
    EXPECT_EQ(send("", 2), QStringList({"XML 4", "<a/>"}));
    EXPECT_TRUE(waitFor([&] { return server.findChildren<QTcpSocket*>().size() == 2; }));
    EXPECT_EQ(other.readAll(), "");
}

TEST_F(TcpApi, AnEndlessLineClosesTheConnection)
{
    client.write(QByteArray(TcpApiServer::kMaxLineBytes + 100, 'a'));
    EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));

    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, server.serverPort());
    next.write("TALLY\n");
    EXPECT_TRUE(waitFor([&] { return next.canReadLine(); }));
    EXPECT_EQ(next.readLine(), "TALLY OK 012\r\n");
}

} // namespace
} // namespace sorvane::test
