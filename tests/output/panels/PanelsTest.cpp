/*
 * Operates the output bar, the replay panel and the streaming settings dialog by their visible
 * texts, and checks the signals they emit and what they store. The settings tests follow a stream
 * key from the dialog through StreamKeyStore to the keyring, and look into the settings file and
 * the log to see that it did not end up there. They cover a keyring that works, one that is absent
 * and one that stops answering.
 */
#include "core/Files.h"
#include "output/panels/OutputPanel.h"
#include "output/panels/ReplayPanel.h"
#include "output/panels/StreamingSettingsDialog.h"
#include "output/streaming/StreamKeyStore.h"
#include "support/Keyring.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;

TEST(OutputBar, AButtonAsksToStopOnlyOnceItsOutputIsReportedRunning)
{
    OutputPanel bar;
    const QSignalSpy starts(&bar, &OutputPanel::startStreamRequested);
    const QSignalSpy stops(&bar, &OutputPanel::stopStreamRequested);
    const QSignalSpy menus(&bar, &OutputPanel::streamDropdownRequested);
    const QSignalSpy recordingStops(&bar, &OutputPanel::stopRecordingRequested);
    auto* stream = findByText<QPushButton>(bar, "Courant ▾");
    QTest::mouseClick(stream, Qt::LeftButton);
    // A second click before any report still asks for a start: the button follows
    // setStreamState(), not its own clicks.
    QTest::mouseClick(stream, Qt::LeftButton);
    click(bar, "Enregistrer");
    bar.setStreamState(true, "Live");
    bar.setRecording(true);
    // With Shift held the click asks for the menu, even while the stream is live, and does not
    // stop it.
    QTest::mouseClick(stream, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(stream, Qt::LeftButton);
    click(bar, "Enregistrer");
    EXPECT_EQ(std::tuple(starts.size(), menus.size(), stops.size(), recordingStops.size()), std::tuple(2, 1, 1, 1));

    bar.setStreamState(true);
    // A report without a text keeps the previous one; going offline brings back the usage hint.
    EXPECT_EQ(stream->toolTip(), "Live");
    bar.setStreamState(false);
    EXPECT_TRUE(stream->toolTip().contains("clic droit"));
}

TEST(ReplayPanel, ReportsItsMarksAndAlternatesPlayAndPause)
{
    ReplayPanel panel;
    const QSignalSpy exports(&panel, &ReplayPanel::exportRequested);
    const QSignalSpy pauses(&panel, &ReplayPanel::pauseRequested);
    panel.findChild<QSlider*>()->setValue(5000);
    click(panel, "Mark IN");
    panel.findChild<QSlider*>()->setValue(12'345);
    click(panel, "Export Clip");
    click(panel, "PLAY");
    click(panel, "PAUSE");
    EXPECT_TRUE(findByText<QLabel>(panel, "00:12.345 / 00:30.000  |  IN: 00:05.000  OUT: 00:30.000"));
    // No OUT mark was set, so the clip runs from the mark at 5000 to the end of the 30-second
    // range.
    EXPECT_EQ(exports.value(0), (QVariantList{5000, 30'000}));
    EXPECT_EQ(pauses.size(), 1);
}

class StreamingSettings : public testing::Test {
protected:
    static constexpr const char* kKey0 = "streaming/ch0/streamKey";
    static constexpr const char* kKey1 = "streaming/ch1/streamKey";

    // QSettings persists on disk, so values left by an earlier test have to go first.
    StreamingSettings() { settings.clear(); }

    static QLineEdit& field(const QDialog& dialog, const char* name) { return *dialog.findChild<QLineEdit*>(name); }
    // Gives the raw bytes, so that a secret is found under whatever name it was stored. A file
    // that cannot be read gives an empty array, which by itself would satisfy a check for absence.
    QByteArray settingsFile() const { return readFile(settings.fileName()).value_or(QByteArray()); }

    QSettings settings{"Sorvane", "Sorvane"};
    StreamKeyStore keys{60s};
};

TEST_F(StreamingSettings, KeysGoToTheKeyringAndNowhereElse)
{
    const Keyring keyring;
    // A key left in plain settings, which opening and saving the dialog has to move into the
    // keyring.
    settings.setValue(kKey1, "old-s3cret");
    {
        StreamingSettingsDialog dialog(keys);
        EXPECT_TRUE(findByText<QLabel>(dialog, "Nom du flux ou de la clé")) << "the key's label reads whole";
        field(dialog, "url").setText("rtmp://host/app");
        field(dialog, "streamKey").setText("new-s3cret");
        click(dialog, "Enregistrer et fermer");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(keyring.lookup(kKey0), "new-s3cret");
    EXPECT_EQ(keyring.lookup(kKey1), "old-s3cret");
    EXPECT_TRUE(settingsFile().contains("rtmp://host/app"));
    EXPECT_FALSE(settingsFile().contains("s3cret") || logged("s3cret"));
    EXPECT_TRUE(prompts().messages.empty());

    // A fresh store has nothing remembered from the first one, so the key shown next must come
    // from the keyring.
    StreamKeyStore nextRun(60s);
    StreamingSettingsDialog dialog(nextRun);
    EXPECT_EQ(field(dialog, "streamKey").text(), "new-s3cret");
    field(dialog, "streamKey").clear();
    click(dialog, "Enregistrer et fermer");
    // Saving an emptied field deletes that channel's key and leaves the other channel's alone.
    EXPECT_EQ(keyring.lookup(kKey0), "");
    EXPECT_EQ(keyring.lookup(kKey1), "old-s3cret");
    EXPECT_TRUE(nextRun.write(kKey1, {}));
}

TEST_F(StreamingSettings, WithoutAKeyringKeysLastForTheRunAndTheOperatorIsTold)
{
    settings.setValue(kKey1, "old-key");
    StreamingSettingsDialog dialog(keys);
    // Asks isHidden() because the dialog is not shown here, and isVisible() would be false in
    // either case.
    EXPECT_FALSE(dialog.findChild<QLabel*>("keyringNotice")->isHidden());
    field(dialog, "streamKey").setText("s3cret");
    click(dialog, "Enregistrer et fermer");

    EXPECT_EQ(prompts().messages.size(), 1u);
    // The same store still hands out the key from memory, although it was written neither to a
    // keyring nor to the settings file.
    EXPECT_EQ(loadStreamChannel(0, keys).streamKey, "s3cret");
    EXPECT_FALSE(settingsFile().contains("s3cret"));
    // With no keyring to move it to, the old key stays where it is rather than being lost.
    EXPECT_TRUE(settingsFile().contains("old-key"));
    EXPECT_EQ(logCount("secret store cannot be used"), 1);
}

TEST_F(StreamingSettings, AKeyThatCouldNotBeReadIsNotDeleted)
{
    Keyring keyring;
    ASSERT_TRUE(keys.write(kKey0, "s3cret"));
    keyring.setAnswering(false);
    // The short time limit lets the dialog open with an empty field instead of waiting a full
    // minute for the keyring.
    StreamKeyStore impatient(300ms);
    StreamingSettingsDialog dialog(impatient);
    EXPECT_EQ(field(dialog, "streamKey").text(), "");

    keyring.setAnswering(true);
    EXPECT_EQ(keys.read(kKey0), "s3cret");
    // The field is empty because reading failed, not because someone cleared it, so saving must
    // leave the stored key as it is.
    click(dialog, "Enregistrer et fermer");
    EXPECT_EQ(keyring.lookup(kKey0), "s3cret");
    EXPECT_TRUE(keys.write(kKey0, {}));
}

TEST_F(StreamingSettings, EditsSurviveAChangeOfChannelAndAreSavedBeforeAStart)
{
    StreamingSettingsDialog dialog(keys);
    const QSignalSpy starts(&dialog, &StreamingSettingsDialog::startChannelRequested);
    const QSignalSpy stops(&dialog, &StreamingSettingsDialog::stopAllRequested);
    field(dialog, "url").setText("udp://first");
    click(dialog, "2");
    EXPECT_EQ(field(dialog, "url").text(), "");
    click(dialog, "1");
    EXPECT_EQ(field(dialog, "url").text(), "udp://first");
    EXPECT_FALSE(loadStreamChannel(0).enabled);

    // Answers for the two "Ajouter" clicks: the first creates the profile "Show", the second is an
    // empty name and adds nothing.
    prompts().texts = {"Show", ""};
    click(dialog, "Effacer");
    click(dialog, "Ajouter");
    click(dialog, "Ajouter");
    dialog.setChannelLive(2, true);
    dialog.setChannelLive(7, true);
    // Channels count from 0 in calls and signals but from 1 on the buttons, so channel 2 lights up
    // button 3.
    EXPECT_TRUE(findByText<QPushButton>(dialog, "● 3"));
    click(dialog, "Start 1");
    click(dialog, "⏹ Stop All");

    EXPECT_EQ(starts.value(0), QVariantList{0});
    EXPECT_EQ(stops.size(), 1);
    // The save button was not clicked; "Start 1" stored the edited URL itself.
    EXPECT_EQ(loadStreamChannel(0).url, "udp://first");
    EXPECT_EQ(settings.value("streaming/profiles").toStringList(), (QStringList{"Default", "Show"}));
}

} // namespace
} // namespace sorvane
