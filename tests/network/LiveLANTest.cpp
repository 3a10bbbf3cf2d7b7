/*
 * Exercises host discovery and the frame feed over real UDP sockets on the loopback interface.
 * Announcements arrive from a plain socket or from the object's own broadcast and show up as
 * signals and in the host list, while a receiver in the multicast group collects the chunks that
 * frames are cut into. Host ages come from a fake clock moved by hand, but datagrams and timers
 * need the running event loop, so the tests wait for arrivals before they build on them.
 */
#include "network/LiveLAN.h"
#include "NetworkTesting.h"
#include "core/OutsideText.h"
#include "support/Log.h"
#include "support/Process.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QtEndian>

namespace sorvane {
namespace {

using namespace test;

/// The sandbox's loopback carries multicast once it has a route for it.
void routeMulticastOverLoopback()
{
    QProcess ip;
    ip.start("ip", {"route", "replace", "224.0.0.0/4", "dev", "lo"});
    ASSERT_TRUE(ip.waitForFinished());
    ASSERT_EQ(ip.exitCode(), 0) << ip.readAllStandardError().toStdString();
}

/// Listens where the feed goes.
struct FeedReceiver {
    FeedReceiver()
    {
        // Qt requires the socket to be bound before it joins a group, and bound to IPv4 for an
        // IPv4 group.
        EXPECT_TRUE(socket.bind(QHostAddress::AnyIPv4, LiveLAN::kFeedPort, QUdpSocket::ShareAddress));
        EXPECT_TRUE(socket.joinMulticastGroup(QHostAddress(LiveLAN::kGroup)));
        // One readyRead may stand for several datagrams, so the queue is drained each time.
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams())
                datagrams << socket.receiveDatagram().data();
        });
    }

    QUdpSocket socket;
    QList<QByteArray> datagrams;
};

class Lan : public testing::Test {
protected:
    void SetUp() override { routeMulticastOverLoopback(); }

    // Sends straight to the discovery port on loopback, so a test can deliver bytes that the real
    // broadcast would not produce.
    void announce(const QByteArray& datagram)
    {
        sender.writeDatagram(datagram, QHostAddress::LocalHost, LiveLAN::kAnnouncePort);
    }

    // Fake time in milliseconds. It is declared before lan, whose clock reads it, so it has a
    // value even if the clock is asked during construction.
    qint64 now = 1'000'000;
    LiveLAN lan{nullptr, [this] { return now; }};
    QUdpSocket sender;
};

TEST(LanAnnouncement, IsCompactJsonWithItsKeysInOrder)
{
    EXPECT_EQ(lanAnnouncement("Sorvane", 8191),
              R"({"app":"Sorvane","dataPort":8191,"name":"Sorvane","version":"1.0"})");
    // The header is little-endian: frame number in 4 bytes, chunk index in 2, chunk count in 2 and
    // frame size in 4. For example, 135 is 0x87 and becomes 8700, and 8294400 is 0x7e9000 and
    // becomes 00907e00.
    EXPECT_EQ(lanChunkHeader(0x01020304, 5, 135, 8294400).toHex(), "040302010500870000907e00");
}

TEST_F(Lan, FindsAnAnnouncingMachineAndLosesItOnceItFallsSilent)
{
    QSignalSpy found(&lan, &LiveLAN::hostDiscovered);
    QSignalSpy lost(&lan, &LiveLAN::hostLost);
    lan.startDiscovery();
    ASSERT_TRUE(lan.startBroadcast("Sorvane", 8191));
    ASSERT_TRUE(waitFor([&] { return found.count() == 1; }));
    EXPECT_EQ(lan.hosts().size(), 1);
    EXPECT_EQ(lan.hosts()[0].first, "Sorvane");

    // The broadcast has to stop before the clock moves, or a fresh announcement would renew the
    // host's age.
    lan.stopBroadcast();
    now += 4000;
    // Calling the slot by name runs the check at once, at exactly 4000 ms. One millisecond more is
    // over the limit, and then the real timer is left to notice it.
    QMetaObject::invokeMethod(&lan, "onHostTimeoutTick");
    EXPECT_EQ(lost.count(), 0) << "a host last heard 4000 ms ago stays";
    now += 1;
    ASSERT_TRUE(waitFor([&] { return lost.count() == 1; })) << "the host timer drops it";
    EXPECT_EQ(lost[0][0].toString(), "Sorvane");
    EXPECT_TRUE(lan.hosts().isEmpty());
    EXPECT_EQ(logCount("LiveLAN: lost host 'Sorvane'"), 1);
}

TEST_F(Lan, IgnoresStrayDatagramsAndTellsHostsApartByName)
{
    QSignalSpy found(&lan, &LiveLAN::hostDiscovered);
    lan.startDiscovery();
    lan.startDiscovery();
    EXPECT_EQ(logCount("discovery started"), 1);
    // These are a wrong-case app, an empty name, an array instead of an object, bytes that are not
    // JSON, and 5000 open braces. The explicit length 9 keeps the bytes after the embedded zero.
    for (const QByteArray& stray :
         {QByteArray(R"({"app":"sorvane","name":"A"})"), QByteArray(R"({"app":"Sorvane","name":""})"),
          QByteArray(R"(["Sorvane"])"), QByteArray("\xff\x00garbage", 9), QByteArray(5000, '{')})
        announce(stray);
    // Five valid announcements make four hosts, since the second Studio B differs only in its
    // port. The strays were sent first, so the count would show any that had been accepted.
    announce(R"({"app":"Sorvane","name":"Studio B"})");
    announce(R"({"app":"Sorvane","name":"Studio B","dataPort":9000})");
    announce(R"({"app":"Sorvane","name":"Studio C","dataPort":9001})");
    // In the raw string \n is a JSON escape, so it turns into a real line break only when parsed,
    // and the stored name has a space there.
    announce(R"({"app":"Sorvane","name":"Studio D\n[error] disk full"})");
    announce(R"({"app":"Sorvane","name":")" + QByteArray(3000, 'E') + R"("})");
    ASSERT_TRUE(waitFor([&] { return found.count() == 4; }));
    EXPECT_EQ(lan.hosts().size(), 4);
    EXPECT_EQ(lan.hosts()[0].first, "Studio B");
    EXPECT_EQ(lan.hosts()[1].first, "Studio C");
    EXPECT_EQ(lan.hosts()[2].first, "Studio D [error] disk full") << "one line in the window and the log";
    EXPECT_EQ(lan.hosts()[3].first, QString(kLongestOutsideName - 1, 'E') + QChar(0x2026)) << "cut as a guest's name";
    EXPECT_TRUE(logged("discovered host 'Studio D [error] disk full'"));
    EXPECT_FALSE(logged(QString(100, 'E')));

    // Stopping empties the list without reporting the hosts as lost.
    lan.stopDiscovery();
    EXPECT_TRUE(lan.hosts().isEmpty());
    EXPECT_FALSE(logged("lost host"));
}

TEST_F(Lan, AFloodOfNewNamesStopsAtTheCapAndEachNameStillFindsItsHost)
{
    const auto announceAs = [](QUdpSocket& from, const QString& name) {
        from.writeDatagram(lanAnnouncement(name, 8191), QHostAddress::LocalHost, LiveLAN::kAnnouncePort);
    };
    const auto addressOf = [this](const QString& name) {
        const auto hosts = lan.hosts();
        const auto host = std::ranges::find(hosts, name, &QPair<QString, QHostAddress>::first);
        return host == hosts.end() ? QString() : host->second.toString();
    };
    QSignalSpy found(&lan, &LiveLAN::hostDiscovered);
    lan.startDiscovery();

    // In batches, so that the socket's receive buffer never overflows.
    constexpr int kFlood = LiveLAN::kMostHosts + 44;
    constexpr int kBatch = 32;
    for (int first = 0; first < kFlood; first += kBatch) {
        for (int index = first; index < std::min(first + kBatch, kFlood); ++index)
            announceAs(sender, QString("host-%1").arg(index));
        // The count stops growing at the cap. For the batch that crosses it, the count alone would
        // not prove that a surplus name was read, so the log line is awaited too.
        const int expected = std::min<int>(first + kBatch, LiveLAN::kMostHosts);
        ASSERT_TRUE(waitFor([&] {
            return found.count() == expected && (first + kBatch <= expected || logged("new names are ignored"));
        })) << found.count()
            << " hosts after " << first + kBatch << " names";
    }

    // Every other host announces again, from another address: each lookup must reach its own host.
    QUdpSocket other;
    // Linux accepts any 127.x.x.x address as local, so a second address is at hand on the same
    // machine. Port 0 picks a free port.
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.2"), 0));
    now += 3000;
    for (int index = 0; index < LiveLAN::kMostHosts; index += 2)
        announceAs(other, QString("host-%1").arg(index));
    // This is the last name sent in the loop, so once its address has changed the earlier ones
    // have been handled too.
    ASSERT_TRUE(waitFor([&] { return addressOf(QString("host-%1").arg(LiveLAN::kMostHosts - 2)) == "127.0.0.2"; }));
    const auto hosts = lan.hosts();
    ASSERT_EQ(hosts.size(), LiveLAN::kMostHosts);
    for (int index = 0; index < LiveLAN::kMostHosts; ++index) {
        EXPECT_EQ(hosts[index].first, QString("host-%1").arg(index));
        EXPECT_EQ(hosts[index].second.toString(), index % 2 ? "127.0.0.1" : "127.0.0.2") << index;
    }
    EXPECT_EQ(logCount("new names are ignored"), 1);

    // The silent half leaves; the names that stay are still found where they now stand, and there is room again.
    now += 1001;
    QMetaObject::invokeMethod(&lan, "onHostTimeoutTick");
    ASSERT_EQ(lan.hosts().size(), LiveLAN::kMostHosts / 2);
    // Sent before "late", so the signal for "late" shows this one was handled. It must update its
    // moved entry: a lookup by the old position would miss it or change another host.
    announceAs(sender, QString("host-%1").arg(LiveLAN::kMostHosts - 2));
    announceAs(sender, "late");
    ASSERT_TRUE(waitFor([&] { return found.count() == LiveLAN::kMostHosts + 1; }));
    EXPECT_EQ(lan.hosts().size(), LiveLAN::kMostHosts / 2 + 1);
    EXPECT_EQ(addressOf(QString("host-%1").arg(LiveLAN::kMostHosts - 2)), "127.0.0.1");
    EXPECT_EQ(lan.hosts().back().first, "late");
}

TEST_F(Lan, FeedCutsFramesIntoNumberedChunks)
{
    FeedReceiver receiver;
    // A frame sent before the feed starts is ignored and uses up no frame number: the first real
    // frame below is still number 0.
    lan.sendFrame(nullptr, 0, 0, 0);
    ASSERT_TRUE(lan.startFeed(1920, 1080, 30));

    // 100 x 100 pixels of 4 bytes are 40000 bytes, which fit one chunk; the 12-byte header makes
    // 40012.
    std::vector<uint8_t> small(100 * 100 * 4, 7);
    lan.sendFrame(small.data(), 400, 100, 100);
    ASSERT_TRUE(waitFor([&] { return receiver.datagrams.size() == 1; }));
    EXPECT_EQ(receiver.datagrams[0].size(), 40012);
    EXPECT_EQ(receiver.datagrams[0].left(12), lanChunkHeader(0, 0, 1, 40000));

    // Rows with padding: only the pixels leave. 200 rows of 160 pixels make two full chunks and a short one.
    constexpr int kStride = 1024;
    // A row holds 160 x 4 = 640 pixel bytes and 384 bytes of padding. The filler 0xee is 238,
    // above the highest row value 199, so finding it in the output would prove that padding
    // leaked.
    std::vector<uint8_t> padded(kStride * 200, 0xee);
    for (int y = 0; y < 200; ++y)
        std::fill_n(padded.begin() + y * kStride, 640, uint8_t(y));
    lan.sendFrame(padded.data(), kStride, 160, 200);
    ASSERT_TRUE(waitFor([&] { return receiver.datagrams.size() == 4; }));
    QByteArray joined;
    for (quint16 chunk = 0; chunk < 3; ++chunk) {
        // Datagram 0 is the small frame, so the chunks of this one start at index 1.
        const QByteArray& datagram = receiver.datagrams[chunk + 1];
        EXPECT_EQ(datagram.left(12), lanChunkHeader(1, chunk, 3, 128000));
        joined += datagram.mid(12);
    }
    EXPECT_EQ(receiver.datagrams[1].size(), 61452);
    // The last chunk carries what two full ones leave: 128000 - 122880 = 5120 bytes plus the
    // header.
    EXPECT_EQ(receiver.datagrams[3].size(), 12 + 128000 - 2 * 61440);
    EXPECT_EQ(joined.size(), 128000);
    EXPECT_EQ(joined.count(char(0xee)), 0);
    // Row 150 starts at 640 x 150 in the joined data, not at 1024 x 150, because the rows were
    // packed together.
    EXPECT_EQ(uint8_t(joined[640 * 150]), 150);

    lan.stopFeed();
    lan.stopFeed();
    EXPECT_EQ(logCount("LiveLAN: feed stopped"), 2);
}

} // namespace
} // namespace sorvane
