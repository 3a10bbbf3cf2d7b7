/*
 * Runs Project against a real registry, compositor, trigger engine, hotkeys and window, and
 * follows a production from the live state into a record, onto disk and back. The fixture's hooks
 * turn fake inputs into records and records into new inputs, while file dialogs and message boxes
 * take scripted answers. Many checks read exact counts or the first entry of the prompts and the
 * stored recent files, so each test needs those to start out empty.
 */
#include "project/Project.h"
#include "automation/bindings/HotkeyManager.h"
#include "automation/triggers/TriggerEngine.h"
#include "core/Files.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "project/panels/WindowHooks.h"
#include "support/FakeSource.h"
#include "support/FullDisk.h"
#include "support/JsonText.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Record = ProjectData::SourceData;

// The values all differ, so two fields swapped on the way into or out of an overlay record would
// show.
constexpr LayerTransform kPlaced{
    .x = 0.5f, .y = -0.25f, .scaleX = 0.3f, .scaleY = 0.4f, .rotation = 10.0f, .opacity = 0.75f};

QStringList storedRecentFiles()
{
    // Reads the settings directly, because Project::recentFiles() also prunes the stored list and
    // would change what a test wants to look at.
    return QSettings("Sorvane", "Sorvane").value("recentFiles").toStringList();
}

void touch(const QString& path)
{
    // Later checks look for exactly this "{}" to tell whether a save replaced the file. A failing
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(writeFileAtomically(path, "{}"));
}

/// A production of fake inputs, whose kind is their name, re-created under new ids.
struct Projects : testing::Test {
    Projects()
    {
        project.describeSourceHook = [this](SourceId id, Record& record) {
            record.kind = QString::fromStdString(registry.source(id)->name());
            record.creationParams = {{"described", true}};
        };
        project.restoreSourceHook = [this](const Record& record) {
            // Recorded before the refusal below, so restored also counts the records for which no
            // input was made.
            restored.push_back(record);
            // kNoSource tells Project that this record has no input; overlays that pointed at it
            // must then end up without a source.
            if (record.kind == "Skipped")
                return kNoSource;
            return add(record.name.toStdString())->id();
        };
        // Saving does not create missing folders, so the default one has to exist before a test
        // saves or touches a file there.
        QDir().mkpath(Project::defaultFolder());
    }

    std::shared_ptr<FakeSource> add(const std::string& name, bool listed = true)
    {
        // The id comes from the registry's counter, so a restored input does not get back the id
        // in its record.
        auto input = std::make_shared<FakeSource>(registry.nextId(), name);
        input->setListed(listed);
        registry.addSource(input->id(), input);
        return input;
    }

    QStringList names() const
    {
        // Unlisted inputs such as "Blank" do not appear here, which lets tests keep one around
        // without counting it.
        QStringList listed;
        for (const auto& source : registry.listedSources())
            listed.append(source->displayName());
        return listed;
    }

    QString inFolder(const QString& name) const { return Project::defaultFolder() + "/" + name; }

    /// Saves through the dialog, which answers with @p answer.
    Project::SaveResult saveAs(const QString& answer)
    {
        // The assignment replaces the answers left over from before, so one call serves one
        // dialog; an empty answer stands for a cancelled dialog. The recorded fileRequests, in
        // contrast, pile up over a test.
        prompts().paths = {{answer}};
        return project.saveAs();
    }

    // The order of these members matters: memory, compositor and project refer to the ones above
    // them, and destruction runs the other way, so project goes before anything it points to.
    SourceRegistry registry;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    TriggerEngine triggers;
    HotkeyManager hotkeys;
    QMainWindow window;
    Project project{{.window = windowHooks(window),
                     .registry = &registry,
                     .compositor = &compositor,
                     .triggers = &triggers,
                     .hotkeys = &hotkeys}};
    std::vector<Record> restored;
};

TEST_F(Projects, CaptureKeepsTheListedInputsInOrderAndTheOverlaysThatAreInUse)
{
    add("Blank", false);
    const auto camera = add("Camera");
    const auto title = add("Title");
    title->setLocked(true);
    title->schema = {{"text", QJsonObject{{"type", "string"}}}};
    compositor.setOverlayChannelSource(1, title->id());
    compositor.setOverlayChannelTransform(1, kPlaced);
    // Channel 4 has no input but is captured for its opacity. Channel 6, also without an input and
    // merely turned and cropped, is not in the expected list.
    compositor.setOverlayChannelTransform(4, {.opacity = 0.5f});
    compositor.setOverlayChannelTransform(6, {.rotation = 30.0f, .cropTop = 0.2f});
    hotkeys.setBinding(HotkeyAction::Cut, {65, 2});

    const ProjectData data = project.collectState();
    ASSERT_EQ(data.sources.size(), 2u);
    // Fields not named here must equal their defaults. The kind and the creation parameters come
    // from describeSourceHook, the rest from the input itself.
    EXPECT_EQ(
        data.sources[0],
        (Record{.id = camera->id(), .kind = "Camera", .name = "Camera", .creationParams = {{"described", true}}}));
    EXPECT_EQ(data.sources[1].id, title->id());
    EXPECT_TRUE(data.sources[1].locked);
    EXPECT_EQ(data.sources[1].properties, title->schema);
    EXPECT_EQ(data.overlays, (std::vector<ProjectData::OverlayData>{
                                 {1, title->id(), 0.5f, -0.25f, 0.3f, 0.4f, 10.0f, 0.75f},
                                 {.channel = 4, .alpha = 0.5f},
                             }));
    // The clocks come from the capture itself; nothing in the fixture sets any up.
    EXPECT_EQ(data.productionClocks.size(), 3u);
    EXPECT_EQ(data.hotkeyBindings, hotkeys.toJson());
    EXPECT_EQ(data.triggerRules, jsonObject(R"({"rules": []})"));
    EXPECT_FALSE(data.uiState.isEmpty());
    EXPECT_TRUE(data.scenes.empty() && data.streams.empty() && data.audioChannels.empty());

    ProjectData reread;
    // The round trip is given no record and works from the live state, so it matches the capture
    // above because nothing has changed in between.
    EXPECT_TRUE(project.selfTestRoundTrip(reread));
    EXPECT_EQ(reread.sources, data.sources);
    EXPECT_TRUE(logged("Project: round-trip test passed (2 sources, 0 scenes, 0 triggers)"));
}

TEST_F(Projects, InputsAreSavedInAscendingIdWhateverOrderTheyCameIn)
{
    // Neither ascending nor descending, so the sorted result cannot come from the order of
    // insertion or its reverse.
    for (const SourceId id : {30u, 10u, 20u})
        registry.addSource(id, std::make_shared<FakeSource>(id, "Input"));
    ASSERT_EQ(saveAs(inFolder("show")), Project::SaveResult::Saved);

    ProjectData saved;
    // Reads the file into a record without applying it, which leaves the live inputs as they are.
    ASSERT_TRUE(project.readFromDisk(project.currentPath(), saved));
    std::vector<SourceId> ids;
    for (const Record& record : saved.sources)
        ids.push_back(record.id);
    EXPECT_THAT(ids, ElementsAre(10u, 20u, 30u));
}

TEST_F(Projects, RestoreReplacesTheInputsAndPointsTheOverlaysAtTheirNewIds)
{
    add("Blank", false);
    const auto old = add("Old");
    compositor.setOverlayChannelSource(5, old->id());
    compositor.setOverlayChannelTransform(5, kPlaced);
    hotkeys.setBinding(HotkeyAction::Cut, {65, 2});
    std::vector<SourceId> removed;
    // With this hook set, the removal is done here, so it has to take the input out of the
    // registry as well as note the id.
    project.removeSourceHook = [&](SourceId id) {
        removed.push_back(id);
        registry.removeSource(id);
    };

    ProjectData data;
    data.sources = {{.id = 40, .kind = "Fake", .name = "A", .locked = true},
                    {.id = 41, .kind = "Skipped", .name = "B"},
                    {.id = 42, .kind = "Fake", .name = "C"}};
    // Source 42 is re-created and its overlay must follow it to the new id. Source 41 is refused
    // by the hook and 99 is in no record, so channels 1 and 2 must end up empty. Channel 3 carries
    // a transform alone, and channel 5 is not mentioned though it is in use.
    data.overlays = {{.channel = 0, .sourceId = 42, .x = 0.25f, .alpha = 0.5f},
                     {.channel = 1, .sourceId = 41},
                     {.channel = 2, .sourceId = 99},
                     {.channel = 3, .scaleX = 0.5f}};
    project.applyState(data);

    // "Blank" is not listed, so it is neither removed nor replaced.
    EXPECT_THAT(removed, ElementsAre(old->id()));
    EXPECT_THAT(names(), ElementsAre("A", "C"));
    ASSERT_EQ(restored.size(), 3u);
    EXPECT_TRUE(restored[0].locked);
    // Inputs are numbered from one among the listed ones, and B was refused, so C is input 2.
    const SourceId c = registry.idForInput(2);
    EXPECT_EQ(compositor.overlayChannelSource(0), c);
    EXPECT_EQ(compositor.overlayChannelTransform(0), (LayerTransform{.x = 0.25f, .opacity = 0.5f}));
    for (const int channel : {1, 2, 3, 5})
        EXPECT_EQ(compositor.overlayChannelSource(channel), kNoSource) << channel;
    EXPECT_EQ(compositor.overlayChannelTransform(3), LayerTransform{.scaleX = 0.5f});
    // A channel that the record leaves out is reset, not kept: both its source and its transform
    // go.
    EXPECT_EQ(compositor.overlayChannelTransform(5), LayerTransform());
    // The record holds no hotkey bindings, and an empty group leaves the current ones in place.
    EXPECT_EQ(hotkeys.binding(HotkeyAction::Cut), (HotkeyCombo{65, 2}));
    // The log counts the records, including the refused B, and not the two inputs that were made.
    EXPECT_TRUE(logged("Project: state restored (3 sources, 0 trigger rules)"));
}

TEST_F(Projects, RestoreWithoutHooksKeepsTheInputsAndStillSetsTheChannels)
{
    // Without this hook no input could be re-created, so the existing ones must not be removed
    // either.
    project.restoreSourceHook = nullptr;
    const auto kept = add("Kept");
    compositor.setOverlayChannelSource(3, kept->id());
    triggers.addRule({.name = "r", .eventType = TriggerEventType::CountdownZero});

    ProjectData data;
    data.sources = {{.id = 9, .kind = "Fake"}};
    // No inputs are replaced, so ids are not translated and an overlay can point at a live input
    // that the record's sources do not contain.
    data.overlays = {{.channel = 2, .sourceId = kept->id(), .y = 0.5f}};
    data.hotkeyBindings = jsonObject(R"({"bindings": [{"action": 3, "combo": {"vk": 7}}]})");
    data.triggerRules = jsonObject(R"({"rules": [{"name": "x", "eventType": 1, "actionType": 2}]})");
    project.applyState(data);

    EXPECT_THAT(names(), ElementsAre("Kept"));
    EXPECT_EQ(compositor.overlayChannelSource(2), kept->id());
    EXPECT_EQ(compositor.overlayChannelSource(3), kNoSource);
    EXPECT_EQ(hotkeys.binding(HotkeyAction(3)).vk, 7u);
    // The rules of the record replace the existing ones: "r" is gone and not joined by "x".
    ASSERT_EQ(triggers.rules().size(), 1u);
    EXPECT_EQ(triggers.rules()[0].name, "x");
    EXPECT_TRUE(logged("Project: state restored (1 sources, 1 trigger rules)"));
}

TEST_F(Projects, TheWindowLayoutComesBack)
{
    auto* dock = new QDockWidget("Outils");
    // QMainWindow finds its docks by object name when it restores a saved state; a dock without a
    // name would not be put back.
    dock->setObjectName("tools");
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    const ProjectData data = project.collectState();
    // Moved after the capture, so the left area can come back only through applyState().
    window.addDockWidget(Qt::RightDockWidgetArea, dock);

    project.applyState(data);
    EXPECT_EQ(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
}

TEST_F(Projects, SavedProjectsOpenAgainAndBecomeRecent)
{
    add("Camera");
    const QSignalSpy saved(&project, &Project::projectSaved);
    const QSignalSpy opened(&project, &Project::projectOpened);
    const QSignalSpy modified(&project, &Project::modifiedChanged);

    ASSERT_EQ(saveAs(inFolder("show")), Project::SaveResult::Saved);
    const QString path = inFolder("show.sorvane");
    EXPECT_EQ(project.currentPath(), path);
    EXPECT_EQ(saved.size(), 1);
    // The save reports the change of state once, though nothing here called markModified().
    EXPECT_EQ(modified.size(), 1);
    EXPECT_EQ(prompts().fileRequests.at(0).title, "Sauvegarder le projet");
    EXPECT_EQ(prompts().fileRequests.at(0).filter, "Sorvane Projects (*.sorvane);;All Files (*)");
    EXPECT_THAT(storedRecentFiles(), ElementsAre(path));

    // Now that there is a path, saving asks no dialog, and the path already in the recent files is
    // not added twice.
    ASSERT_TRUE(project.saveProject());
    EXPECT_EQ(saved.size(), 2);
    EXPECT_THAT(storedRecentFiles(), ElementsAre(path));

    // This project has the registry alone, so opening must work without a window, compositor,
    // triggers or hotkeys. The copied hook adds to the fixture's registry, which both projects
    // share.
    Project other({.registry = &registry});
    other.restoreSourceHook = project.restoreSourceHook;
    ASSERT_TRUE(other.openProject(path));
    EXPECT_TRUE(logged("warning Project: format version 2 is newer than supported (1); loading best-effort"));
    EXPECT_THAT(names(), ElementsAre("Camera"));
    // The first input of a new registry gets id 1, so another id shows that "Camera" was made
    // again and is not the old input left in place.
    EXPECT_NE(registry.idForInput(1), 1u);
    EXPECT_EQ(other.currentPath(), path);
    EXPECT_EQ(other.displayName(), "show");
}

TEST_F(Projects, AFileThatCannotBeUsedChangesNothing)
{
    add("Live");
    compositor.setOverlayChannelSource(0, registry.idForInput(1));
    ASSERT_TRUE(writeFileAtomically("complete.sorvane", Project::toJsonDocument({}).toJson()));
    const QByteArray whole = readFile("complete.sorvane").value();
    // Half of a real project file is what an interrupted write could leave behind: it begins
    // properly but is not complete JSON.
    ASSERT_TRUE(writeFileAtomically("truncated.sorvane", whole.left(whole.size() / 2)));
    ASSERT_TRUE(writeFileAtomically("text.sorvane", "not a project"));
    ASSERT_TRUE(writeFileAtomically("array.sorvane", "[1, 2]"));
    QDir().mkdir("folder.sorvane");

    const struct {
        QString file;
        QString title;
        QString text;
    } cases[] = {
        {"truncated.sorvane", "Parse Error", "JSON parse error:\n"},
        {"text.sorvane", "Parse Error", "JSON parse error:\n"},
        {"array.sorvane", "Load Error", "Unrecognised project format."},
        {"missing.sorvane", "Open Failed", "Cannot open file:\nmissing.sorvane\n"},
        {"folder.sorvane", "Open Failed", "Cannot open file:\nfolder.sorvane\n"},
    };
    for (const auto& [file, title, text] : cases) {
        // Cleared for each file, so that the count below means exactly one message per failed
        // opening.
        prompts().messages.clear();
        EXPECT_FALSE(project.openProject(file)) << file.toStdString();
        ASSERT_EQ(prompts().messages.size(), 1u) << file.toStdString();
        EXPECT_EQ(prompts().messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(prompts().messages[0].title, title) << file.toStdString();
        // Just the beginning is compared, because the rest is the reason given by the parser or
        // the system.
        EXPECT_TRUE(prompts().messages[0].text.startsWith(text)) << prompts().messages[0].text.toStdString();
    }
    // A file has to be read and accepted in full before the live state is touched; otherwise
    // inputs, overlays, path or recent files would differ here.
    EXPECT_THAT(restored, IsEmpty());
    EXPECT_THAT(names(), ElementsAre("Live"));
    EXPECT_EQ(compositor.overlayChannelSource(0), registry.idForInput(1));
    EXPECT_TRUE(project.currentPath().isEmpty());
    EXPECT_THAT(storedRecentFiles(), IsEmpty());
}

TEST_F(Projects, AFailedSaveLeavesTheOldFileWhole)
{
    ASSERT_EQ(saveAs(inFolder("show.sorvane")), Project::SaveResult::Saved);
    const QByteArray before = readFile(project.currentPath()).value();
    // The extra input makes sure that a save that got through would write different content.
    add("Camera");
    const QSignalSpy saved(&project, &Project::projectSaved);

    // Both start as the opposite of what is expected, so the checks below cannot pass without the
    // two calls.
    bool wrote = true;
    Project::SaveResult wroteAs = Project::SaveResult::Saved;
    {
        // The disk is full just for this block, and the results are checked once it is over.
        const FullDisk full;
        wrote = project.saveProject();
        wroteAs = saveAs(inFolder("show.sorvane"));
    }
    EXPECT_FALSE(wrote);
    EXPECT_EQ(wroteAs, Project::SaveResult::Failed);
    EXPECT_EQ(readFile(project.currentPath()), before);
    EXPECT_EQ(saved.size(), 0);
    // One error for each of the two attempts.
    EXPECT_EQ(logCount("error Project: write error to '" + project.currentPath() + "'"), 2);
    EXPECT_TRUE(logged("error Project: writeToDisk failed for '" + project.currentPath() + "'"));

    // A missing folder fails earlier than a full disk and logs a different message.
    EXPECT_FALSE(Project::writeToDisk(inFolder("gone/show.sorvane"), {}));
    EXPECT_TRUE(logged("error Project: cannot write '" + inFolder("gone/show.sorvane") + "': "));
}

TEST_F(Projects, SaveAsProposesAFreeNameAndMendsTheChosenOne)
{
    touch(inFolder("untitled.sorvane"));
    touch(inFolder("untitled-2.sorvane"));
    // The first free name is proposed: untitled and untitled-2 are taken, so it is untitled-3.
    // Cancelling creates no file, so that name is still free further down.
    EXPECT_EQ(saveAs(""), Project::SaveResult::Cancelled);
    EXPECT_EQ(prompts().fileRequests.at(0).start, inFolder("untitled-3.sorvane"));
    EXPECT_TRUE(project.currentPath().isEmpty());

    // The extension is added unless it is already there in any case; another one, such as .txt, is
    // kept and not replaced.
    const std::pair<QString, QString> names[] = {
        {"report", "report.sorvane"},
        {"REPORT.SORVANE", "REPORT.SORVANE"},
        {"report.txt", "report.txt.sorvane"},
    };
    for (const auto& [answer, saved] : names) {
        ASSERT_EQ(saveAs(inFolder(answer)), Project::SaveResult::Saved) << answer.toStdString();
        EXPECT_EQ(project.currentPath(), inFolder(saved));
    }
    // Request 0 was the cancelled one, so request 3 belongs to report.txt and starts from the path
    // saved just before it.
    EXPECT_EQ(prompts().fileRequests.at(3).start, inFolder("REPORT.SORVANE"));

    project.newProject();
    // A network path is not used, but the save still succeeds under the first free name in the
    // default folder.
    EXPECT_EQ(saveAs("//server/share/show"), Project::SaveResult::Saved);
    EXPECT_EQ(project.currentPath(), inFolder("untitled-3.sorvane"));
    EXPECT_TRUE(logged("warning Project: rejected suspicious save path '//server/share/show', falling back to " +
                       inFolder("untitled-3.sorvane")));
}

TEST_F(Projects, AChangedNameThatExistsIsOnlyReplacedWhenTheOperatorAgrees)
{
    touch(inFolder("show.sorvane"));
    // The dialog was given "show" and could not ask about show.sorvane, so Project has to ask
    // itself once the extension has been added.
    prompts().buttons = {QMessageBox::No};
    EXPECT_EQ(saveAs(inFolder("show")), Project::SaveResult::Cancelled);
    EXPECT_EQ(readFile(inFolder("show.sorvane")), "{}");
    ASSERT_EQ(prompts().messages.size(), 1u);
    EXPECT_EQ(prompts().messages[0].title, "Sauvegarder le projet");

    prompts().buttons = {QMessageBox::Yes};
    EXPECT_EQ(saveAs(inFolder("show")), Project::SaveResult::Saved);
    EXPECT_NE(readFile(inFolder("show.sorvane")), "{}");

    // The dialog itself asked about a name it was given whole.
    EXPECT_EQ(saveAs(inFolder("show.sorvane")), Project::SaveResult::Saved);
    EXPECT_EQ(prompts().messages.size(), 2u);
}

TEST_F(Projects, RecentFilesAreNewestFirstTenAtMostAndForgetWhatIsGone)
{
    // Eleven files leave 11 down to 2, as the oldest drops out. Adding 5 again moves it to the
    // front without a second entry: 5, 11, 10, 9, 8, 7, 6, 4, 3, 2. None of these files exists, so
    // adding does not check for them.
    for (int number = 1; number <= 11; ++number)
        Project::addRecentFile(inFolder(QString("%1.sorvane").arg(number)));
    Project::addRecentFile(inFolder("5.sorvane"));
    QStringList stored = storedRecentFiles();
    EXPECT_EQ(stored.size(), 10);
    EXPECT_EQ(stored.first(), inFolder("5.sorvane"));
    EXPECT_EQ(stored.count(inFolder("5.sorvane")), 1);
    EXPECT_FALSE(stored.contains(inFolder("1.sorvane")));

    touch(inFolder("kept.sorvane"));
    // One entry is empty, one exists, one is a network path and one is missing. Just the existing
    // one is returned, and reading the list also writes the shortened one back to the settings.
    QSettings("Sorvane", "Sorvane")
        .setValue("recentFiles", QStringList{"", inFolder("kept.sorvane"), R"(\\server\show.sorvane)", "gone.sorvane"});
    EXPECT_THAT(Project::recentFiles(), ElementsAre(inFolder("kept.sorvane")));
    EXPECT_THAT(storedRecentFiles(), ElementsAre(inFolder("kept.sorvane")));
}

TEST_F(Projects, AutoSaveWritesACopyOnlyOfAModifiedProject)
{
    EXPECT_EQ(project.autoSaveIntervalMs(), 300000);
    const QSignalSpy autoSaved(&project, &Project::autoSaveTriggered);
    const QSignalSpy modified(&project, &Project::modifiedChanged);
    project.markModified();
    // Modified but never saved, so there is no path to put a copy next to and nothing is written.
    project.onAutoSave();
    EXPECT_EQ(autoSaved.size(), 0);

    ASSERT_EQ(saveAs(inFolder("show")), Project::SaveResult::Saved);
    const QString copy = project.currentPath() + ".autosave";
    // The save has cleared the modified state, so there is nothing to copy.
    project.onAutoSave();
    EXPECT_FALSE(QFileInfo::exists(copy));

    project.markModified();
    // Marking a modified project again sends no second signal, which the count of three below
    // relies on.
    project.markModified();
    project.onAutoSave();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(autoSaved.size(), 1);
    // The copy does not count as a save: the project file itself is still out of date.
    EXPECT_TRUE(project.isModified());
    EXPECT_TRUE(logged("Project: auto-saved to '" + copy + "'"));
    EXPECT_EQ(modified.size(), 3); // Marked, saved, marked.

    // The setter takes minutes and the getter gives milliseconds: 2 becomes 120000.
    project.setAutoSaveInterval(2);
    EXPECT_EQ(project.autoSaveIntervalMs(), 120000);
    project.setAutoSaveInterval(0);
    EXPECT_EQ(project.autoSaveIntervalMs(), 0);
}

TEST_F(Projects, ANewProjectForgetsThePathAndTheRules)
{
    ASSERT_EQ(saveAs(inFolder("show.final")), Project::SaveResult::Saved);
    // The file is show.final.sorvane, and the display name ends at the first dot, not the last.
    EXPECT_EQ(project.displayName(), "show");
    triggers.addRule({.name = "r"});
    // The spies start after the save, so they count the signals of newProject() alone.
    const QSignalSpy created(&project, &Project::projectNewCreated);
    const QSignalSpy modified(&project, &Project::modifiedChanged);

    project.newProject();
    EXPECT_EQ(project.displayName(), "Untitled");
    EXPECT_TRUE(triggers.rules().empty());
    EXPECT_EQ(created.size(), 1);
    EXPECT_EQ(modified.size(), 1);
}

} // namespace
} // namespace sorvane::test
