/*
 * Compares VISCA commands byte by byte, first from the two payload builders and then as datagrams
 * that a controller sends to a camera on the loopback address. The controller wraps each payload
 * in a header with its type, its length and a running number, so the expected numbers also reveal
 * commands that were sent or skipped. In the other direction, the camera answers the last sender
 * it saw, and signal spies count what the controller makes of the replies.
 */
#include "automation/ptz/PTZController.h"
#include "automation/LoopbackCamera.h"
#include "support/Log.h"
#include "support/Wait.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

TEST(VISCA, PayloadsScaleAndRoundTheSpeeds)
{
    // Pan speed scales to 24 steps and tilt speed to 20: -0.5 gives 0C (12) and 0.25 gives 05.
    // Values beyond 1 are clamped, and 0.01 still moves at speed 01. The last two bytes before FF
    // are the directions: 02 for positive pan but 01 for positive tilt, and 03 for standing still.
    const std::tuple<float, float, const char*> drives[] = {
        {1, 0, "81010601180102 03FF"}, {-0.5f, 0.25f, "810106010C050101FF"}, {0.01f, 0, "8101060101010203FF"},
        {2, -2, "8101060118140202FF"}, {0, 0, "8101060101010303FF"},
    };
    for (const auto& [pan, tilt, payload] : drives)
        EXPECT_EQ(buildViscaPanTilt(pan, tilt).toHex(), hex(payload).toHex()) << pan << ", " << tilt;

    // Speeds scale to steps 0 to 7, in the low digit: 0.5 gives 3.5, rounded to 4. A high digit of
    // 2 is a positive speed and 3 a negative one. At 0.005 the result is the stop 00, while 0.05
    // already moves at step 0.
    const std::pair<float, const char*> zooms[] = {
        {0.005f, "8101040700FF"}, {0.05f, "8101040720FF"}, {0.5f, "8101040724FF"},
        {1, "8101040727FF"},      {-1, "8101040737FF"},    {-2, "8101040737FF"},
    };
    for (const auto& [speed, payload] : zooms)
        EXPECT_EQ(buildViscaZoom(speed).toHex(), hex(payload).toHex()) << speed;
}

TEST(PTZController, TheCameraReceivesNumberedCommandsAndTheStopOnDisconnection)
{
    LoopbackCamera camera;
    PTZController controller;
    ASSERT_TRUE(controller.connectToCamera("127.0.0.1", camera.port(), 0));
    controller.panTiltDrive(1, 0);
    controller.home();
    controller.savePreset(15);
    controller.recallPreset(16);
    controller.recallPreset(-1);
    controller.recallPreset(2);
    controller.stopAll();
    // Presets 16 and -1 are refused and use up no number, so recalling preset 2 is number 4.
    // stopAll sends two datagrams, one for pan and tilt and one for zoom.
    EXPECT_THAT(camera.receive(6),
                ElementsAre(hex("0100000900000001 8101060118010203FF"), hex("0100000500000002 81010604FF"),
                            hex("0100000700000003 8101043F010FFF"), hex("0100000700000004 8101043F0202FF"),
                            hex("0100000900000005 8101060103030303FF"), hex("0100000600000006 8101040700FF")));
    EXPECT_EQ(logCount("PTZController: preset index"), 2);

    // Connecting again first ends the old connection, whose stops carry on its numbering with 7
    // and 8. The new connection then counts from 1, as the zoom shows.
    ASSERT_TRUE(controller.connectToCamera("127.0.0.1", camera.port(), 0));
    EXPECT_THAT(camera.receive(2),
                ElementsAre(hex("0100000900000007 8101060101010303FF"), hex("0100000600000008 8101040700FF")));
    controller.zoom(-1);
    EXPECT_THAT(camera.receive(1), ElementsAre(hex("0100000600000001 8101040737FF")));
}

TEST(PTZController, OtherProtocolsSendOnlyTheHeartbeat)
{
    LoopbackCamera camera;
    PTZController controller;
    ASSERT_TRUE(controller.connectToCamera("127.0.0.1", camera.port(), int(PTZProtocol::Onvif)));
    controller.home();
    controller.panTiltDrive(1, 1);
    controller.recallPreset(1);
    QMetaObject::invokeMethod(&controller, "onHeartbeatTimer");
    // The heartbeat carries number 1, which shows that the three commands before it sent nothing.
    EXPECT_THAT(camera.receive(1), ElementsAre(hex("0100000400000001 883001FF")));
    EXPECT_FALSE(logged("go home"));
}

TEST(PTZController, RepliesBecomeSignalsOnlyFromTheCamera)
{
    LoopbackCamera camera;
    PTZController controller;
    QSignalSpy acks(&controller, &PTZController::viscaAck);
    QSignalSpy completions(&controller, &PTZController::viscaCompletion);
    QSignalSpy errors(&controller, &PTZController::viscaError);
    ASSERT_TRUE(controller.connectToCamera("127.0.0.1", camera.port(), 0));
    controller.home();
    // The camera must read a datagram first, since its reply and the sender port both come from
    // the last one received.
    camera.receive(1);

    // Another host, on the controller's port: 127.0.0.2 is loopback too.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.2"), 0));
    stranger.writeDatagram(hex("0111000300000001 9041FF"), QHostAddress::LocalHost, camera.senderPort());

    // The first four replies are an acknowledgement, a completion, an error with code 2 and an
    // error cut off before its code, which is reported as 0. The fifth has no type byte after 90,
    // and the last has the header type of a command, 0100, instead of a reply's 0111.
    for (const char* reply : {"0111000300000001 9041FF", "0111000300000001 9051FF", "0111000400000001 906002FF",
                              "0111000200000001 9060", "0111000200000001 90", "0100000300000001 9041FF"})
        camera.reply(hex(reply));
    ASSERT_TRUE(waitFor([&] { return errors.count() == 2; }));
    EXPECT_EQ(acks.count(), 1);
    EXPECT_EQ(completions.count(), 1);
    EXPECT_EQ(errors[0][0].value<uint8_t>(), 2);
    EXPECT_EQ(errors[1][0].value<uint8_t>(), 0);
    EXPECT_TRUE(logged("PTZController: VISCA error code 0x02"));
}

TEST(PTZController, ACameraMayBeAnIPv6Address)
{
    LoopbackCamera camera(QHostAddress::LocalHostIPv6);
    PTZController controller;
    ASSERT_TRUE(controller.connectToCamera("::1", camera.port(), 0));
    controller.home();
    EXPECT_THAT(camera.receive(1), ElementsAre(hex("0100000500000001 81010604FF")));
    EXPECT_FALSE(logged("UDP send failed"));
}

TEST(PTZController, OnlyALiteralAddressConnects)
{
    PTZController controller;
    QSignalSpy changes(&controller, &PTZController::connectionChanged);
    // A host name is refused without being looked up, before the connection state changes, so no
    // signal is emitted.
    EXPECT_FALSE(controller.connectToCamera("camera.local", 52381, 0));
    EXPECT_FALSE(controller.isConnected());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(logged("PTZController: invalid host address 'camera.local'"));
}

} // namespace
} // namespace sorvane::test
