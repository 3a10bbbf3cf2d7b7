/*
 * Runs the automation tools inside a full main window: a script typed into its editor, a timed
 * grid of slots, a playlist and the PTZ dock. The tests start a tool as the operator would, or
 * through its object, then compare the tally, the program picture, the log or the recorded file
 * with what should follow. Results that come later through the event loop are waited for.
 */
#include "app/WindowFixture.h"

#include "automation/panels/PTZPanel.h"
#include "automation/panels/PlaylistDialog.h"
#include "automation/panels/ScriptEditArea.h"
#include "automation/panels/ScriptEditor.h"
#include "automation/schedule/ProgramGridScheduler.h"
#include "automation/script/ScriptEngine.h"
#include "core/Files.h"
#include "engine/SceneCompositor.h"
#include "output/panels/OutputPanel.h"
#include "output/recording/RecordingEngine.h"
#include "sources/PlaylistSource.h"
#include "support/Clips.h"
#include "support/MediaProbe.h"
#include "support/SoundCard.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class Automation : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        compositor().setOutputSize(320, 180);
    }

    AutomationTools& automation() { return window.automation(); }

    /// Each tally that the cards showed, once per change.
    void followTally()
    {
        QObject::connect(&production(), &Production::tallyChanged, &window, [this] {
            // Equal neighbours are dropped, so a signal that leaves the tally as it was adds
            // nothing and the list can be compared with an exact sequence.
            if (tallies.isEmpty() || tallies.last() != tally())
                tallies.append(tally());
        });
    }

    bool recordLit()
    {
        return findByText<QPushButton>(window.view().outputPanel(), "Enregistrer")->property("running").toBool();
    }

    QList<Tally> tallies;
};

// As the first base, the sound card is constructed before the window fixture and destroyed after
// it.
class AutomationWithSound : private SoundCard, public Automation {};

TEST_F(AutomationWithSound, AScriptCutsRecordsWaitsAndSetsAVolumeWithTheTallyFollowing)
{
    addColor(Qt::red);
    const SourceId blue = addColor(Qt::blue)->id();
    ASSERT_TRUE(tallyBecomes({.preview = 2}));
    // Following starts once the second input has reached preview, so that state is not in the
    // list.
    followTally();
    bool recordShown = false;
    // The light is sampled on every tick, because the recording has already stopped by the time
    // the script is done.
    QObject::connect(&window.renderLoop(), &RenderLoop::ticked, &window, [&] { recordShown |= recordLit(); });

    trigger(window, "&Script Editor...");
    auto* editor = window.findChild<ScriptEditor*>();
    ASSERT_TRUE(editor && editor->isVisible());
    // INPUT takes the number that the tally shows, AUDIO the source's id. Script lines count from
    // 1, so the AUDIO line is the 7 looked for in the output below.
    editor->editArea().setPlainText(QString("INPUT 1\nCUT\nRECORD START take.mkv\nSLEEP 400\nINPUT 2\nFADE 100\n"
                                            "AUDIO %1 VOLUME -6\nRECORD STOP\n")
                                        .arg(blue));
    click(*editor, "Run");
    ASSERT_TRUE(waitFor([&] { return findByText<QPushButton>(*editor, "Run")->isEnabled(); }));
    ASSERT_TRUE(tallyBecomes({.preview = 1, .program = 2}));

    // INPUT 1 moves preview to 1; CUT puts it on program and, with nothing there before, leaves
    // preview empty; INPUT 2 fills preview again; FADE swaps the two.
    EXPECT_THAT(tallies, ElementsAre(Tally{.preview = 1}, Tally{.program = 1}, Tally{.preview = 2, .program = 1},
                                     Tally{.preview = 1, .program = 2}));
    EXPECT_TRUE(programShows(Qt::blue));
    EXPECT_TRUE(recordShown);
    EXPECT_FALSE(window.engine().recording()->isRecording());
    // Stopped is not yet finished: the file is probed only after the recorder has completed it.
    ASSERT_TRUE(waitFor([&] { return !window.engine().recording()->isFinishing(); }));
    EXPECT_GT(probe("take.mkv").frames, 0);
    EXPECT_EQ(window.engine().audio().preMixer().findChannel(blue)->volumeDb, -6.0f);
    const QString output = editor->findChild<QTextEdit*>()->toPlainText();
    EXPECT_THAT(output.toStdString(), testing::HasSubstr("Line 7: AUDIO " + std::to_string(blue) + " VOLUME -6 dB"));
    EXPECT_THAT(output.toStdString(), testing::HasSubstr("--- Script finished"));
}

TEST_F(Automation, AnArmedGridTakesAClipToAirOnce)
{
    const QString clip = makeClip("news.mp4", {.video = "color=c=0x00ff00:size=320x180:rate=30", .seconds = 3});
    ProgramGridScheduler& grid = automation().scheduler();
    grid.setSlots({});
    // A slot of the current minute, with time to fire in it.
    ASSERT_TRUE(waitFor([] { return QTime::currentTime().second() < 50; }));
    grid.addSlot({.startTime = QTime::currentTime(), .label = "news", .action = ProgramSlot::Media, .target = clip});
    grid.setArmed(true);

    ASSERT_TRUE(programShows(Qt::green));
    // Counted after the slot has fired, so the two further checks must add neither an input nor a
    // log line.
    const int inputs = int(production().registry().listedSources().size());
    grid.checkSlots();
    grid.checkSlots();
    EXPECT_EQ(production().registry().listedSources().size(), size_t(inputs));
    EXPECT_EQ(logCount("ProgramGrid: firing slot 'news'"), 1);
    EXPECT_EQ(tally(), (Tally{.program = 1}));

    // The first slot names a clip that does not exist; the second, with the default action, gets a
    // word where an input number belongs. The grid is still armed and fires them without a call to
    // checkSlots().
    grid.setSlots({{.startTime = QTime::currentTime(), .label = "missing", .action = 1, .target = "gone.mp4"},
                   {.startTime = QTime::currentTime(), .label = "bad", .target = "two"}});
    ASSERT_TRUE(waitFor([] { return logged("ProgramGrid: slot 'bad' has invalid input 'two'"); }));
    EXPECT_TRUE(logged("ProgramGrid: slot 'missing' media not found: gone.mp4"));
    grid.setArmed(false);
}

TEST_F(Automation, APlaylistPlaysThroughItsClipsAndSkipsADamagedOne)
{
    const QString red = makeClip("red.mp4", {.video = "color=c=red:size=320x180:rate=30", .seconds = 2});
    const QString blue = makeClip("blue.mp4", {.video = "color=c=blue:size=320x180:rate=30", .seconds = 1});
    // The file exists under a clip's name, but 4096 bytes of 'x' hold nothing to decode.
    ASSERT_TRUE(writeFileAtomically("damaged.mp4", QByteArray(4096, 'x')));
    const QString damaged = QFileInfo("damaged.mp4").absoluteFilePath();

    click(window, "PlayList");
    auto* dialog = window.findChild<PlaylistDialog*>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    prompts().paths = {{red, damaged, blue}};
    click(*dialog, "Ajouter…");
    // With the loop on, the playlist would start over and the last clip's status would not stay.
    findByText<QCheckBox>(*dialog, "Boucle")->setChecked(false);
    click(*dialog, "▶  Démarrer");
    const std::shared_ptr<PlaylistSource> playlist = automation().playlist();
    ASSERT_TRUE(playlist && dialog->source() == playlist);
    EXPECT_TRUE(logged("[MainWindow] PlayList registered id=" + QString::number(playlist->id()) + " items=3"));

    production().cut();
    EXPECT_TRUE(programShows(Qt::red));
    EXPECT_TRUE(programShows(Qt::blue));
    const auto* status = dialog->findChild<QLabel*>("status");
    // The skipped clip still counts, so the last entry is 3/3 though two were played.
    EXPECT_TRUE(waitFor([&] { return status->text().endsWith("Élément 3/3  —  blue.mp4"); }))
        << status->text().toStdString();

    // The local pointer keeps the source alive, so the nulls below come from the removal itself
    // and not from its destruction. The dialog keeps its list of files.
    production().removeSource(playlist->id());
    EXPECT_EQ(dialog->source(), nullptr);
    EXPECT_EQ(automation().playlist(), nullptr);
    EXPECT_EQ(status->text(), "État : inactif");
    EXPECT_EQ(dialog->fileList().size(), 3);
}

TEST_F(Automation, TheToolsMenuShowsAndHidesThePtzDock)
{
    trigger(window, "&PTZ Control");
    auto* dock = window.findChild<QDockWidget*>("ptzDock");
    ASSERT_TRUE(dock && dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), "PTZ Control");
    EXPECT_NE(dock->findChild<PTZPanel*>(), nullptr);
    // The same entry hides the dock without destroying it, so the pointer found above stays in
    // use.
    trigger(window, "&PTZ Control");
    EXPECT_FALSE(dock->isVisible());
    trigger(window, "&PTZ Control");
    EXPECT_TRUE(dock->isVisible());
}

} // namespace
} // namespace sorvane::test
