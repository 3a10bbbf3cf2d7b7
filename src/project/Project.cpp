/*
 * Turns the live production into a project file and back, and keeps the path, the modified flag
 * and the recent list in step with that. Saving runs collectState() into writeToDisk(); opening
 * runs readFromDisk() into a separate record and then applyState(), which re-creates the inputs
 * first because the overlay channels refer to them by id. On open and save, the path and flag
 * change once the disk work has succeeded, and the signals follow, so a slot sees the new state. A
 * timer writes a copy beside the file through the same collect and write steps, leaving path and
 * flag alone.
 */
#include "project/Project.h"

#include "automation/bindings/HotkeyManager.h"
#include "automation/bindings/MidiController.h"
#include "automation/triggers/TriggerEngine.h"
#include "core/Files.h"
#include "core/Logger.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace sorvane {
namespace {

constexpr int kMillisecondsPerMinute = 60000;
constexpr int kProposalNumbers = 999;
constexpr char kRecentFilesKey[] = "recentFiles";
constexpr char kFilter[] = "Sorvane Projects (*.sorvane);;All Files (*)";
constexpr int kClockCount = 3;

QSettings settings()
{
    // QSettings can be neither copied nor moved, so this has to return the temporary directly;
    // returning a named local would not compile. Each caller gets a fresh object, and its
    // destructor writes out pending changes.
    return QSettings("Sorvane", "Sorvane");
}

/// A network path, which could reach another machine without the operator noticing.
bool isRemotePath(const QString& path)
{
    return path.startsWith(R"(\\)") || path.startsWith("//");
}

// The reverse of the mapping in collectState(): the file says alpha where the compositor says
// opacity. A field added to one must be added to the other, or it is lost on the way through the
// file.
LayerTransform transformOf(const ProjectData::OverlayData& overlay)
{
    return {.x = overlay.x,
            .y = overlay.y,
            .scaleX = overlay.scaleX,
            .scaleY = overlay.scaleY,
            .rotation = overlay.rotation,
            .opacity = overlay.alpha};
}

bool isAtRest(SourceId source, const LayerTransform& transform)
{
    return source == kNoSource && transform.x == 0.0f && transform.y == 0.0f && transform.scaleX == 1.0f &&
           transform.scaleY == 1.0f && transform.opacity == 1.0f;
}

} // namespace

// The links are copied, hooks included, so a later change to the caller's struct has no effect
// here. The pointers in them are not owned and must outlive their use by this object. The timer
// starts at once, but onAutoSave() does nothing until there is a path and an unsaved change.
Project::Project(const Links& links, QObject* parent) : QObject(parent), m_links(links)
{
    connect(&m_autoSave, &QTimer::timeout, this, &Project::onAutoSave);
    setAutoSaveInterval(kDefaultAutoSaveMinutes);
    Logger::get()->info("Project: manager initialised (auto-save={}min)", m_autoSaveMinutes);
}

void Project::newProject()
{
    if (m_links.triggers)
        m_links.triggers->clearRules();
    m_path.clear();
    // Cleared after clearRules(), so a markModified() set off by clearing the rules does not leave
    // the new project marked as changed.
    m_modified = false;
    Logger::get()->info("Project: new project created");
    emit projectNewCreated();
    emit modifiedChanged(false);
}

bool Project::openProject(const QString& path)
{
    const QString chosen = path.isEmpty() ? askForOpenPath() : path;
    if (chosen.isEmpty())
        return false;

    // Read it all before touching the production, so that a bad file changes nothing.
    ProjectData data;
    if (!readFromDisk(chosen, data))
        return false;
    applyState(data);

    m_path = chosen;
    // Set after applyState() for the same reason as in newProject(): restoring may itself raise
    // markModified(), and a project just read has nothing to save.
    m_modified = false;
    addRecentFile(chosen);
    Logger::get()->info("Project: opened '{}'", chosen);
    emit projectOpened(chosen);
    emit modifiedChanged(false);
    return true;
}

QString Project::askForOpenPath() const
{
    // Makes the folder before the dialog opens, so that it can start there even on first use.
    QDir().mkpath(defaultFolder());
    const auto& ask = m_links.window.openFile;
    return ask ? ask("Ouvrir un projet", defaultFolder(), kFilter) : QString();
}

bool Project::saveProject()
{
    return save() == SaveResult::Saved;
}

// With a known path this leaves the recent list alone; the path was entered there when the project
// was opened or first saved. A failed write returns before the flag is cleared, so the changes
// still count as unsaved and auto-save keeps covering them.
Project::SaveResult Project::save()
{
    if (m_path.isEmpty())
        return saveAs();
    if (!writeToDisk(m_path, collectState()))
        return SaveResult::Failed;
    m_modified = false;
    emit projectSaved(m_path);
    emit modifiedChanged(false);
    return SaveResult::Saved;
}

// The new path is adopted after the write has succeeded. On cancel or failure the project stays
// tied to its earlier file, and the next save() goes there.
Project::SaveResult Project::saveAs()
{
    const QString path = askForSavePath();
    if (path.isEmpty())
        return SaveResult::Cancelled;
    if (!writeToDisk(path, collectState())) {
        Logger::get()->error("Project: writeToDisk failed for '{}'", path);
        return SaveResult::Failed;
    }
    setSaved(path);
    return SaveResult::Saved;
}

/// Empty when the operator cancels.
QString Project::askForSavePath() const
{
    QDir().mkpath(defaultFolder());
    const QString proposed = proposedPath();
    const auto& ask = m_links.window.saveFile;
    const QString answer = ask ? ask("Sauvegarder le projet", proposed, kFilter) : QString();
    if (answer.isEmpty())
        return {};

    QString path = answer;
    if (isRemotePath(path)) {
        Logger::get()->warn("Project: rejected suspicious save path '{}', falling back to {}", path, proposed);
        // The proposal replaces the answer but still goes through the suffix and overwrite checks
        // below, because the operator did not pick that name.
        path = proposed;
    }
    // Compared without regard to case, so "show.SORVANE" stays as typed while "show" becomes
    // "show.sorvane".
    if (!path.endsWith(kSuffix, Qt::CaseInsensitive))
        path += kSuffix;
    // The dialog asked about the name it was given, not about this one.
    if (path != answer && QFileInfo::exists(path) &&
        !(m_links.window.confirm &&
          m_links.window.confirm("Sauvegarder le projet",
                                 QString("« %1 » existe déjà. Le remplacer ?").arg(QDir::toNativeSeparators(path))))) {
        // Without a confirm hook nobody can agree to the replacement, so it counts as refused and
        // saveAs() reports Cancelled. For example, "show" typed beside an existing "show.sorvane"
        // ends here unless the operator says yes.
        return {};
    }
    return path;
}

// Offers the current file again while its folder still exists; otherwise, say after a drive was
// unplugged, it looks for an unused "untitled" name in the default folder.
QString Project::proposedPath() const
{
    if (!m_path.isEmpty() && !m_path.startsWith(R"(\\)") && QFileInfo(m_path).absoluteDir().exists())
        return m_path;
    const QString folder = defaultFolder();
    QString proposal = folder + "/untitled.sorvane";
    // Each pass tests the previous proposal and moves on if it is taken: with untitled and
    // untitled-2 present the result is untitled-3. The last name, untitled-999, is returned
    // untested, which ends the search; replacing an existing file is then a matter for the save
    // dialog or the question in askForSavePath().
    for (int number = 2; number <= kProposalNumbers && QFileInfo::exists(proposal); ++number)
        proposal = QString("%1/untitled-%2.sorvane").arg(folder, QString::number(number));
    return proposal;
}

void Project::setSaved(const QString& path)
{
    m_path = path;
    m_modified = false;
    addRecentFile(path);
    emit projectSaved(path);
    emit modifiedChanged(false);
}

QString Project::displayName() const
{
    // QFileInfo::baseName() stops at the first dot, so "show.v2.sorvane" is displayed as "show".
    return m_path.isEmpty() ? "Untitled" : QFileInfo(m_path).baseName();
}

void Project::setAutoSaveInterval(int minutes)
{
    // The value is kept even when it is 0 or less, while the timer stays stopped. Five minutes
    // gives 5 * 60000 = 300000 ms; the product must fit an int, which allows up to 35791 minutes.
    m_autoSaveMinutes = minutes;
    m_autoSave.stop();
    if (minutes > 0)
        m_autoSave.start(minutes * kMillisecondsPerMinute);
}

void Project::markModified()
{
    // Sets the flag and looks at its old value in one step, so a run of edits emits
    // modifiedChanged(true) once, at the first edit since the flag was last cleared.
    if (std::exchange(m_modified, true))
        return;
    emit modifiedChanged(true);
}

void Project::onAutoSave()
{
    // A project that was never saved has no file to put a copy beside, so it gets no auto-save.
    if (m_path.isEmpty() || !m_modified)
        return;
    // "show.sorvane" is copied to "show.sorvane.autosave". The modified flag stays set because the
    // project file itself is still out of date, so the copy is written again at each interval
    // until a real save.
    const QString path = m_path + ".autosave";
    if (!writeToDisk(path, collectState()))
        return;
    Logger::get()->info("Project: auto-saved to '{}'", path);
    emit autoSaveTriggered(path);
}

QStringList Project::recentFiles()
{
    const QStringList stored = settings().value(kRecentFilesKey).toStringList();
    QStringList kept;
    for (const QString& path : stored) {
        // The prefix test comes before isFile(), so an entry beginning with two backslashes is
        // dropped without a lookup that might wait on the network.
        if (!path.isEmpty() && !path.startsWith(R"(\\)") && QFileInfo(path).isFile())
            kept.append(path);
    }
    // Writes back when something was dropped, which keeps plain reads from touching the settings.
    if (kept.size() != stored.size())
        settings().setValue(kRecentFilesKey, kept);
    return kept;
}

void Project::addRecentFile(const QString& path)
{
    QStringList paths = settings().value(kRecentFilesKey).toStringList();
    // Removing before prepending keeps a path from appearing twice: adding c to a, b, c gives c,
    // a, b. The match is on the exact text, so two spellings of one file are two entries. The cut
    // to ten comes last and drops the oldest.
    paths.removeAll(path);
    paths.prepend(path);
    paths = paths.mid(0, kMostRecentFiles);
    settings().setValue(kRecentFilesKey, paths);
}

// Being static, it cannot reach the window's hooks: a failure shows in the log and in the result,
// and the caller decides what it means for the project's state.
bool Project::writeToDisk(const QString& path, const ProjectData& data)
{
    const QByteArray text = toJsonDocument(data).toJson(QJsonDocument::Indented);
    QString error;
    WriteStep failed = WriteStep::Open;
    if (!writeFileAtomically(path, text, &error, &failed)) {
        if (failed == WriteStep::Open)
            Logger::get()->error("Project: cannot write '{}': {}", path, error);
        else
            Logger::get()->error("Project: write error to '{}'", path);
        return false;
    }
    Logger::get()->info("Project: saved {} bytes to '{}'", text.size(), path);
    return true;
}

// Fails in three stages: the file cannot be read, its text is not JSON, or the JSON is not an
// object, as with "[]". The record is first touched in the last stage, which leaves it alone on
// failure.
bool Project::readFromDisk(const QString& path, ProjectData& data)
{
    QString error;
    const std::optional<QByteArray> text = readFile(path, &error);
    if (!text) {
        reportFailure("Open Failed", QString("Cannot open file:\n%1\n%2").arg(path, error));
        Logger::get()->error("Project: cannot read '{}': {}", path, error);
        return false;
    }

    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(*text, &parsing);
    if (parsing.error != QJsonParseError::NoError) {
        reportFailure("Parse Error", "JSON parse error:\n" + parsing.errorString());
        Logger::get()->error("Project: JSON parse error in '{}': {}", path, parsing.errorString());
        return false;
    }
    if (!parseJsonDocument(document, data)) {
        reportFailure("Load Error", "Unrecognised project format.");
        return false;
    }
    return true;
}

void Project::reportFailure(const QString& title, const QString& text) const
{
    if (m_links.window.critical)
        m_links.window.critical(title, text);
}

// Builds on a default record, so scenes, audio channels, streams and the other groups not set here
// go into the file with their defaults. It changes nothing in the production, which lets auto-save
// and the self-test call it at any time.
ProjectData Project::collectState() const
{
    ProjectData data;
    if (m_links.registry) {
        for (const std::shared_ptr<ISource>& source : m_links.registry->listedSources()) {
            ProjectData::SourceData saved{
                .id = source->id(),
                .name = source->displayName(),
                .properties = source->propertySchema(),
                .locked = source->isLocked(),
            };
            // Called after the registry's values are in place, so the hook can add to them or
            // override them. Without it the kind stays empty, and restoreSourceHook has little to
            // tell one input from another.
            if (describeSourceHook)
                describeSourceHook(source->id(), saved);
            data.sources.push_back(std::move(saved));
        }
    }
    data.productionClocks.resize(kClockCount);

    if (const SceneCompositor* compositor = m_links.compositor) {
        for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel) {
            const SourceId source = compositor->overlayChannelSource(channel);
            const LayerTransform transform = compositor->overlayChannelTransform(channel);
            // A channel left out here comes back reset, because restoreOverlays() clears each
            // channel before it applies the file's entries.
            if (isAtRest(source, transform))
                continue;
            data.overlays.push_back({.channel = channel,
                                     .sourceId = source,
                                     .x = transform.x,
                                     .y = transform.y,
                                     .scaleX = transform.scaleX,
                                     .scaleY = transform.scaleY,
                                     .rotation = transform.rotation,
                                     .alpha = transform.opacity});
        }
    }

    if (m_links.triggers)
        data.triggerRules = m_links.triggers->toJson();
    if (m_links.hotkeys)
        data.hotkeyBindings = m_links.hotkeys->toJson();
    if (m_links.midi)
        data.midiMappings = m_links.midi->toJson();
    // The layout is raw bytes, which a JSON string cannot carry, hence base64; applyState()
    // decodes it again.
    if (m_links.window.saveLayout)
        data.uiState = QString::fromLatin1(m_links.window.saveLayout().toBase64());
    return data;
}

// Inputs go first, so that the id map is complete when the overlays look up their sources. With no
// restoreSourceHook the live inputs stay, and the null map makes the overlays use the saved ids
// directly. An empty rules, hotkey, MIDI or layout section leaves the live one as it is.
void Project::applyState(const ProjectData& data)
{
    std::map<SourceId, SourceId> newIds;
    if (restoreSourceHook)
        restoreInputs(data, newIds);
    restoreOverlays(data, restoreSourceHook ? &newIds : nullptr);

    if (m_links.triggers && !data.triggerRules.isEmpty())
        m_links.triggers->loadFromJson(data.triggerRules);
    if (m_links.hotkeys && !data.hotkeyBindings.isEmpty())
        m_links.hotkeys->fromJson(data.hotkeyBindings);
    if (m_links.midi && !data.midiMappings.isEmpty())
        m_links.midi->fromJson(data.midiMappings);
    if (m_links.window.restoreLayout && !data.uiState.isEmpty())
        m_links.window.restoreLayout(QByteArray::fromBase64(data.uiState.toLatin1()));

    Logger::get()->info("Project: state restored ({} sources, {} trigger rules)", data.sources.size(),
                        m_links.triggers ? m_links.triggers->rules().size() : 0);
}

// Needs restoreSourceHook to be set, which applyState() checks; calling an empty std::function
// throws. The old inputs all go before the first new one is made.
void Project::restoreInputs(const ProjectData& data, std::map<SourceId, SourceId>& newIds)
{
    if (SourceRegistry* registry = m_links.registry) {
        for (const std::shared_ptr<ISource>& source : registry->listedSources()) {
            if (removeSourceHook) {
                removeSourceHook(source->id());
                continue;
            }
            // Without the removal hook, channels showing this input are emptied before it leaves
            // the registry, so the compositor is not left with an id that no longer stands for
            // anything.
            for (int channel = 0; m_links.compositor && channel < SceneCompositor::kOverlayChannelCount; ++channel) {
                if (m_links.compositor->overlayChannelSource(channel) == source->id())
                    m_links.compositor->setOverlayChannelSource(channel, kNoSource);
            }
            registry->removeSource(source->id());
        }
    }
    for (const ProjectData::SourceData& saved : data.sources) {
        const SourceId id = restoreSourceHook(saved);
        // emplace() keeps the first entry when a file repeats an id. An input the hook could not
        // make maps to kNoSource, so overlays that used it come back empty.
        if (saved.id != kNoSource)
            newIds.emplace(saved.id, id);
    }
}

/// Without @p newIds the saved ids are taken as they stand.
void Project::restoreOverlays(const ProjectData& data, const std::map<SourceId, SourceId>* newIds)
{
    SceneCompositor* compositor = m_links.compositor;
    if (!compositor)
        return;
    // A channel that the file does not name must not keep an input or a place from before.
    for (int channel = 0; channel < SceneCompositor::kOverlayChannelCount; ++channel) {
        compositor->setOverlayChannelSource(channel, kNoSource);
        compositor->setOverlayChannelTransform(channel, {});
    }
    for (const ProjectData::OverlayData& overlay : data.overlays) {
        SourceId source = overlay.sourceId;
        if (newIds && source != kNoSource) {
            // If input 3 was re-created as 12, an overlay saved with 3 now shows 12; an id that is
            // not in the map, say 7, becomes no source rather than some unrelated live input with
            // that number.
            const auto found = newIds->find(source);
            source = found == newIds->end() ? kNoSource : found->second;
        }
        if (source != kNoSource)
            compositor->setOverlayChannelSource(overlay.channel, source);
        // The transform is set even for a channel without a source, so its placement survives. The
        // channel number is used unchecked here; readProjectDocument() has already dropped those
        // out of range. If two entries name one channel, the later transform wins.
        compositor->setOverlayChannelTransform(overlay.channel, transformOf(overlay));
    }
}

bool Project::selfTestRoundTrip(ProjectData& reread) const
{
    const ProjectData captured = collectState();
    if (!parseJsonDocument(toJsonDocument(captured), reread))
        return false;
    // Compares the lengths of four lists and not the values inside them; the caller can look at
    // those in the reread record.
    if (reread.sources.size() != captured.sources.size() || reread.scenes.size() != captured.scenes.size() ||
        reread.audioChannels.size() != captured.audioChannels.size() ||
        reread.streams.size() != captured.streams.size()) {
        return false;
    }
    // A missing "rules" key gives an undefined value, whose toArray() is empty, so this logs 0
    // instead of failing.
    Logger::get()->info("Project: round-trip test passed ({} sources, {} scenes, {} triggers)", reread.sources.size(),
                        reread.scenes.size(), reread.triggerRules["rules"].toArray().size());
    return true;
}

// Takes the first location the platform can name. The last resort is a relative path, which
// depends on the working directory. Nothing is created here; the two dialog functions make the
// folder.
QString Project::defaultFolder()
{
    for (const auto location :
         {QStandardPaths::DocumentsLocation, QStandardPaths::AppDataLocation, QStandardPaths::TempLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            return folder + "/Sorvane Projects";
    }
    return "Sorvane Projects";
}

} // namespace sorvane
