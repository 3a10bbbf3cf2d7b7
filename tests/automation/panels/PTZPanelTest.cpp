/*
 * Operates the PTZ panel's widgets as a user would and compares the VISCA bytes that reach a
 * loopback camera, whose scripted replies must in turn show up in the status label. Datagrams are
 * read in the order they were sent, so a test has to take those of one action before it checks the
 * next. The joystick is also tested alone, through the signal it emits.
 */
#include "automation/panels/PTZPanel.h"
#include "automation/LoopbackCamera.h"
#include "automation/panels/JoystickWidget.h"
#include "automation/ptz/PTZController.h"
#include "support/Log.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class PtzPanel : public testing::Test {
protected:
    // The size is fixed and the window exposed before any mouse input, because the drags are
    // computed from the laid-out geometry.
    void SetUp() override
    {
        panel.resize(360, 640);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    void connectToCamera()
    {
        // The spaces around the address are deliberate input: connecting works only if the panel
        // trims them.
        panel.findChild<QLineEdit*>()->setText(" 127.0.0.1 ");
        panel.findChild<QSpinBox*>()->setValue(camera.port());
        click(panel, "Connect");
        ASSERT_TRUE(panel.controller().isConnected());
    }

    /// The payloads of the next @p count datagrams.
    QList<QByteArray> payloads(int count)
    {
        QList<QByteArray> result;
        // The first eight bytes are the header of VISCA over IP (type, length and sequence
        // number). Dropping them lets the tests compare commands without counting datagrams.
        for (const QByteArray& datagram : camera.receive(count))
            result.append(datagram.mid(8).toHex());
        return result;
    }

    QPushButton& preset(int number) { return *findByText<QPushButton>(panel, QString::number(number)); }
    QLabel& status() { return *panel.findChild<QLabel*>("status"); }

    // Declared before the panel, so the camera outlives it on destruction.
    LoopbackCamera camera;
    PTZPanel panel;
};

TEST_F(PtzPanel, WhileDisconnectedTheCameraControlsAreOff)
{
    for (const char* text : {"Home", "STOP", "+", "-", "1", "8"})
        EXPECT_FALSE(findByText<QPushButton>(panel, text)->isEnabled()) << text;
    EXPECT_FALSE(panel.findChild<JoystickWidget*>()->isEnabled());
    EXPECT_EQ(status().text(), "Disconnected");

    // A host name instead of a numeric address makes connecting fail. The address field must stay
    // editable so that the entry can be corrected.
    panel.findChild<QLineEdit*>()->setText("camera.local");
    click(panel, "Connect");
    EXPECT_EQ(status().text(), "Failed to connect");
    EXPECT_TRUE(panel.findChild<QLineEdit*>()->isEnabled());
}

TEST_F(PtzPanel, TheControlsDriveTheCameraAtTheChosenSpeed)
{
    connectToCamera();
    EXPECT_EQ(status().text(), "Connected");
    EXPECT_FALSE(panel.findChild<QLineEdit*>()->isEnabled());

    auto* joystick = panel.findChild<JoystickWidget*>();
    const QPoint centre = joystick->rect().center();
    drag(*joystick, centre, {joystick->width() + 40, centre.y()});
    // The press at the centre, four moves and the release: the last move is at half the speed, fully right.
    const QList<QByteArray> drive = payloads(6);
    // payloads() returns hex text, so it is decoded before single bytes are read. Byte 4 is the
    // pan speed, where 12 is half of VISCA's highest value of 24, and byte 6 is the pan direction,
    // 2 for right.
    const QByteArray right = QByteArray::fromHex(drive[4]);
    EXPECT_EQ(right.left(4).toHex(), "81010601");
    EXPECT_EQ(int(right[4]), 12);
    EXPECT_EQ(int(right[6]), 0x02);
    // Direction 03 on both axes means stop, so letting go of the knob halts the camera.
    EXPECT_EQ(drive[5], hex("8101060101010303FF").toHex());

    // The panel has more than one slider; the zoom is the vertical one.
    QSlider* zoom = nullptr;
    for (QSlider* slider : panel.findChildren<QSlider*>())
        zoom = slider->orientation() == Qt::Vertical ? slider : zoom;
    zoom->setValue(7);
    // The high half of 0x27 means zoom in and the low half is the speed, taken from the slider
    // value 7.
    EXPECT_THAT(payloads(1), ElementsAre(hex("8101040724FF").toHex()));
    // setValue() does not emit sliderReleased, so the test does. The slider must spring back to 0,
    // and two zoom stops are expected for this one release.
    emit zoom->sliderReleased();
    EXPECT_EQ(zoom->value(), 0);
    EXPECT_THAT(payloads(2), ElementsAre(hex("8101040700FF").toHex(), hex("8101040700FF").toHex()));

    click(panel, "STOP");
    EXPECT_THAT(payloads(2), ElementsAre(hex("8101060103030303FF").toHex(), hex("8101040700FF").toHex()));
    click(panel, "Home");
    EXPECT_THAT(payloads(1), ElementsAre(hex("81010604FF").toHex()));
}

TEST_F(PtzPanel, APresetIsRecalledByAClickAndStoredByAHold)
{
    connectToCamera();
    // In the command, 02 after 3F means recall and the next byte counts presets from zero, so
    // button 3 sends 02.
    QTest::mouseClick(&preset(3), Qt::LeftButton);
    EXPECT_THAT(payloads(1), ElementsAre(hex("8101043F0202FF").toHex()));
    EXPECT_TRUE(logged("PTZPanel: recall preset 3"));

    // The preset is stored while the button is still down, with 01 in place of 02 for the action.
    // The release that follows must not recall it as well: Home is clicked as a marker, and a
    // stray recall would arrive before it.
    QTest::mousePress(&preset(3), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return logged("PTZPanel: saved preset 3"); }));
    QTest::mouseRelease(&preset(3), Qt::LeftButton);
    click(panel, "Home");
    EXPECT_THAT(payloads(2), ElementsAre(hex("8101043F0102FF").toHex(), hex("81010604FF").toHex()));
}

TEST_F(PtzPanel, ACameraErrorShowsItsCode)
{
    connectToCamera();
    click(panel, "Home");
    camera.receive(1);
    // The header announces four bytes of payload and carries sequence number 1. In the payload, 60
    // marks an error and 0A is the code that the label shows.
    camera.reply(hex("0111000400000001 90600AFF"));
    ASSERT_TRUE(waitFor([&] { return status().text() == "Error: 0x0a"; })) << status().text().toStdString();
}

TEST_F(PtzPanel, ACameraThatIsNotHeardShowsAsAnError)
{
    const auto isError = [&] { return status().property("state").toString() == "error"; };
    connectToCamera();
    click(panel, "Home");
    camera.receive(1);
    // The camera received the command but sends nothing back, so this text can only come from the
    // panel's own wait running out.
    ASSERT_TRUE(waitFor([&] { return status().text() == "No answer from the camera"; }));
    EXPECT_TRUE(isError());
    // This is a plain acknowledgement. Arriving late, it must still clear the error.
    camera.reply(hex("0111000300000001 9041FF"));
    ASSERT_TRUE(waitFor([&] { return status().text() == "Connected"; }));
    EXPECT_FALSE(isError());

    // The tests' own network has no route beyond this machine.
    click(panel, "Disconnect");
    panel.findChild<QLineEdit*>()->setText("192.0.2.1");
    click(panel, "Connect");
    // Opening the connection needs no answer from the other end, so it succeeds even here; the
    // failure appears with the first command sent.
    ASSERT_TRUE(panel.controller().isConnected());
    click(panel, "Home");
    EXPECT_TRUE(status().text().startsWith("Send failed: ")) << status().text().toStdString();
    EXPECT_TRUE(isError());
}

TEST(Joystick, TheKnobStaysInsideTheRingAndReturnsOnRelease)
{
    JoystickWidget joystick;
    joystick.resize(120, 120);
    joystick.show();
    QSignalSpy moves(&joystick, &JoystickWidget::joystickMoved);
    drag(joystick, {60, 60}, {60, -500});
    ASSERT_GE(moves.count(), 2);
    // The last signal belongs to the release, so the one before it is the final move. Pulled far
    // above the widget, the knob is held at the ring, which reads as exactly 1 upwards.
    EXPECT_NEAR(moves[moves.count() - 2][0].toFloat(), 0.0f, 1e-6);
    EXPECT_NEAR(moves[moves.count() - 2][1].toFloat(), 1.0f, 1e-6);
    EXPECT_EQ(moves.last(), (QVariantList{0.0f, 0.0f}));

    // In a widget this small the whole drag yields a single signal instead of one for the separate
    // steps.
    joystick.resize(8, 8);
    moves.clear();
    drag(joystick, {4, 4}, {8, 4});
    EXPECT_EQ(moves.count(), 1);
}

} // namespace
} // namespace sorvane::test
