/*
 * Checks the limit on bytes left waiting in a socket, and the detection of WebSocket frames that
 * carry no mask. The backlog tests join two real local sockets, write from the accepted end and
 * watch both check() and the callback, which stores the unsent count in letGoWith. The mask test
 * feeds hand-built frames cut into pieces of several sizes.
 */
#include "core/SendBacklog.h"
#include "core/MaskedFrames.h"
#include "support/Wait.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <optional>

namespace sorvane::test {
namespace {

using namespace std::chrono_literals;

/// A connection whose far end reads nothing, with little room in the kernel on either side, so that what this side
/// writes soon waits in the socket.
struct StalledPeer {
    StalledPeer()
    {
        EXPECT_TRUE(listener.listen(QHostAddress::LocalHost));
        client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        // Qt stops reading once its own buffer holds this one byte, so the rest fills the small
        // kernel buffers and then waits on the sending side.
        client.setReadBufferSize(1);
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        // The pointer stays null until the connection arrives. The listener is the parent of the
        // accepted socket and deletes it.
        EXPECT_TRUE(waitFor([&] { return (transport = listener.nextPendingConnection()) != nullptr; }));
        transport->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 4096);
    }

    QTcpServer listener;
    QTcpSocket client;
    QTcpSocket* transport = nullptr;
    QObject socket; ///< Stands for the WebSocket above the connection.
    std::optional<qint64> letGoWith;
};

TEST(SendBacklog, APeerThatTakesNothingIsLetGoBeyondTheBoundOrOnceItsBytesHaveWaited)
{
    StalledPeer beyond;
    SendBacklog bound(beyond.socket, *beyond.transport, 1024, [&](qint64 unsent) { beyond.letGoWith = unsent; });
    beyond.transport->write(QByteArray(SendBacklog::kMaxUnsentBytes / 2, 'x'));
    EXPECT_TRUE(bound.check());
    // Together with the half written before, one and a half times the limit has now been written.
    beyond.transport->write(QByteArray(SendBacklog::kMaxUnsentBytes, 'x'));
    EXPECT_FALSE(bound.check());
    ASSERT_TRUE(beyond.letGoWith);
    EXPECT_GT(*beyond.letGoWith, SendBacklog::kMaxUnsentBytes);
    EXPECT_EQ(SendBacklog::of(&beyond.socket), &bound);

    StalledPeer waited;
    SendBacklog wait(
        waited.socket, *waited.transport, 1024, [&](qint64 unsent) { waited.letGoWith = unsent; }, 200ms);
    waited.transport->write(QByteArray(256 * 1024, 'x'));
    EXPECT_TRUE(wait.check());
    EXPECT_FALSE(waited.letGoWith);
    // No further check() is called here, so the callback has to come from the backlog's own 200 ms
    // wait.
    EXPECT_TRUE(waitFor([&] { return waited.letGoWith.has_value(); }));
    EXPECT_GT(*waited.letGoWith, 0);
}

TEST(SendBacklog, APeerThatReadsIsKept)
{
    StalledPeer reader;
    SendBacklog wait(
        reader.socket, *reader.transport, 1024, [&](qint64 unsent) { reader.letGoWith = unsent; }, 200ms);
    // Zero lifts the read limit. Each round below waits for its chunk to arrive, so the 512 KiB
    // written in all do not pile up.
    reader.client.setReadBufferSize(0);
    const QByteArray chunk(64 * 1024, 'x');
    qint64 received = 0;
    QObject::connect(&reader.client, &QTcpSocket::readyRead, [&] { received += reader.client.readAll().size(); });
    for (int i = 0; i < 8; ++i) {
        reader.transport->write(chunk);
        ASSERT_TRUE(wait.check());
        ASSERT_TRUE(waitFor([&] { return received >= (i + 1) * chunk.size(); }));
    }
    EXPECT_FALSE(reader.letGoWith);
}

TEST(FrameMasks, AFrameWithoutAMaskIsToldApartWhereverThePiecesEnd)
{
    const QByteArray masked = QByteArray("\x81\x85") + QByteArray(4, '\0') + "hello";
    // 0xfe is the mask bit plus 126, which announces a 16-bit length, here 0x0100 = 256. The
    // explicit size keeps the zero byte, at which a plain C string would end.
    const QByteArray long16 = QByteArray("\x82\xfe\x01\x00", 4) + QByteArray(4, '\0') + QByteArray(256, 'x');
    const QByteArray long64 =
        QByteArray("\x82\xff", 2) + QByteArray(6, '\0') + QByteArray("\x01\x00", 2) + QByteArray(4 + 256, '\0');
    const QByteArray unmasked = QByteArray("\x81\x05") + "hello";
    const QByteArray good = masked + long16 + long64 + masked;
    for (qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(7), good.size()}) {
        FrameMasks masks;
        bool allMasked = true;
        // feed() stands before the && so that it still receives every piece after one has failed.
        for (qsizetype at = 0; at < good.size(); at += piece)
            allMasked = masks.feed(good.mid(at, piece)) && allMasked;
        EXPECT_TRUE(allMasked) << piece;
        // The mask bit sits in the second byte, so two bytes settle the matter, and a masked frame
        // afterwards does not take the refusal back.
        EXPECT_FALSE(masks.feed(unmasked.left(2))) << piece;
        EXPECT_FALSE(masks.feed(masked));
    }
}

} // namespace
} // namespace sorvane::test
