/*
 * Adds inputs through the selection dialog and the menus, edits them with the gear of their card
 * and removes them, then compares the sources, the mixer, the keys and the tally with what the
 * operator did. Answers to prompts are queued before the step that asks for them, and edits run in
 * callbacks while a dialog is open. Inputs go by their position in the list, which shifts when an
 * earlier one is removed, so tests that remove inputs hold on to the id or the source itself.
 */
#include "app/WindowFixture.h"

#include "engine/SceneCompositor.h"
#include "engine/effects/ChromaKeyManager.h"
#include "sources/ClockSource.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "sources/TickerSource.h"
#include "support/Clips.h"
#include "support/Fifo.h"
#include "support/SoundCard.h"
#include "ui/inputs/InputSelectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <thread>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class Inputs : public WindowFixture {
protected:
    // Null if the input at that position is not a Kind; the number counts from 1.
    template <typename Kind>
    std::shared_ptr<Kind> input(int number)
    {
        return std::dynamic_pointer_cast<Kind>(production().input(number));
    }

    // The path is queued first, because the browse button asks for it while the dialog is open.
    void addFile(InputType type, const QString& path, const QString& browseButton = "Parcourir…")
    {
        prompts().paths = {{path}};
        addThroughDialog(type, [&](InputSelectDialog& dialog) { click(dialog, browseButton); });
    }

    // The watch is set before the click, so that it catches the dialog; each edit passed in also
    // closes it.
    void editWithGear(int inputNumber, const std::function<void(QDialog&)>& edit)
    {
        const auto watch = whenOpened<QDialog>(edit);
        click(card(inputNumber), "⚙");
    }
};

// The sound card comes first among the bases, so that it is there before the window fixture is
// built.
class InputsWithSound : private SoundCard, public Inputs {};

// Takes the first spin box it finds, so the dialog must hold one even for types that have no
// count.
void askForThree(InputSelectDialog& dialog)
{
    dialog.findChild<QSpinBox*>()->setValue(3);
}

TEST_F(Inputs, TheDialogCreatesEachKindWithItsNameAndSettings)
{
    const QString clip = makeClip("clip.mp4");
    ASSERT_TRUE(twoToneImage(Qt::cyan, Qt::magenta).save("still.png"));

    addThroughDialog(InputType::Color, askForThree);
    addThroughDialog(InputType::Desktop);
    addFile(InputType::Video, clip);
    addFile(InputType::Playlist, clip, "Ajouter…");
    addFile(InputType::Image, "still.png");

    // The number in a default name runs two ahead of the position: the first input is Color 3 and
    // the sixth is Liste 8.
    ASSERT_THAT(names(),
                ElementsAre("Color 3", "Color 4", "Color 5", "Screen Capture", "clip.mp4", "Liste 8", "still.png"));
    EXPECT_TRUE(input<MediaFileSource>(5)->loop());
    EXPECT_TRUE(input<PlaylistSource>(6)->loop());
    EXPECT_EQ(input<PlaylistSource>(6)->category(), "Liste");
    EXPECT_FALSE(input<MediaFileSource>(7)->loop());
    EXPECT_TRUE(previewShows(Qt::cyan, {0.5, 0.25}));

    // The loop is on at this point, as checked above, so a single click turns it off.
    click(card(5), "↺");
    click(card(5), "▶");
    EXPECT_FALSE(input<MediaFileSource>(5)->loop());
    EXPECT_TRUE(input<MediaFileSource>(5)->isPaused());
}

TEST_F(Inputs, AVideoSlowToOpenIsListedAtOnceAndPlaysOnceItHasOpened)
{
    // Read whole into memory beforehand, so that the writer thread has only the pipe to deal with.
    // A clip that cannot be read gives an empty array, which the assertion below catches.
    const QByteArray clip = [] {
        QFile file(makeClip("clip.ts"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(clip.isEmpty());
    // Nothing comes through the pipe until the test writes it, as from a disk that is slow to answer.
    const Fifo slow(QDir::current().filePath("slow.ts"));
    ASSERT_TRUE(slow.made());

    addFile(InputType::Video, "slow.ts");
    ASSERT_THAT(names(), ElementsAre("slow.ts"));
    const auto media = input<MediaFileSource>(1);
    EXPECT_EQ(media->state(), SourceState::Starting) << "adding it waited for the file";

    // Opening a pipe for writing blocks until a reader has it open, and a full pipe blocks the
    // write. On the test's own thread either could stall the event loop that waitFor() depends on.
    std::thread writer([&] {
        QFile pipe("slow.ts");
        if (pipe.open(QIODevice::WriteOnly))
            pipe.write(clip);
    });
    EXPECT_TRUE(waitFor([&] { return media->state() == SourceState::Active; }));
    // The wait above is an EXPECT, so the join is reached even if it fails; destroying a thread
    // that is still joinable would end the whole program.
    writer.join();
    EXPECT_EQ(media->info().width, 320);
}

TEST_F(Inputs, AnEmptyPageOrATypeWithoutAnInputAddsNothing)
{
    using enum InputType;
    for (const InputType type :
         {Video, Camera, Stream, InstantReplay, ImageSequence, Image, Photos, AudioInput, Playlist})
        addThroughDialog(type, askForThree);

    EXPECT_TRUE(names().isEmpty());
    ASSERT_EQ(prompts().messages.size(), 1u);
    EXPECT_EQ(prompts().messages[0].text, "Ajoute au moins un fichier à la liste.");
}

TEST_F(InputsWithSound, ARemovedInputLeavesNothingBehindAndTheTallyFollowsTheNewNumbers)
{
    // Keeps the source alive past its removal, so that its state can still be read.
    const std::shared_ptr<ISource> red = addColor(Qt::red);
    addColor(Qt::green);
    production().cut();
    ASSERT_TRUE(tallyBecomes({.program = 2}));
    addColor(Qt::blue);
    // Overlay, key and audio channel are the three things the removal has to clear.
    production().toggleOverlay(red->id(), 0);
    window.engine().chromaKeys()->effectFor(red->id());
    const AudioPreMixer& mixer = window.engine().audio().preMixer();
    ASSERT_NE(mixer.findChannel(red->id()), nullptr);

    // The first click is answered No and leaves all three inputs; the second removes red.
    prompts().buttons = {QMessageBox::No, QMessageBox::Yes};
    click(card(1), "×");
    EXPECT_EQ(names().size(), 3);
    click(card(1), "×");

    EXPECT_EQ(red->state(), SourceState::Idle);
    EXPECT_EQ(mixer.findChannel(red->id()), nullptr);
    EXPECT_EQ(compositor().overlayChannelSource(0), kNoSource);
    EXPECT_EQ(window.engine().chromaKeys()->find(red->id()), nullptr);
    // Green was 2 on air and blue 3 on preview; with red gone they become 1 and 2.
    EXPECT_EQ(tally(), (Tally{.preview = 2, .program = 1}));

    // Card 1 now stands for green, so its button has to reach green's channel.
    click(card(1), "Audio");
    EXPECT_TRUE(mixer.findChannel(production().input(1)->id())->mute);
    EXPECT_TRUE(card(1).isMuted());
}

TEST_F(Inputs, TheInputAskedAboutIsRemovedEvenIfItIsRenumberedMeanwhile)
{
    const SourceId first = addColor(Qt::red)->id();
    addColor(Qt::green);
    addColor(Qt::blue);
    prompts().buttons = {QMessageBox::Yes};
    // While the question about green is open, red goes: green moves from 2 to 1 and blue from 3 to
    // 2. Removing by number after the Yes would take blue.
    prompts().whileOpen = [&] { production().removeSource(first); };

    click(card(2), "×");
    EXPECT_THAT(names(), ElementsAre("#0000ff"));
}

/// Turns every knob of @p dialog to its end, then closes it as its OK button would, or as its window's close box.
void editEverything(QDialog& dialog)
{
    for (QAbstractSlider* slider : dialog.findChildren<QAbstractSlider*>())
        slider->setValue(slider->maximum());
    for (QSpinBox* field : dialog.findChildren<QSpinBox*>())
        field->setValue(field->maximum());
    // Clicked rather than set, because click() also emits clicked(), as a user's press does.
    for (QAbstractButton* box : dialog.findChildren<QCheckBox*>())
        box->click();
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    const auto ok = std::ranges::find(buttons, "OK", &QPushButton::text);
    if (ok != buttons.end())
        (*ok)->click();
    else
        dialog.reject();
}

TEST_F(Inputs, AnInputRemovedWhileItsDialogIsOpenStaysGone)
{
    trigger(window, "Add &Ticker");
    addColor(Qt::red);
    const AudioPreMixer& mixer = window.engine().audio().preMixer();
    // From the last to the first, so that the ticker is still number 1 in the second round.
    for (const int number : {2, 1}) {
        const SourceId id = production().input(number)->id();
        editWithGear(number, [&](QDialog& dialog) {
            // The input is gone and ticks have run before the dialog writes, so each edit comes
            // too late and must not bring back a mixer channel or a key.
            production().removeSource(id);
            runTicks();
            editEverything(dialog);
        });
        runTicks();
        EXPECT_EQ(production().registry().source(id), nullptr) << number;
        EXPECT_EQ(mixer.findChannel(id), nullptr) << number;
        EXPECT_EQ(window.engine().chromaKeys()->find(id), nullptr) << number;
    }
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(programShows(Qt::black));
}

TEST_F(Inputs, ReadingAnInputsPropertiesKeysNothingUntilTheKeyIsTouched)
{
    addColor(Qt::green);
    production().cut();
    ASSERT_TRUE(programShows(Qt::green));

    editWithGear(1, [](QDialog& dialog) { dialog.reject(); });
    // Ticks run before the pixel is read, so that a key set by merely opening the dialog would
    // have reached the picture.
    runTicks();
    EXPECT_EQ(programPixel(), QColor(Qt::green)) << "only opened and closed";

    editWithGear(1, [](QDialog& dialog) {
        sliderBeside(dialog, "Chroma Key")->setValue(35);
        dialog.reject();
    });
    EXPECT_TRUE(programShows(Qt::black)) << "keyed once the tolerance moved";
}

TEST_F(Inputs, TheCardMenuRenamesAndLocks)
{
    addColor(Qt::red);
    prompts().texts = {"Fond"};
    emit card(1).contextActionRequested(1, "rename");
    emit card(1).contextActionRequested(1, "lock");

    EXPECT_THAT(names(), ElementsAre("Fond"));
    EXPECT_TRUE(card(1).isLocked());
}

TEST_F(Inputs, TheTickerEditorWritesOnlyOnOk)
{
    trigger(window, "Add &Ticker");
    const auto ticker = input<TickerSource>(1);
    // Compared after OK, alpha included, since the editor must not alter the band's colour.
    const QColor translucentBand = ticker->bgColor();
    // Cancel comes first: the check at the top of the second round is what shows that it wrote
    // nothing.
    for (const QString choice : {"Annuler", "OK"}) {
        EXPECT_NE(ticker->text(), "Dernière minute");
        editWithGear(1, [&](QDialog& dialog) {
            dialog.findChild<QPlainTextEdit*>()->setPlainText("Dernière minute");
            // The boxes get 21 to 24 in the order they are found, which has to be speed, font
            // size, band height and band position for the check below to hold.
            for (int value = 21; QSpinBox * field : dialog.findChildren<QSpinBox*>())
                field->setValue(value++);
            click(dialog, choice);
        });
    }

    EXPECT_EQ(ticker->text(), "Dernière minute");
    EXPECT_THAT((std::vector{ticker->scrollSpeed(), ticker->fontSize(), ticker->bandHeight(), ticker->bandY()}),
                ElementsAre(21, 22, 23, 24));
    EXPECT_EQ(ticker->bgColor(), translucentBand);
}

TEST_F(Inputs, TheClockEditorAlwaysOpensWithItsDefaults)
{
    trigger(window, "Add &Clock");
    const auto clock = input<ClockSource>(1);

    editWithGear(1, [](QDialog& dialog) {
        dialog.findChild<QComboBox*>()->setCurrentText("Compte à rebours");
        // 7500 seconds are 2 h 5 min. The check stops at "02:0" because the countdown may already
        // have gone from 02:05 to 02:04.
        dialog.findChild<QSpinBox*>()->setValue(7500);
        click(dialog, "OK");
    });
    EXPECT_EQ(clock->mode(), ClockSource::Mode::Countdown);
    EXPECT_TRUE(clock->displayText().startsWith("02:0"));

    // Confirming the untouched editor puts the countdown back to a clock, as the dialog does not
    // load the current mode.
    editWithGear(1, [](QDialog& dialog) { click(dialog, "OK"); });
    EXPECT_EQ(clock->mode(), ClockSource::Mode::Clock);
}

} // namespace
} // namespace sorvane::test
