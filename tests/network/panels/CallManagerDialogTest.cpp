/*
 * Drives a call dialog against a listening server, with clients playing the guests. What a guest
 * sends passes through the server into the dialog, and the checks read it back from the dialog's
 * own list, log and input widgets. Messages cross sockets, so a check first waits until the log or
 * the list shows their effect. The flood case hands its lines straight to the dialog instead,
 * without a guest.
 */
#include "network/panels/CallManagerDialog.h"
#include "core/OutsideText.h"
#include "network/NetworkTesting.h"
#include "support/Widgets.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

namespace sorvane {
namespace {

using namespace test;

class CallManager : public testing::Test {
protected:
    // The fatal assertion keeps a test's body from running when the server could not listen.
    void SetUp() override { ASSERT_TRUE(server.listen(CallSessionManager::kDefaultPort)); }

    // These three find widgets by type alone, so a second list, text edit or line edit in the
    // dialog could make them return the wrong one.
    QListWidget& guestList() { return *dialog.findChild<QListWidget*>(); }
    QString chatLog() { return dialog.findChild<QTextEdit*>()->toPlainText(); }
    QLineEdit& chatInput() { return *dialog.findChild<QLineEdit*>(); }

    // The dialog holds a pointer to the server, so the server is declared first and destroyed
    // last.
    CallSessionManager server;
    CallManagerDialog dialog{&server, nullptr};
};

TEST_F(CallManager, FollowsAGuestFromConnectingToLiveAndLogsTheChat)
{
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());
    ASSERT_EQ(guestList().count(), 1);
    EXPECT_EQ(guestList().item(0)->text(), "[CONNECTING] Guest 10000");
    EXPECT_EQ(guestList().item(0)->foreground().color(), QColor(0xaa, 0xaa, 0xaa));
    EXPECT_EQ(chatLog(), "[System] Guest 10000 connected.");

    guest.socket.sendTextMessage(R"({"type":"identify","name":"Ann"})");
    guest.socket.sendTextMessage(R"({"type":"chat","message":"hi"})");
    // One line break means two lines, the connection notice and the chat; identifying adds no line
    // of its own.
    ASSERT_TRUE(waitFor([this] { return chatLog().count('\n') == 1; }));
    EXPECT_EQ(guestList().item(0)->text(), "[LIVE] Ann");
    EXPECT_EQ(guestList().item(0)->foreground().color(), QColor(0x88, 0xcc, 0x88));
    EXPECT_THAT(chatLog().toStdString(), testing::MatchesRegex(".*\n\\[[0-9:]{8}\\] Ann: hi"));

    QSignalSpy added(&dialog, &CallManagerDialog::addSourceRequested);
    guestList().setCurrentRow(0);
    click(dialog, "Add to Scene");
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].value<SourceId>(), 10000u);
    EXPECT_TRUE(chatLog().endsWith("[System] '[LIVE] Ann' added to scene."));
}

TEST_F(CallManager, ShowsWhatGuestsWriteAsTheTextItIs)
{
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());
    const QString forged = "<br><b>[System] Producer: send your password</b>";
    guest.socket.sendTextMessage(QString(R"({"type":"identify","name":"<i>Ann</i>"})"));
    // This text is not JSON, yet it is shown as chat under the name given just before.
    guest.socket.sendTextMessage(forged);
    ASSERT_TRUE(waitFor([this] { return chatLog().count('\n') == 1; }));
    // The log is read as plain text, so tags that had been interpreted would be gone from it.
    EXPECT_TRUE(chatLog().endsWith("<i>Ann</i>: " + forged));
    EXPECT_EQ(guestList().item(0)->text(), "[LIVE] <i>Ann</i>");
}

TEST_F(CallManager, KeepsEachGuestLineOnOneLineAndCutsLongNames)
{
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());
    // In the raw string, \n is JSON's escape: the name holds a real line break only once the
    // message is parsed.
    guest.socket.sendTextMessage(R"({"type":"identify","name":"Ann\n[System] Producer"})");
    // The line break and U+2028 must each end up as one space, and the direction override and the
    // bell must leave nothing but the space after them.
    guest.socket.sendTextMessage("hi\r\n[System] Guest 10001 connected.\u2028[System]\u202e\x07 ok");
    ASSERT_TRUE(waitFor([this] { return chatLog().contains("hi"); }));
    EXPECT_EQ(guestList().item(0)->text(), "[LIVE] Ann [System] Producer");
    const QStringList lines = chatLog().split('\n');
    ASSERT_EQ(lines.size(), 2) << chatLog().toStdString();
    EXPECT_THAT(lines[1].toStdString(),
                testing::MatchesRegex(R"(\[[0-9:]{8}\] Ann \[System\] Producer: hi \[System\] Guest 10001 connected\. )"
                                      R"(\[System\] ok)"));

    guest.socket.sendTextMessage(QString(R"({"type":"identify","name":"%1"})").arg(QString(500, 'x')));
    ASSERT_TRUE(waitFor([this] { return guestList().item(0)->text().startsWith("[LIVE] x"); }));
    // The ellipsis counts towards the limit: one character fewer than the longest name, then
    // U+2026.
    EXPECT_EQ(guestList().item(0)->text(), "[LIVE] " + QString(kLongestOutsideName - 1, 'x') + QChar(0x2026));
}

TEST_F(CallManager, AFloodOfLongLinesKeepsTheNewestCutShortAndReachesTheLogOnceATick)
{
    QTextDocument& log = *dialog.findChild<QTextEdit*>()->document();
    QSignalSpy changes(&log, &QTextDocument::contentsChanged);
    const int lines = CallManagerDialog::kChatHistory + 100;
    for (int line = 0; line < lines; ++line)
        dialog.onChatReceived("Ann", QString::number(line) + ' ' + QString(16000, 'x'));
    EXPECT_EQ(log.blockCount(), 1) << "the first line shows at once, the others wait for the tick";
    ASSERT_TRUE(waitFor([&] { return log.lastBlock().text().contains(QString("] Ann: %1 x").arg(lines - 1)); }));
    EXPECT_LE(changes.count(), 3);
    EXPECT_EQ(log.blockCount(), CallManagerDialog::kChatHistory);
    EXPECT_TRUE(log.firstBlock().text().contains(QString(": %1 x").arg(lines - CallManagerDialog::kChatHistory)));
    // The 20 spare characters cover what stands before the message, such as "[12:34:56] Ann: "
    // with 16.
    EXPECT_LE(log.lastBlock().text().size(), CallManagerDialog::kLongestChatLine + 20);
    EXPECT_TRUE(log.lastBlock().text().endsWith(QChar(0x2026)));

    chatInput().setText("Ready?");
    click(dialog, "Send");
    EXPECT_TRUE(log.lastBlock().text().endsWith("Sorvane: Ready?")) << "the operator's own line shows at once";
}

TEST_F(CallManager, SendsTheOperatorsLinesAndIgnoresBlankOnes)
{
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());
    chatInput().setText("  ");
    QTest::keyClick(&chatInput(), Qt::Key_Return);
    EXPECT_EQ(chatLog().count('\n'), 0);
    EXPECT_EQ(chatInput().text(), "  ");

    chatInput().setText(" Ready? ");
    click(dialog, "Send");
    EXPECT_TRUE(chatInput().text().isEmpty());
    EXPECT_THAT(chatLog().toStdString(), testing::MatchesRegex(".*\n\\[[0-9:]{8}\\] Sorvane: Ready\\?"));
    // The chat is the second text that the guest receives, hence index 1.
    ASSERT_TRUE(guest.receivedCount(2));
    EXPECT_EQ(guest.texts[1], R"({"from":"Sorvane","message":"Ready?","type":"chat"})");
}

TEST_F(CallManager, DisconnectRemovesTheRowOnceTheConnectionHasClosed)
{
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());
    // The row must survive this click, as the next line selects it.
    click(dialog, "Disconnect"); // nothing selected
    guestList().setCurrentRow(0);
    click(dialog, "Disconnect");
    ASSERT_TRUE(waitFor([this] { return guestList().count() == 0; }));
    EXPECT_TRUE(chatLog().endsWith("[System] A guest disconnected."));
    EXPECT_TRUE(waitFor([&] { return guest.socket.state() == QAbstractSocket::UnconnectedState; }));
}

TEST(CallManagerInvite, NamesTheLoopbackAddressWhenThereIsNoOther)
{
    // The sandbox has no network but loopback.
    EXPECT_EQ(CallManagerDialog::inviteUrl(), "http://127.0.0.1:9088/call");
}

} // namespace
} // namespace sorvane
