/*
 * Checks the video call server from both ends of real WebSocket connections, and the source that
 * stands for each guest. The server greets a guest, announces a source for it and feeds that
 * source with pictures and sound, while texts become names or chat. Other tests break the limits
 * on message size, rate, seats, origin, masking and unread data, and check that the offender is
 * closed while others carry on. Messages on one connection keep their order, so a later one that
 * has arrived often proves what became of an earlier one.
 */
#include "NetworkTesting.h"
#include "core/SendBacklog.h"
#include "network/CallSessionManager.h"
#include "support/Log.h"
#include "support/WebSocketFlood.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <list>
#include <random>

namespace sorvane {
namespace {

using namespace test;

/// A call server with its guests' sources, as the main window would start them.
class CallServer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(CallSessionManager::kDefaultPort));
        QObject::connect(&server, &CallSessionManager::sourceAdded,
                         [this](const std::shared_ptr<CallSource>& source, const QString& name) {
                             source->start();
                             sources.push_back(source);
                             names << name;
                         });
        // The state of the first source is noted at the moment of removal, which shows whether the
        // server stopped it before announcing that it is gone. Error stands for not seen yet.
        QObject::connect(&server, &CallSessionManager::sourceRemoved, [this](SourceId id) {
            removed.push_back(id);
            stateWhenRemoved = sources.empty() ? SourceState::Error : sources.front()->state();
        });
    }

    // Returns once the guest has been welcomed, so its first text is already there. The reference
    // stays valid when more guests join, because a list does not move its elements.
    GuestClient& join()
    {
        GuestClient& guest = guests.emplace_back(server.port());
        EXPECT_TRUE(guest.connected());
        return guest;
    }

    CallSessionManager server;
    std::vector<std::shared_ptr<CallSource>> sources;
    QStringList names;
    std::vector<SourceId> removed;
    SourceState stateWhenRemoved = SourceState::Error;
    std::list<GuestClient> guests;
};

TEST_F(CallServer, WelcomesEachGuestUnderANumberThatIsNeverReused)
{
    GuestClient& first = join();
    // QJsonObject writes its keys in alphabetical order, which is why whole messages can be
    // compared as text.
    EXPECT_EQ(first.texts.front(), R"({"guestId":10000,"message":"Connected to Sorvane Call","type":"welcome"})");
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->info().id, 10000u);
    EXPECT_EQ(sources[0]->info().name, "Call: Guest 10000");
    EXPECT_EQ(sources[0]->socket(), server.guests().front().socket);
    EXPECT_EQ(names, QStringList{"Guest 10000"});

    // Aborting drops the connection without a closing handshake, so the server has to notice the
    // loss itself.
    first.socket.abort(); // gone without a word
    ASSERT_TRUE(waitFor([this] { return !removed.empty(); }));
    EXPECT_EQ(removed, std::vector<SourceId>{10000});
    EXPECT_EQ(stateWhenRemoved, SourceState::Idle);
    EXPECT_TRUE(logged("guest 'Guest 10000' disconnected"));

    // The seat is empty again, but its number 10000 is spent and the newcomer gets 10001.
    join();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1]->info().id, 10001u);
}

TEST_F(CallServer, TakesTheNextPortWhenOneIsTakenAndGivesUpAfterTen)
{
    QTcpServer squatter;
    // Taken on all IPv4 addresses, the same as the server listens on; otherwise both might be able
    // to hold the port.
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, 8100));
    CallSessionManager second;
    ASSERT_TRUE(second.listen(8100));
    EXPECT_EQ(second.port(), 8101);
    EXPECT_TRUE(logged("port 8100 was taken — listening on ws://0.0.0.0:8101 instead"));

    std::list<QTcpServer> squatters;
    // These are the ten ports from 8110 to 8119 that the server tries before it gives up. One left
    // free would let it start.
    for (quint16 port = 8110; port < 8120; ++port)
        ASSERT_TRUE(squatters.emplace_back().listen(QHostAddress::AnyIPv4, port));
    // The second server logged about taken ports as well, so the count below needs an empty log.
    clearLog();
    CallSessionManager third;
    EXPECT_FALSE(third.listen(8110));
    EXPECT_EQ(logCount("unavailable"), 10);
    EXPECT_TRUE(logged("no free port in [8110..8119]"));
}

TEST_F(CallServer, IdentifyRenamesTheGuestAndIsAnsweredUnlessTheNameIsBlank)
{
    GuestClient& guest = join();
    QSignalSpy identified(&server, &CallSessionManager::guestIdentified);

    guest.socket.sendTextMessage(R"({"type":"identify","name":"  Ann  "})");
    ASSERT_TRUE(guest.receivedCount(2));
    EXPECT_EQ(guest.texts[1], R"({"name":"Ann","type":"identified"})");
    EXPECT_EQ(identified.count(), 1);
    EXPECT_EQ(sources[0]->guestName(), "Ann");
    EXPECT_EQ(server.guests().front().guestName, "Ann");

    // A blank name gets no answer. If it did, that answer would be the third text in place of the
    // one for Bea.
    guest.socket.sendTextMessage(R"({"type":"identify","name":"   "})");
    guest.socket.sendTextMessage(R"({"type":"identify","name":"Bea"})");
    ASSERT_TRUE(guest.receivedCount(3));
    EXPECT_EQ(guest.texts[2], R"({"name":"Bea","type":"identified"})");
    EXPECT_EQ(identified.count(), 2);

    // The guest gets its name back as it wrote it; only the log keeps to one line.
    guest.socket.sendTextMessage(R"({"type":"identify","name":"Cy\n[error] disk full"})");
    ASSERT_TRUE(guest.receivedCount(4));
    EXPECT_EQ(guest.texts[3], R"({"name":"Cy\n[error] disk full","type":"identified"})");
    EXPECT_TRUE(logged("guest identified as 'Cy [error] disk full'"));
}

TEST_F(CallServer, TextThatIsNoMessageArrivesAsChatAndUnknownTypesAreIgnored)
{
    GuestClient& guest = join();
    QSignalSpy chat(&server, &CallSessionManager::chatMessageReceived);
    // Text that is no JSON object is passed on as it stands, and a chat without a message gives an
    // empty line. The unknown type "wave" gives nothing: it was sent before "last", so it would
    // have shown up among the five.
    for (const char* text : {"hello", "[1,2]", R"({"type":"chat"})", R"({"type":"wave","message":"x"})", "{\"type",
                             R"({"type":"chat","message":"last"})"})
        guest.socket.sendTextMessage(text);
    ASSERT_TRUE(waitFor([&] { return chat.count() == 5; }));

    QStringList messages;
    for (const QList<QVariant>& arguments : chat) {
        EXPECT_EQ(arguments[0].toString(), "Guest 10000");
        messages << arguments[1].toString();
    }
    EXPECT_EQ(messages, (QStringList{"hello", "[1,2]", "", "{\"type", "last"}));
}

TEST_F(CallServer, HostChatGoesToEveryGuest)
{
    GuestClient& ann = join();
    GuestClient& bea = join();
    QSignalSpy chat(&server, &CallSessionManager::chatMessageReceived);
    server.sendChat("Sorvane", "On air in 10");
    ASSERT_TRUE(ann.receivedCount(2));
    ASSERT_TRUE(bea.receivedCount(2));
    const QString expected = R"({"from":"Sorvane","message":"On air in 10","type":"chat"})";
    EXPECT_EQ(ann.texts[1], expected);
    EXPECT_EQ(bea.texts[1], expected);
    // The host's own line is not reported back as a message received, so whoever sends it has to
    // show it.
    EXPECT_EQ(chat.count(), 0);
}

TEST_F(CallServer, TheProgramPictureGoesOnlyToItsGuestBehindItsMarker)
{
    GuestClient& ann = join();
    GuestClient& bea = join();
    QList<QByteArray> annPictures, beaPictures;
    QObject::connect(&ann.socket, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { annPictures << m; });
    QObject::connect(&bea.socket, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { beaPictures << m; });
    ASSERT_EQ(sources.size(), 2u);

    server.sendProgramFrame(sources[0]->socket(), "first");
    // An empty picture and a missing socket are both skipped. "second" follows on the same
    // connection, so a stray message for the empty picture would land between the two.
    server.sendProgramFrame(sources[0]->socket(), {});
    server.sendProgramFrame(nullptr, "nobody");
    server.sendProgramFrame(sources[0]->socket(), "second");
    server.sendProgramFrame(sources[1]->socket(), "third");

    ASSERT_TRUE(waitFor([&] { return annPictures.size() >= 2 && !beaPictures.isEmpty(); }));
    // The length is given because the marker ends in a zero byte that belongs to it.
    const QByteArray marker("PGM\0", 4);
    EXPECT_EQ(annPictures, (QList<QByteArray>{marker + "first", marker + "second"}));
    EXPECT_EQ(beaPictures, QList<QByteArray>{marker + "third"});
}

TEST_F(CallServer, GuestPicturesArriveUprightAndBadOnesChangeNothing)
{
    GuestClient& guest = join();
    guest.socket.sendBinaryMessage(twoToneJpeg({320, 240}, Qt::red, Qt::blue));
    ASSERT_TRUE(waitFor([this] { return sources[0]->frameCount() == 1; }));
    const FramePtr frame = sources[0]->acquireFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 320);
    // Four bytes for each of the 320 pixels, without padding.
    EXPECT_EQ(frame->stride, 1280);
    EXPECT_EQ(frame->sequence, 1u);
    // The tolerance allows for the loss in JPEG; the points lie well away from the border between
    // the two colours.
    EXPECT_THAT(pixelAt(*frame, {10, 10}), ColorNear(Qt::red, 12));
    EXPECT_THAT(pixelAt(*frame, {10, 230}), ColorNear(Qt::blue, 12));

    // A picture that claims to be 65000 pixels square, a broken one and the bare audio marker.
    QByteArray enormous = twoToneJpeg({16, 16}, Qt::green, Qt::green);
    // This is the JPEG marker that starts the frame header. Two bytes of length and one of
    // precision follow it, so height and width begin at offset 5, and 0xfde8 is 65000.
    const qsizetype sof = enormous.indexOf("\xff\xc0");
    ASSERT_GT(sof, 0);
    enormous.replace(sof + 5, 4, QByteArray("\xfd\xe8\xfd\xe8", 4));
    int failures = 0;
    // Each is sent only after the failure before it was logged, so none can be replaced by the
    // next one before it is decoded. The audio marker without any sound is taken for a picture of
    // 4 bytes.
    for (const QByteArray& bad : {enormous, QByteArray("\xff\xd8\xff garbage"), QByteArray("AUD\0", 4)}) {
        guest.socket.sendBinaryMessage(bad);
        ASSERT_TRUE(waitFor([&] { return logCount("failed to decode JPEG frame") == failures + 1; }));
        ++failures;
    }
    EXPECT_TRUE(logged("failed to decode JPEG frame (4 bytes)"));
    EXPECT_EQ(sources[0]->frameCount(), 1u);
    // The same pointer as before: a bad picture must not replace the last good one.
    EXPECT_EQ(sources[0]->acquireFrame(), frame);
}

TEST_F(CallServer, AudioChunksAreReadAsLittleEndianFloats)
{
    GuestClient& guest = join();
    QByteArray chunk("AUD\0", 4);
    for (const float sample : {0.5f, -0.25f})
        chunk.append(reinterpret_cast<const char*>(&sample), sizeof sample);
    guest.socket.sendBinaryMessage(chunk + "xyz"); // a broken float at the end is left out
    // Two bytes after the marker make no whole float, so this chunk adds no sample.
    guest.socket.sendBinaryMessage(QByteArray("AUD\0ab", 6));
    // Serves as a fence: once the text is logged, the sound sent before it has been read.
    guest.socket.sendTextMessage("sync");
    ASSERT_TRUE(waitFor([] { return logged("chat from 'Guest 10000': sync"); }));

    int channels = 0;
    int rate = 0;
    // The chunk says nothing about its format, so two channels at 48000 Hz are assumed by the
    // source.
    EXPECT_EQ(sources[0]->pullAudio(&channels, &rate), (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 48000);
}

TEST_F(CallServer, AGuestSendingMoreThanAnyPictureIsClosedBeforeTheMessageIsHeld)
{
    GuestClient& ann = join();
    // Joins as the second guest and therefore has number 10001.
    FloodingPeer flood;
    ASSERT_TRUE(flood.open(server.port()));
    ASSERT_TRUE(waitFor([this] { return sources.size() == 2; }));

    constexpr qint64 kFlood = 64 * 1024 * 1024;
    ASSERT_TRUE(flood.sendUntilClosed(FloodingPeer::Kind::Binary, kFlood));
    // The connection must end partway through the message. Growth below 16 MiB against a message
    // of 64 MiB shows that it was not collected whole first.
    EXPECT_LT(flood.sent, kFlood);
    EXPECT_LT(flood.growth, 16 * 1024 * 1024);
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    EXPECT_EQ(removed.front(), 10001u);
    EXPECT_TRUE(logged("guest 'Guest 10001' sent a message too large"));

    // The other guest must still be served after the flood has been cut off.
    ann.socket.sendTextMessage(R"({"type":"identify","name":"Ann"})");
    EXPECT_TRUE(ann.receivedCount(2));
    EXPECT_EQ(server.guests().size(), 1);
}

TEST_F(CallServer, APictureOfAnyRealSizeArrivesButATextLongerThanAChatLineCloses)
{
    // Noise compresses worst of all: a 1920 × 1080 picture of it is megabytes.
    QImage noise(1920, 1080, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random();
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "JPEG", 95);
    // Makes sure that the noise did produce a large picture. Otherwise the test would pass without
    // coming near the limit.
    ASSERT_GT(picture.size(), 1024 * 1024);

    GuestClient& guest = join();
    QSignalSpy chat(&server, &CallSessionManager::chatMessageReceived);
    guest.socket.sendBinaryMessage(picture);
    // Exactly the longest text allowed, which must arrive; one character more closes the
    // connection below.
    guest.socket.sendTextMessage(QString(CallSessionManager::kMaxTextLength, 'a'));
    ASSERT_TRUE(waitFor([&] { return chat.count() == 1 && sources[0]->frameCount() == 1; }));

    guest.socket.sendTextMessage(QString(CallSessionManager::kMaxTextLength + 1, 'a'));
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    EXPECT_EQ(chat.count(), 1);
    EXPECT_TRUE(waitFor([&] { return guest.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(guest.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
}

TEST_F(CallServer, ATextLongerThanAChatLineIsRefusedWhileItsFramesArrive)
{
    FloodingPeer flood;
    ASSERT_TRUE(flood.open(server.port()));
    ASSERT_TRUE(waitFor([this] { return sources.size() == 1; }));

    // Far less than a picture may be, so that only the chat line's own bound can close it.
    ASSERT_TRUE(flood.sendUnfinishedTextUntilClosed(4096, 1024 * 1024));
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    EXPECT_TRUE(logged("guest 'Guest 10000' sent a message too large"));
}

TEST_F(CallServer, TurnsAwayAGuestBeyondTheLastSeatWithAReasonUntilASeatIsFree)
{
    for (qsizetype seat = 0; seat < CallSessionManager::kMaxGuests; ++seat)
        join();
    // Not made by join(), which expects a welcome that this guest must not get.
    GuestClient late(server.port());
    ASSERT_TRUE(waitFor([&] { return late.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(late.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_EQ(late.socket.closeReason(), CallSessionManager::kFullReason);
    EXPECT_TRUE(late.texts.isEmpty()) << "no welcome";
    EXPECT_EQ(qsizetype(sources.size()), CallSessionManager::kMaxGuests);
    EXPECT_TRUE(logged("a guest was turned away, the call has 16 guests already"));

    guests.front().socket.close();
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    join();
    // The 16 seats took 10000 to 10015, so the next guest is 10016. Had the late one used up a
    // number, it would be 10017.
    EXPECT_EQ(sources.back()->info().id, CallSessionManager::kFirstGuestId + CallSessionManager::kMaxGuests)
        << "a guest turned away takes no number";
}

TEST_F(CallServer, OnlyTheGuestPageOfThisStudioMayJoin)
{
    server.setPagePort(9088);
    // A foreign host, the right host with another port, and the "null" that browsers send for
    // pages without an origin of their own.
    for (const QString origin : {"http://evil.example", "http://127.0.0.1:8000", "null"}) {
        GuestClient foreign(server.port(), origin);
        ASSERT_TRUE(waitFor([&] { return foreign.socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(foreign.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated) << origin.toStdString();
        EXPECT_TRUE(foreign.texts.isEmpty()) << "no welcome";
    }
    EXPECT_TRUE(sources.empty());
    EXPECT_TRUE(logged("a page of 'http://evil.example' may not join the call"));

    GuestClient page(server.port(), "http://127.0.0.1:9088");
    EXPECT_TRUE(page.connected());
    join(); // A program names no page.
    EXPECT_EQ(sources.size(), 2u);

    // A page under a name that resolves here is, to its browser, the same origin as the host it names.
    FloodingPeer rebound;
    // Here the address connected to is right, but the handshake names another host.
    ASSERT_TRUE(rebound.open(server.port(), "evil.example"));
    ASSERT_TRUE(rebound.awaitClose());
    EXPECT_FALSE(rebound.received.contains("welcome"));
    EXPECT_EQ(sources.size(), 2u);
    EXPECT_TRUE(logged("a page for the host 'evil.example' may not join the call"));
}

TEST_F(CallServer, AFrameWithoutAMaskClosesTheConnection)
{
    FloodingPeer peer;
    ASSERT_TRUE(peer.open(server.port()));
    ASSERT_TRUE(waitFor([this] { return sources.size() == 1; }));
    QSignalSpy chat(&server, &CallSessionManager::chatMessageReceived);
    // WebSocket clients must mask what they send. This first text still comes through as chat, but
    // it marks the connection for closing, so the second must not.
    peer.sendUnmasked("hello");
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    peer.sendUnmasked("again");
    EXPECT_TRUE(waitFor([&] { return peer.socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_LE(chat.count(), 1);
    EXPECT_TRUE(logged("guest 'Guest 10000' sent a frame without a mask, it is let go"));

    GuestClient& browser = join(); // Masks every frame, however large.
    browser.socket.sendTextMessage(R"({"type":"chat","message":"hi"})");
    // Large enough to reach the server in many reads, so the check for masks has to keep its place
    // inside a long frame and not take picture bytes for a new header.
    browser.socket.sendBinaryMessage(QByteArray(3 * 1024 * 1024, 'x'));
    // The count includes the one unmasked "hello" from before. A third would mean that "again" had
    // got through.
    EXPECT_TRUE(waitFor([&] { return chat.count() == 2; }));
    browser.socket.sendTextMessage(R"({"type":"identify","name":"Ann"})");
    EXPECT_TRUE(browser.receivedCount(2));
    EXPECT_EQ(removed.size(), 1u);
}

TEST_F(CallServer, AGuestThatNeverReadsItsPongsIsLetGoAtItsBound)
{
    FloodingPeer peer;
    ASSERT_TRUE(peer.open(server.port()));
    ASSERT_TRUE(waitFor([this] { return sources.size() == 1; }));
    // Without a bound, every ping sent is answered into memory, and the connection stays.
    ASSERT_TRUE(peer.pingWithoutReadingUntilClosed(256 * SendBacklog::kMaxUnsentBytes));
    // Wider than the bound itself, because the socket buffers on both sides take in data before
    // the backlog starts to grow.
    EXPECT_LT(peer.sent, 64 * SendBacklog::kMaxUnsentBytes);
    ASSERT_TRUE(waitFor([this] { return removed.size() == 1; }));
    EXPECT_TRUE(logged("guest 'Guest 10000' does not read what it is sent, it is let go"));
}

TEST(CallServerLimits, BoundsEachGuestsMessagesAndSumsUpWhatItWouldLog)
{
    // The clock stands still until the test moves it, so all the texts below fall into one instant
    // however slowly they arrive.
    TimePoint now = steadyNow();
    CallSessionManager server(nullptr, [&now] { return now; });
    ASSERT_TRUE(server.listen(8120));
    QSignalSpy chat(&server, &CallSessionManager::chatMessageReceived);
    std::shared_ptr<CallSource> source;
    QObject::connect(&server, &CallSessionManager::sourceAdded,
                     [&](const std::shared_ptr<CallSource>& added) { source = added; });
    GuestClient guest(server.port());
    ASSERT_TRUE(guest.connected());

    for (int i = 0; i < 20; ++i)
        guest.socket.sendTextMessage(QString(R"({"type":"identify","name":"n%1"})").arg(i));
    // Sound is taken whatever the pace: once it is in, every message before it has been read.
    guest.socket.sendBinaryMessage(QByteArray("AUD\0\0\0\0\0", 8));
    ASSERT_TRUE(waitFor([&] { return source && !source->pullAudio(nullptr, nullptr).empty(); }));
    // One second earns the guest new messages, enough for the two that follow.
    now += std::chrono::seconds(1);
    guest.socket.sendTextMessage(R"({"type":"identify","name":"late"})");
    guest.socket.sendTextMessage(QString(R"({"type":"chat","message":"%1"})").arg(QString(1000, 'x')));
    // The answers come in order: once the late name's is in, every earlier one is.
    ASSERT_TRUE(waitFor([&] {
        return chat.count() == 1 && !guest.texts.isEmpty() &&
               guest.texts.back() == R"({"name":"late","type":"identified"})";
    }));

    // The burst allows n0 to n9; n10 to n19 are dropped without an answer.
    EXPECT_EQ(guest.texts.size(), 1 + qsizetype(CallSessionManager::kTextBurst) + 1)
        << "the welcome, ten names and the late one";
    // Eleven names were accepted. Five are logged one by one, five are held back, and the line for
    // "late" a second later carries their number.
    EXPECT_EQ(logCount("guest identified as"), 6);
    EXPECT_TRUE(logged("guest identified as 'late' (5 more like it)"));
    // Of the ten dropped messages five are logged at once. The rest come out as one line with "4
    // more like it" when the guest leaves: 5 + 1 + 4.
    EXPECT_EQ(logCount("sends more than 5 messages a second"), 5);
    // A long chat is cut in the log so that it fits the limit together with its ellipsis. The
    // signal above is checked only for its count.
    const QString shown = QString(CallSessionManager::kLongestLoggedChat - 1, 'x') + QChar(0x2026);
    EXPECT_TRUE(logged("chat from 'late': " + shown));
    EXPECT_FALSE(logged(QString(CallSessionManager::kLongestLoggedChat, 'x')));

    guest.socket.close();
    ASSERT_TRUE(waitFor([] { return logged("guest 'late' disconnected"); }));
    EXPECT_TRUE(logged("guest 'n9' sends more than 5 messages a second, the others are dropped (4 more like it)"))
        << "what was held back is summed up as the guest leaves";
}

TEST(CallSource, DecodesOnlyTheNewestPicturesWithinTheCameraRate)
{
    TimePoint now = steadyNow();
    CallSource source(7, "Call: room", nullptr, [&now] { return now; });
    source.start();
    // All twenty arrive in the same instant, so only as many as the burst allows may be decoded.
    for (int i = 0; i < 20; ++i)
        source.onJpegFrame(twoToneJpeg({32, 32}, Qt::red, Qt::red));
    // A second later there is room again, so the blue picture is let in and ends up as the one
    // shown.
    now += std::chrono::seconds(1);
    source.onJpegFrame(twoToneJpeg({32, 32}, Qt::blue, Qt::blue));
    ASSERT_TRUE(waitFor([&] {
        const FramePtr frame = source.acquireFrame();
        return frame && pixelAt(*frame, {2, 2}).blue() > 200;
    }));
    // An upper bound, not an exact count, because a picture still waiting may be replaced by a
    // newer one before it is decoded.
    EXPECT_LE(source.frameCount(), uint64_t(CallSource::kPictureBurst) + 1);
}

TEST(CallSource, KeepsOnlyTheNewestPictureAndOnlyWhileActive)
{
    CallSource source(7, "Call: room");
    // Before start() a picture is dropped, not kept for later: the first one after it is still
    // number 1.
    source.onJpegFrame(twoToneJpeg({32, 32}, Qt::red, Qt::red));
    EXPECT_EQ(source.frameCount(), 0u);
    EXPECT_FALSE(source.acquireFrame());

    source.start();
    source.onJpegFrame(twoToneJpeg({32, 32}, Qt::red, Qt::red));
    // Waits for the first picture, so that the second cannot overtake it and leave the count at 1.
    ASSERT_TRUE(waitFor([&] { return source.frameCount() == 1; }));
    source.onJpegFrame(twoToneJpeg({48, 16}, Qt::green, Qt::green));
    ASSERT_TRUE(waitFor([&] { return source.frameCount() == 2; }));
    const FramePtr frame = source.acquireFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sequence, 2u);
    EXPECT_THAT(pixelAt(*frame, {2, 2}), ColorNear(Qt::green, 12));
    EXPECT_EQ(source.acquireFrame(), frame);
    // The size reported follows the latest picture, here 48 wide instead of 32.
    EXPECT_EQ(source.info().width, 48);
    EXPECT_EQ(source.info().fps, 30.0);

    source.stop();
    // Stopping twice is allowed, and the second call does nothing, not even log.
    source.stop();
    EXPECT_EQ(logCount("CallSource 'Call: room' (id=7) stopped"), 1);
    EXPECT_FALSE(source.acquireFrame());
}

TEST(CallSource, BuffersAboutOneSecondOfSoundInWholeChunks)
{
    CallSource source(7, "Call: room");
    // One second of stereo is 96000 samples. 95000 is still below that, so the next 9600 are taken
    // whole, to 104600. The buffer is then over the mark, and the third push adds nothing to its
    // size; no chunk is cut to fit.
    source.pushAudio(std::vector<float>(95000, 0.1f), 2, 48000);
    source.pushAudio(std::vector<float>(9600, 0.2f), 2, 48000);
    source.pushAudio(std::vector<float>(9600, 0.3f), 2, 48000);
    int channels = 0;
    int rate = 0;
    EXPECT_EQ(source.pullAudio(&channels, &rate).size(), 104600u);
    // Pulling hands over everything and leaves the buffer empty.
    EXPECT_TRUE(source.pullAudio(&channels, &rate).empty());
}

TEST(CallSource, ReportsItsGuestAndAFixedCategory)
{
    CallSource source(7, "Call: room");
    EXPECT_EQ(source.propertySchema(), (QJsonObject{{"guestName", ""}}));
    source.setProperty("guestName", "Ann");
    // Property names must match in case, so this changes nothing, and neither does setting the
    // category of a call.
    source.setProperty("GuestName", "ignored");
    source.setCategory("Appel vidéo");
    EXPECT_EQ(source.propertySchema(), (QJsonObject{{"guestName", "Ann"}}));
    EXPECT_EQ(source.category(), "Video Call");
}

} // namespace
} // namespace sorvane
