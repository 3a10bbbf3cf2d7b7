/*
 * Edits a playlist through the dialog's buttons and follows its PlaylistSource through start, stop
 * and restart. File choosers are answered by scripted prompts, which must be set before the button
 * that opens one is clicked. Tests that wait for playback create real clips, while those that only
 * edit the list get by with invented paths. The dialog can also hand its source to a callback, and
 * then works with whatever that returns.
 */
#include "automation/panels/PlaylistDialog.h"
#include "sources/PlaylistSource.h"
#include "support/Clips.h"
#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

class Playlist : public testing::Test {
protected:
    Playlist()
    {
        QObject::connect(&dialog, &PlaylistDialog::playlistStarted,
                         [this](const std::shared_ptr<PlaylistSource>& source) { started.append(source); });
    }

    void add(const QStringList& paths)
    {
        // The outer list holds one answer per chooser, so all the paths belong to a single
        // selection.
        prompts().paths = {paths};
        click(dialog, "Ajouter…");
    }

    QListWidget& list() { return *dialog.findChild<QListWidget*>("fileList"); }
    QString label(const char* name) { return dialog.findChild<QLabel*>(name)->text(); }
    bool enabled(const QString& text) { return findByText<QPushButton>(dialog, text)->isEnabled(); }

    // No registration callback is given here; the tests that need one build their own dialog.
    PlaylistDialog dialog{nullptr};
    QList<std::shared_ptr<PlaylistSource>> started;
};

TEST_F(Playlist, TheListIsEditedInPlace)
{
    EXPECT_EQ(label("count"), "0 média");
    EXPECT_FALSE(enabled("▶  Démarrer"));
    add({"/clips/a.mp4"});
    EXPECT_EQ(label("count"), "1 média");
    // The second selection repeats a.mp4, which keeps its single place in the list: 1 + 3 chosen
    // files give 3 entries, not 4.
    add({"/clips/b.mp4", "/clips/a.mp4", "/clips/c.mp4"});
    EXPECT_EQ(label("count"), "3 médias");
    EXPECT_TRUE(logged("[PlaylistDialog] Added 3 file(s) (total now 3)"));

    list().setCurrentRow(0);
    // The top row has nowhere to go, so the click changes nothing. The bottom row is tried the
    // same way below.
    click(dialog, "↑ Monter");
    EXPECT_THAT(dialog.fileList(), ElementsAre("/clips/a.mp4", "/clips/b.mp4", "/clips/c.mp4"));
    click(dialog, "↓ Descendre");
    EXPECT_THAT(dialog.fileList(), ElementsAre("/clips/b.mp4", "/clips/a.mp4", "/clips/c.mp4"));
    // The selection travels with the moved file, from row 0 to row 1, so that repeated clicks keep
    // moving the same one.
    EXPECT_EQ(list().currentRow(), 1);
    list().setCurrentRow(2);
    click(dialog, "↓ Descendre");
    EXPECT_THAT(dialog.fileList(), ElementsAre("/clips/b.mp4", "/clips/a.mp4", "/clips/c.mp4"));

    list().setCurrentRow(0);
    click(dialog, "Retirer");
    EXPECT_THAT(dialog.fileList(), ElementsAre("/clips/a.mp4", "/clips/c.mp4"));
    // The row shows the bare file name, while fileList() keeps the full path.
    EXPECT_EQ(list().item(0)->text(), "a.mp4");
    click(dialog, "Tout effacer");
    EXPECT_TRUE(dialog.fileList().isEmpty());
    EXPECT_EQ(label("status"), "État : inactif");
}

TEST_F(Playlist, ARowMovesStepByStepWhileTheListPlays)
{
    const QStringList clips{makeClip("a.mp4"), makeClip("b.mp4"), makeClip("c.mp4")};
    add(clips);
    click(dialog, "▶  Démarrer");
    ASSERT_TRUE(waitFor([&] { return dialog.source()->state() == SourceState::Active; }));
    // Two steps take the last clip to the top: a b c becomes a c b, then c a b. The second click
    // only works because the selection followed the first.
    list().setCurrentRow(2);
    click(dialog, "↑ Monter");
    click(dialog, "↑ Monter");
    EXPECT_THAT(dialog.fileList(), ElementsAre(clips[2], clips[0], clips[1]));
    EXPECT_EQ(list().currentRow(), 0);
    // The running source must receive the new order without a restart.
    EXPECT_EQ(dialog.source()->files(), dialog.fileList());
}

TEST_F(Playlist, AStopKeepsTheInputThatTheNextStartPlaysAgain)
{
    int registered = 0;
    // Returns a different object from the one prepared, already started, with the files and the
    // loop setting copied over. The dialog must adopt this one from then on.
    PlaylistDialog hooked([&](std::shared_ptr<PlaylistSource> prepared) {
        ++registered;
        auto kept = std::make_shared<PlaylistSource>(7, "PlayList");
        kept->setFiles(prepared->files());
        kept->setLoop(prepared->loop());
        kept->start();
        return kept;
    });
    const QString clip = makeClip("one.mp4");
    prompts().paths = {{clip}};
    click(hooked, "Ajouter…");
    // Cleared before the start, so the setting has to travel through the prepared source into the
    // kept one.
    findByText<QCheckBox>(hooked, "Boucle")->setChecked(false);
    click(hooked, "▶  Démarrer");
    ASSERT_EQ(registered, 1);
    const std::shared_ptr<PlaylistSource> source = hooked.source();
    EXPECT_FALSE(source->loop());
    ASSERT_TRUE(waitFor([&] { return source->state() == SourceState::Active; }));
    click(hooked, "■  Arrêter");
    EXPECT_NE(source->state(), SourceState::Active);
    // The second start must reuse the same source without calling the callback again. Its state is
    // read at once, with no wait, so the input has to be still at hand.
    click(hooked, "▶  Démarrer");
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(hooked.source(), source);
    EXPECT_EQ(source->state(), SourceState::Active);
}

TEST_F(Playlist, AHookThatRegistersNothingAbortsTheStart)
{
    // A null result means that nothing was registered: the dialog must end up without a source and
    // report itself inactive.
    PlaylistDialog refused([](std::shared_ptr<PlaylistSource>) { return std::shared_ptr<PlaylistSource>(); });
    prompts().paths = {{"/clips/a.mp4"}};
    click(refused, "Ajouter…");
    click(refused, "▶  Démarrer");
    EXPECT_EQ(refused.source(), nullptr);
    EXPECT_TRUE(logged("[PlaylistDialog] register callback returned null; abort start"));
    EXPECT_EQ(refused.findChild<QLabel*>("status")->text(), "État : inactif");
}

TEST_F(Playlist, TheStatusLeavesTheSelectionAloneAndADoubleClickPlaysTheFileClicked)
{
    const QStringList clips{makeClip("a.mp4"), makeClip("b.mp4"), makeClip("c.mp4"), makeClip("d.mp4")};
    add(clips);
    // With shuffle on, the position in the play order and the row in the list can differ, so a
    // mix-up of the two can show.
    findByText<QCheckBox>(dialog, "Aléatoire")->setChecked(true);
    click(dialog, "▶  Démarrer");
    ASSERT_EQ(started.size(), 1);
    const std::shared_ptr<PlaylistSource> source = dialog.source();
    ASSERT_TRUE(source->shuffle());
    ASSERT_TRUE(waitFor([&] { return source->state() == SourceState::Active; }));

    // The row of the file that plays first is marked once; the operator's choice then stays.
    const int playing = source->playOrder()[size_t(source->currentIndex())];
    // The current index counts within the play order, and playOrder() turns it into a row: with an
    // order of 2, 0, 3, 1, index 0 means row 2.
    EXPECT_EQ(list().currentRow(), playing);
    // The remainder wraps row 3 round to row 0, so this is a valid row other than the playing one.
    const int other = (playing + 1) % 4;
    list().setCurrentRow(other);
    // Called by name, so refreshStatus must remain a slot or an invokable method under exactly
    // this name.
    QMetaObject::invokeMethod(&dialog, "refreshStatus");
    EXPECT_EQ(list().currentRow(), other);

    // A double click names a row, not a place in the shuffled order, so the file played must be
    // the one shown in that row.
    for (int row = 0; row < 4; ++row) {
        emit list().itemDoubleClicked(list().item(row));
        EXPECT_EQ(source->currentFileInfo(), list().item(row)->text()) << row;
    }
}

} // namespace
} // namespace sorvane::test
