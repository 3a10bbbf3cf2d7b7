/*
 * Saves the state of three scenes into the slots of a SnapshotManager, disturbs it and checks what
 * a restore brings back, then drives the panel on top of it. The manager works on the fixture's
 * own scenes, indices, audio engine and compositor through pointers, so tests change those
 * directly and see a restore in the same objects. The panel just sends requests: the Panel fixture
 * connects saving to the manager, while restore requests are merely observed.
 */
#include "audio/AudioEngine.h"
#include "core/Files.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "project/SnapshotManager.h"
#include "project/panels/SnapshotPanel.h"
#include "support/FakeSource.h"
#include "support/FullDisk.h"
#include "support/Log.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

// The four crop values differ, so sides that were mixed up when saved or restored would show.
constexpr LayerTransform kMoved{.x = 0.25f,
                                .y = 0.5f,
                                .scaleX = 0.5f,
                                .scaleY = 0.75f,
                                .rotation = 12.0f,
                                .cropTop = 0.1f,
                                .cropRight = 0.2f,
                                .cropBottom = 0.3f,
                                .cropLeft = 0.4f,
                                .opacity = 0.73f};

/// Three scenes of one layer each, the first on preview and the second on air, and an audio channel per input.
struct Snapshots : testing::Test {
    Snapshots()
    {
        // The new registry hands out ids 1, 2 and 3, so scene index n shows input n + 1; the tests
        // use these numbers directly for the audio channels.
        for (const char* name : {"A", "B", "C"}) {
            auto input = std::make_shared<FakeSource>(registry.nextId(), name);
            registry.addSource(input->id(), input);
            audio.addSource(input->id());
            auto scene = std::make_shared<Scene>(SceneId(scenes.size() + 1), name);
            scene->addLayer(std::make_shared<Layer>(input->id(), name));
            scenes.push_back(scene);
        }
        // The compositor and the two indices hold the same choice separately, so they have to
        // agree here and whenever a test changes one of them.
        compositor.setPreviewScene(scenes[0]);
        compositor.setProgramScene(scenes[1]);
        manager.setContext({
            .registry = &registry,
            .scenes = &scenes,
            .previewIndex = &previewIndex,
            .programIndex = &programIndex,
            .audio = &audio,
            .compositor = &compositor,
            .onRestored = [this] { ++restoredCalls; },
        });
    }

    // Neither helper checks its result, so the layer or the channel has to exist.
    Layer& layer(int scene, int index = 0) { return *scenes[scene]->layerAt(index); }
    const AudioPreMixer::Channel& channel(SourceId id) { return *audio.preMixer().findChannel(id); }

    SourceRegistry registry;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    AudioEngine audio{&registry};
    SceneList scenes;
    int previewIndex = 0;
    int programIndex = 1;
    int restoredCalls = 0;
    // Declared last and so destroyed first, while the objects its context points to still exist.
    SnapshotManager manager;
};

TEST_F(Snapshots, ARestoreBringsBackLayersSoundAndTheScenesOnAir)
{
    layer(2).transform = kMoved;
    layer(2).visible = false;
    audio.setVolumeDb(2, -6.0f);
    audio.setPan(2, 0.5f);
    audio.setMute(3, true);
    audio.setSolo(1, true);
    ASSERT_TRUE(manager.saveSlot(0));
    EXPECT_EQ(manager.slot(0).name, "Snapshot 1");
    EXPECT_FALSE(manager.slot(0).time.isNull());

    // Everything saved above is changed, so that no check after the restore can pass on a value
    // that was simply left alone.
    layer(2).transform = {};
    layer(2).visible = true;
    audio.setVolumeDb(2, 0.0f);
    audio.setPan(2, 0.0f);
    audio.setMute(3, false);
    audio.setSolo(1, false);
    previewIndex = 2;
    programIndex = 0;
    compositor.setPreviewScene(scenes[2]);
    compositor.setProgramScene(scenes[0]);

    const QSignalSpy restored(&manager, &SnapshotManager::snapshotRestored);
    ASSERT_TRUE(manager.restoreSlot(0));
    EXPECT_EQ(layer(2).transform, kMoved);
    EXPECT_FALSE(layer(2).visible);
    EXPECT_FLOAT_EQ(channel(2).volumeDb, -6.0f);
    EXPECT_FLOAT_EQ(channel(2).pan, 0.5f);
    EXPECT_TRUE(channel(3).mute);
    EXPECT_TRUE(channel(1).solo);
    EXPECT_EQ(previewIndex, 0);
    EXPECT_EQ(programIndex, 1);
    EXPECT_EQ(compositor.previewScene(), scenes[0]);
    EXPECT_EQ(compositor.programScene(), scenes[1]);
    EXPECT_EQ(restored.size(), 1);
    EXPECT_EQ(restoredCalls, 1);
    EXPECT_TRUE(logged("SnapshotManager: restored slot 0 ('Snapshot 1')"));
}

TEST_F(Snapshots, NamesAreKeptAndOnlySavedSlotsCanBeRestored)
{
    ASSERT_TRUE(manager.saveSlot(9));
    EXPECT_EQ(manager.slotName(9), "Snapshot 10");
    // A slot can be named before it holds anything, and saving, even twice, fills in "Snapshot 5"
    // neither time.
    manager.setSlotName(4, "Interview");
    ASSERT_TRUE(manager.saveSlot(4));
    ASSERT_TRUE(manager.saveSlot(4));
    EXPECT_EQ(manager.slotName(4), "Interview");
    EXPECT_TRUE(logged("SnapshotManager: saved slot 4 ('Interview')"));

    // Emptied so that the last check covers the refused calls alone: they must not log anything.
    clearLog();
    const QSignalSpy restored(&manager, &SnapshotManager::snapshotRestored);
    // Slot 3 was never saved, and -1 and 10 lie outside the ten slots.
    for (const int slot : {3, -1, 10})
        EXPECT_FALSE(manager.restoreSlot(slot)) << slot;
    EXPECT_FALSE(manager.saveSlot(10));
    EXPECT_FALSE(manager.isValid(-1));
    // An index out of range gives a placeholder with index -1 and not a neighbouring slot.
    EXPECT_EQ(manager.slot(12).index, -1);
    EXPECT_EQ(restored.size(), 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(Snapshots, EachLayerOfOneInputGetsItsOwnPlaceBack)
{
    // Two layers of one scene now show the same input, so finding a layer by its source id alone
    // would give both the same place.
    auto second = std::make_shared<Layer>(layer(0).sourceId, "again");
    scenes[0]->addLayer(second);
    second->transform = kMoved;
    ASSERT_TRUE(manager.saveSlot(0));

    second->transform = {};
    layer(0).transform.x = -1.0f;
    manager.restoreSlot(0);
    EXPECT_EQ(layer(0).transform, LayerTransform());
    EXPECT_EQ(second->transform, kMoved);
}

TEST_F(Snapshots, AScenePositionThatIsGoneLeavesTheOnAirScenesAlone)
{
    previewIndex = 2;
    compositor.setPreviewScene(scenes[2]);
    layer(1).transform = kMoved;
    ASSERT_TRUE(manager.saveSlot(0));

    // The saved preview index is 2, but two scenes are left, so it points past the end. The
    // preview then stays where it is, while the layers of the remaining scenes are still restored.
    scenes.pop_back();
    previewIndex = 0;
    compositor.setPreviewScene(scenes[0]);
    layer(1).transform = {};
    ASSERT_TRUE(manager.restoreSlot(0));
    EXPECT_EQ(previewIndex, 0);
    EXPECT_EQ(compositor.previewScene(), scenes[0]);
    EXPECT_EQ(layer(1).transform, kMoved);
}

TEST_F(Snapshots, AStateWithoutScenesStillSetsTheIndicesAndTheSound)
{
    audio.setVolumeDb(1, -3.0f);
    layer(0).transform = kMoved;
    // Without a list of scenes the layers are not touched. An audio entry that gives just its
    // source id sets the volume to the default of 0 dB and does not keep the -3 dB.
    manager.applyState({{"previewIdx", 2}, {"programIdx", 0}, {"audio", QJsonArray{QJsonObject{{"sourceId", 1}}}}});
    EXPECT_EQ(previewIndex, 2);
    EXPECT_EQ(programIndex, 0);
    EXPECT_EQ(compositor.previewScene(), scenes[2]);
    EXPECT_EQ(layer(0).transform, kMoved);
    EXPECT_FLOAT_EQ(channel(1).volumeDb, 0.0f);
}

TEST_F(Snapshots, TheSlotFileSaysWhetherItWasWritten)
{
    manager.setSlotName(2, "Plateau");
    ASSERT_TRUE(manager.saveSlot(2));
    ASSERT_TRUE(manager.saveToFile("snapshots.json"));

    // Starts as true, so that the false below has to come from the failed call.
    bool wrote = true;
    {
        const FullDisk full;
        wrote = manager.saveToFile("snapshots.json");
    }
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(logged("error SnapshotManager: cannot write 'snapshots.json'"));

    // Has no context: loading fills the slots and needs neither scenes nor audio.
    SnapshotManager loaded;
    ASSERT_TRUE(loaded.loadFromFile("snapshots.json"));
    EXPECT_TRUE(loaded.isValid(2));
    EXPECT_FALSE(loaded.isValid(0));
    EXPECT_EQ(loaded.slotName(2), "Plateau");
    EXPECT_EQ(loaded.slot(2).state, manager.slot(2).state);
    // Compared as text to the second, because ISODate leaves out the milliseconds.
    EXPECT_EQ(loaded.slot(2).time.toString(Qt::ISODate), manager.slot(2).time.toString(Qt::ISODate));

    ASSERT_TRUE(writeFileAtomically("broken.json", "{"));
    EXPECT_FALSE(loaded.loadFromFile("broken.json"));
    EXPECT_TRUE(logged("error SnapshotManager: parse error:"));
    EXPECT_FALSE(loaded.loadFromFile("missing.json"));
}

struct Panel : Snapshots {
    Panel()
    {
        // restoreRequested is left unconnected, so the shortcut test can count requests without
        // any slot being restored.
        QObject::connect(&panel, &SnapshotPanel::saveRequested, &manager, &SnapshotManager::saveSlot);
        panel.show();
        panel.activateWindow();
        // Shortcuts depend on the active window, and activation may arrive later, so the tests
        // must not start before it.
        EXPECT_TRUE(waitFor([this] { return panel.isActiveWindow(); }));
    }

    // Widgets with the same object name come in the order of their rows, so the position in the
    // list is the slot.
    QLineEdit& name(int slot) { return *panel.findChildren<QLineEdit*>("name").at(slot); }
    QPushButton& restoreButton(int slot) { return *panel.findChildren<QPushButton*>("restore").at(slot); }
    QLabel& time(int slot) { return *panel.findChildren<QLabel*>("time").at(slot); }

    // Belongs to the derived fixture, so it is gone before the manager it points to.
    SnapshotPanel panel{&manager};
};

TEST_F(Panel, ShortcutsAskForTheirSlotOnlyWhileThePanelIsActive)
{
    const QSignalSpy restore(&panel, &SnapshotPanel::restoreRequested);
    // The digits follow the keyboard: Ctrl+1 is slot 0, Ctrl+5 is slot 4, and Ctrl+0 is the tenth
    // slot, index 9.
    QTest::keyClick(&panel, Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(&panel, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(&panel, Qt::Key_5, Qt::ControlModifier);
    ASSERT_EQ(restore.size(), 3);
    EXPECT_EQ(restore[0][0], 9);
    EXPECT_EQ(restore[1][0], 0);
    EXPECT_EQ(restore[2][0], 4);
    EXPECT_EQ(panel.findChildren<QLabel*>("number").at(9)->text(), " 0");

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }));
    QTest::keyClick(&other, Qt::Key_2, Qt::ControlModifier);
    // Still three, because the key went to another active window.
    EXPECT_EQ(restore.size(), 3);
}

TEST_F(Panel, ARowShowsItsSaveAndRenamesTheSlotAsItIsTyped)
{
    EXPECT_FALSE(restoreButton(2).isEnabled());
    EXPECT_EQ(time(2).text(), "--");
    name(2).clear();
    click(panel, "Save");
    // Saved through the panel, the first slot is called "Slot 1", where the manager on its own
    // would say "Snapshot 1".
    EXPECT_EQ(manager.slotName(0), "Slot 1");

    QPushButton* third = panel.findChildren<QPushButton*>("save").at(2);
    third->click();
    // The emptied field leaves the naming to the manager, which counts from one, and the row then
    // shows the name it chose.
    EXPECT_EQ(name(2).text(), "Snapshot 3");
    EXPECT_TRUE(restoreButton(2).isEnabled());
    const QString saved = time(2).text();
    EXPECT_THAT(saved.toStdString(), testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));

    name(2).setText("Plateau");
    EXPECT_EQ(manager.slotName(2), "Plateau");
    // Renaming is not saving: the name reaches the manager with the change of text, and the time
    // of the last save stays.
    EXPECT_EQ(time(2).text(), saved);
}

} // namespace
} // namespace sorvane::test
