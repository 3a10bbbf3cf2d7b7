#include "app/WindowFixture.h"

#include "core/Files.h"
#include "engine/SceneCompositor.h"
#include "network/BrowserSource.h"
#include "network/CallSource.h"
#include "project/Project.h"
#include "project/panels/SnapshotPanel.h"
#include "sources/ClockSource.h"
#include "sources/ColorSource.h"
#include "sources/MediaFileSource.h"
#include "sources/PlaylistSource.h"
#include "sources/ScreenCaptureSource.h"
#include "sources/TickerSource.h"
#include "support/Clips.h"
#include "support/FullDisk.h"
#include "support/JsonText.h"
#include "support/SoundCard.h"
#include "ui/strip/InputStripPanel.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>

namespace sorvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Record = ProjectData::SourceData;

constexpr LayerTransform kCorner{
    .x = 0.6f, .y = 0.6f, .scaleX = 0.25f, .scaleY = 0.25f, .rotation = 5.0f, .opacity = 0.8f};

class ProjectFiles : public WindowFixture {
protected:
    QString overlayName(int channel)
    {
        const auto source = production().registry().source(compositor().overlayChannelSource(channel));
        return source ? source->displayName() : QString();
    }

    /// As the dialog gives it; an empty name cancels.
    static QString answer(const QString& name)
    {
        return name.isEmpty() ? name : QDir::current().absoluteFilePath(name);
    }

    void saveAs(const QString& name)
    {
        prompts().paths = {{answer(name)}};
        trigger(window, "Save Project &As...");
    }

    void open(const QString& name)
    {
        prompts().paths = {{answer(name)}};
        trigger(window, "&Open Project...");
    }

    Project& project() { return *window.projectFiles().project(); }
    InputRecords& records() { return window.projectFiles().inputRecords(); }

    void clearMessages() { prompts().messages.clear(); }
};

class ProjectFilesWithSound : private SoundCard, public ProjectFiles {};

TEST_F(ProjectFiles, ASavedProductionOpensWithItsInputsInOrderAndItsOverlays)
{
    addColor(Qt::red);
    trigger(window, "Add &Ticker");
    trigger(window, "Add &Clock");
    addColor(Qt::blue)->setLocked(true);
    const SourceId ticker = production().registry().idForInput(2);
    production().toggleOverlay(ticker, 2);
    compositor().setOverlayChannelTransform(2, kCorner);
    production().toggleOverlay(production().registry().idForInput(4), 6);
    const QStringList saved = names();

    saveAs("show");
    EXPECT_EQ(window.windowTitle(), "Sorvane — show.sorvane");
    EXPECT_EQ(Project::recentFiles(), QStringList{answer("show.sorvane")});

    trigger(window, "Add &Clock");
    production().removeSource(production().registry().idForInput(1));
    compositor().setOverlayChannelTransform(2, {});
    production().toggleOverlay(production().registry().idForInput(1), 0);

    open("show.sorvane");
    EXPECT_EQ(names(), saved);
    EXPECT_EQ(strip().cards().size(), 4u);
    EXPECT_TRUE(production().input(4)->isLocked());
    EXPECT_EQ(production().registry().idForInput(1), ticker + 4) << "Every input is made anew";
    EXPECT_EQ(overlayName(2), saved[1]);
    EXPECT_EQ(compositor().overlayChannelTransform(2), kCorner);
    EXPECT_EQ(overlayName(6), saved[3]);
    EXPECT_EQ(compositor().overlayChannelSource(0), kNoSource);
    EXPECT_EQ(window.engine().audio().preMixer().findChannel(ticker), nullptr) << "The old inputs are silent";
    EXPECT_TRUE(tallyBecomes({.preview = 4}));
    EXPECT_EQ(window.windowTitle(), "Sorvane — show.sorvane");
    EXPECT_TRUE(logged("Project restore: created 'Clock' source"));
}

TEST_F(ProjectFiles, AFileThatCannotBeReadLeavesTheProductionAlone)
{
    addColor(Qt::green);
    production().toggleOverlay(production().registry().idForInput(1), 1);
    saveAs("good");
    const QByteArray good = readFile("good.sorvane").value();
    ASSERT_TRUE(writeFileAtomically("truncated.sorvane", good.left(good.size() - 20)));
    ASSERT_TRUE(writeFileAtomically("notes.sorvane", "Liste des invités"));
    QDir().mkdir("folder.sorvane");

    for (const QString file : {"truncated.sorvane", "notes.sorvane", "folder.sorvane", "missing.sorvane"}) {
        clearMessages();
        open(file);
        ASSERT_EQ(prompts().messages.size(), 1u) << file.toStdString();
        EXPECT_EQ(prompts().messages[0].icon, QMessageBox::Critical);
        EXPECT_THAT(names(), ElementsAre("#00ff00"));
        EXPECT_EQ(overlayName(1), "#00ff00");
        EXPECT_EQ(project().currentPath(), answer("good.sorvane"));
    }
}

TEST_F(ProjectFiles, AFailedSaveWarnsAndKeepsTheLastGoodFile)
{
    addColor(Qt::green);
    saveAs("show");
    const QByteArray before = readFile("show.sorvane").value();
    addColor(Qt::blue);
    clearMessages();
    {
        const FullDisk full;
        trigger(window, "&Save Project");
        saveAs("show.sorvane");
    }
    ASSERT_EQ(prompts().messages.size(), 2u);
    for (const prompt::Message& message : prompts().messages)
        EXPECT_EQ(message.title, "Sauvegarder le projet");
    EXPECT_EQ(readFile("show.sorvane"), before);

    clearMessages();
    saveAs("");
    EXPECT_THAT(prompts().messages, IsEmpty()) << "Cancelling is not a failure";
}

TEST_F(ProjectFiles, ANewProjectAsksAndThenTakesEveryInputOut)
{
    const auto monitorTitle = [&](const char* monitor) {
        return window.findChild<QWidget*>(monitor)->findChild<QLabel*>("sceneName")->text();
    };
    addColor(Qt::green);
    production().cut();
    runTicks();
    addColor(Qt::red);
    EXPECT_EQ(monitorTitle("programMonitor"), "#00ff00");
    EXPECT_EQ(monitorTitle("previewMonitor"), "#ff0000");
    production().removeSource(production().registry().idForInput(2));
    EXPECT_EQ(monitorTitle("previewMonitor"), "") << "the input on preview is gone";
    production().toggleOverlay(production().registry().idForInput(1), 3);
    compositor().setOverlayChannelTransform(3, kCorner);
    saveAs("show");

    prompts().buttons = {QMessageBox::Cancel};
    trigger(window, "&New Project");
    EXPECT_THAT(names(), ElementsAre("#00ff00"));
    EXPECT_EQ(prompts().messages.back().defaultButton, QMessageBox::Cancel);

    prompts().buttons = {QMessageBox::Yes};
    trigger(window, "&New Project");
    EXPECT_THAT(names(), IsEmpty());
    EXPECT_EQ(monitorTitle("programMonitor"), "");
    EXPECT_EQ(compositor().overlayChannelSource(3), kNoSource);
    EXPECT_EQ(compositor().overlayChannelTransform(3), LayerTransform());
    EXPECT_EQ(window.windowTitle(), "Sorvane");
    EXPECT_TRUE(project().currentPath().isEmpty());

    clearMessages();
    trigger(window, "&New Project");
    EXPECT_THAT(prompts().messages, IsEmpty()) << "Nothing to lose";
}

TEST_F(ProjectFiles, EachKindOfInputIsDescribedAndMadeAgain)
{
    const QString clip = makeClip("clip.mp4");
    SourceRegistry& registry = production().registry();
    const auto media = std::make_shared<MediaFileSource>(registry.nextId(), "Clip", clip.toStdString());
    const auto color = std::make_shared<ColorSource>(registry.nextId(), "Fond", 320, 200, QColor(0x12, 0x34, 0x56));
    const auto ticker = std::make_shared<TickerSource>(registry.nextId(), "Bandeau");
    ticker->setText("Dernière minute");
    const auto clock = std::make_shared<ClockSource>(registry.nextId(), "Chrono");
    clock->setMode(ClockSource::Mode::Countdown);
    const auto playlist = std::make_shared<PlaylistSource>(registry.nextId(), "Liste");
    playlist->setFiles({clip, clip});
    const auto screen = std::make_shared<ScreenCaptureSource>(registry.nextId(), "Écran");
    const auto browser = std::make_shared<BrowserSource>(registry.nextId(), "Page", "missing.html", 640, 360);
    const auto call = std::make_shared<CallSource>(registry.nextId(), "Call: plateau");
    const std::pair<std::shared_ptr<ISource>, QByteArray> kinds[] = {
        {media,
         QString(R"({"kind": "MediaFile", "creationParams": {"path": "%1", "loop": false}})").arg(clip).toUtf8()},
        {color, R"({"kind": "Color", "creationParams": {"width": 320, "height": 200, "color": "#123456"}})"},
        {ticker, R"({"kind": "Ticker", "creationParams": {"text": "Dernière minute"}})"},
        {clock, R"({"kind": "Clock", "creationParams": {"mode": 2}})"},
        {playlist, QString(R"({"kind": "Playlist", "creationParams": {"files": ["%1", "%1"]}})").arg(clip).toUtf8()},
        {screen, R"({"kind": "ScreenCapture", "creationParams": {}})"},
        {browser, R"({"kind": "Browser", "creationParams": {"url": "missing.html"}})"},
        {call, R"({"kind": "Call", "creationParams": {"name": "Call: plateau"}})"},
    };
    for (const auto& [source, expected] : kinds) {
        production().addSourceAsScene(source);
        Record described{.name = source->displayName()};
        records().describe(source->id(), described);
        const QJsonObject wanted = jsonObject(expected);
        EXPECT_EQ(described.kind, wanted["kind"].toString());
        EXPECT_EQ(described.creationParams, wanted["creationParams"].toObject()) << expected.toStdString();

        const SourceId made = records().restore(described);
        ASSERT_NE(made, kNoSource) << expected.toStdString();
        Record again{.name = described.name};
        records().describe(made, again);
        EXPECT_EQ(again.kind, described.kind);
        EXPECT_EQ(again.creationParams, described.creationParams);
        EXPECT_EQ(registry.source(made)->displayName(), source->displayName());
    }
}

TEST_F(ProjectFiles, ARecordThatCannotBeMadeCreatesNothing)
{
    const Record records[] = {
        {.kind = "MediaFile", .name = "no path"},
        {.kind = "Camera", .creationParams = {{"device", ""}}},
        {.kind = "Browser", .name = "no address"},
        {.kind = "Title", .name = "Titre"},
        {.kind = "Unknown"},
    };
    for (const Record& record : records)
        EXPECT_EQ(this->records().restore(record), kNoSource) << record.kind.toStdString();
    EXPECT_THAT(names(), IsEmpty());
    EXPECT_EQ(logCount("Project restore: skipping unsupported kind"), 2);
    EXPECT_TRUE(logged("warning Project restore: skipping unsupported kind 'Title'"));
}

TEST_F(ProjectFiles, AColourOfAnImpossibleSizeTakesTheDefaultSize)
{
    const std::pair<QJsonObject, QSize> cases[] = {
        {{{"width", 0}, {"height", -5}}, {1920, 1080}},
        {{{"width", 2000000000}, {"height", 100000}}, {1920, 1080}},
        {{{"width", 640}, {"height", 360}, {"color", "not a colour"}}, {640, 360}},
    };
    for (const auto& [parameters, size] : cases) {
        const SourceId made = records().restore({.kind = "Color", .name = "Fond", .creationParams = parameters});
        const auto color = production().registry().sourceAs<ColorSource>(made);
        ASSERT_TRUE(color);
        EXPECT_EQ(QSize(color->width(), color->height()), size);
        EXPECT_EQ(color->color(), QColor(Qt::blue));
    }
}

TEST_F(ProjectFilesWithSound, HotkeysRunTheProductionsActions)
{
    window.onHotkeyTriggered(HotkeyAction(3));
    runTicks();
    EXPECT_EQ(production().previewIndex(), 0);

    for (const QColor color : {Qt::red, Qt::green, Qt::blue})
        addColor(color);
    ASSERT_EQ(production().scenes().size(), 4u);
    window.onHotkeyTriggered(HotkeyAction(3));
    EXPECT_EQ(production().previewIndex(), 3);
    EXPECT_TRUE(tallyBecomes({.preview = 3}));

    window.onHotkeyTriggered(HotkeyAction::Cut);
    EXPECT_TRUE(tallyBecomes({.program = 3}));
    const SourceId onAir = production().registry().idForInput(3);
    window.onHotkeyTriggered(HotkeyAction::ToggleMute);
    EXPECT_TRUE(window.engine().audio().preMixer().findChannel(onAir)->mute);
    window.onHotkeyTriggered(HotkeyAction::ToggleMute);
    EXPECT_FALSE(window.engine().audio().preMixer().findChannel(onAir)->mute);

    for (const int nothing : {15, 17, -1})
        window.onHotkeyTriggered(HotkeyAction(nothing));
    runTicks();
    EXPECT_EQ(tally(), (Tally{.program = 3}));
}

TEST_F(ProjectFilesWithSound, ARestoredSnapshotShowsOnTheStripAndTheTally)
{
    addColor(Qt::red);
    addColor(Qt::green);
    trigger(window, "&Snapshots");
    auto* panel = window.findChild<SnapshotPanel*>();
    ASSERT_TRUE(panel && panel->isVisible());
    const SourceId green = production().registry().idForInput(2);
    window.engine().audio().setMute(green, true);
    click(*panel, "Save");
    EXPECT_TRUE(logged("Snapshot saved to slot 0"));

    production().sendToPreview(1);
    window.engine().audio().setMute(green, false);
    strip().setInputMuted(2, false);
    EXPECT_TRUE(tallyBecomes({.preview = 1}));

    emit panel->restoreRequested(0);
    EXPECT_TRUE(logged("Snapshot restored from slot 0"));
    EXPECT_TRUE(tallyBecomes({.preview = 2}));
    EXPECT_TRUE(card(2).isMuted());
}

} // namespace
} // namespace sorvane::test
