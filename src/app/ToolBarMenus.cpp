/*
 * Builds the entries of the tool bar's menus from the state at the moment of each call, so they
 * must be fetched again every time a menu opens. Choices that concern the rest of the application
 * leave as signals, while the external output and the message boxes are handled directly. The
 * entries' actions capture this object, which must therefore outlive any menu made from them.
 */
#include "app/ToolBarMenus.h"

#include "app/monitors/ExternalOutput.h"
#include "core/Logger.h"
#include "widgets/Controls.h"
#include "widgets/Prompts.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace sorvane {
namespace {

constexpr int kMostRecentProjects = 10;

// Gives, for example, "Moniteur 1 — Principal : DP-1 (1920×1080)". The size is in
// device-independent pixels, so a scaled screen shows less than its physical resolution. All
// values go into one arg() call, so a "%2" inside a screen's name is not taken for a placeholder.
QString describeScreen(const QScreen& screen, int number)
{
    const bool isPrimary = &screen == QGuiApplication::primaryScreen();
    const QSize size = screen.geometry().size();
    return QString("Moniteur %1 — %2 : %3 (%4×%5)")
        .arg(QString::number(number), isPrimary ? "Principal" : "Secondaire", escapeMnemonics(screen.name()),
             QString::number(size.width()), QString::number(size.height()));
}

} // namespace

ToolBarMenus::ToolBarMenus(ExternalOutput& externalOutput, QWidget& window)
    : m_externalOutput(externalOutput), m_window(window)
{
}

MenuEntries ToolBarMenus::recentProjectsMenu()
{
    MenuEntries entries{{"Ouvrir un projet…", [this] { emit openProjectRequested({}); }}, kSeparator};
    // No provider and an empty list are different cases: the first ends the menu here, the second
    // adds a disabled line below.
    if (!m_recentProjects) {
        entries.push_back({.text = "(moteur projet indisponible)", .enabled = false});
        return entries;
    }

    // mid() takes at most ten paths from the front and returns a shorter list whole.
    const QStringList paths = m_recentProjects().mid(0, kMostRecentProjects);
    if (paths.isEmpty())
        entries.push_back({.text = "(Aucun projet récent)", .enabled = false});
    for (int number = 1; const QString& path : paths) {
        entries.push_back({QString("&%1  %2").arg(QString::number(number++), escapeMnemonics(path)),
                           [this, path] { emit openProjectRequested(path); }});
    }
    return entries;
}

MenuEntries ToolBarMenus::scenePresetMenu()
{
    return {
        {"Enregistrer la scène...", [this] { saveScenePreset(); }},
        kSeparator,
        {"Charger un preset..."},
    };
}

MenuEntries ToolBarMenus::fullscreenOutputMenu()
{
    MenuEntries entries;
    // The closing entry appears only while an output is open. This assignment replaces the whole
    // list, so it must come before the screens are added.
    if (m_externalOutput.isOpen())
        entries = {{"Fermer la sortie plein écran", [this] { m_externalOutput.close(); }}, kSeparator};

    for (int number = 1; QScreen * screen : QGuiApplication::screens()) {
        // The screen may be unplugged while the menu is open.
        entries.push_back({describeScreen(*screen, number++),
                           [this, screen = QPointer(screen)] { m_externalOutput.openOnScreen(screen); }});
    }
    return entries;
}

MenuEntries ToolBarMenus::settingsMenu()
{
    return {
        {"Paramètres généraux...", [this] { emit settingsRequested(); }},
        {"Audio Mixer", [this] { emit audioMixerToggled(); }},
        kSeparator,
        {"Raccourcis clavier..."},
        {"À propos de Sorvane", [this] { showAboutBox(); }},
    };
}

void ToolBarMenus::showAboutBox()
{
    prompt::information(&m_window, "Sorvane",
                        "Sorvane — Production Vidéo Live\n"
                        "Version 1.0\n\n"
                        "Un logiciel de la suite Pellora.\n"
                        "Moteur : Qt 6, OpenGL 3.3, FFmpeg et PortAudio.");
}

void ToolBarMenus::saveScenePreset()
{
    const std::optional<QString> name = prompt::text(&m_window, "Enregistrer Scene", "Nom du preset:", "Preset 1");
    if (name && !name->isEmpty())
        Logger::get()->info("Scene preset saved: {}", *name);
}

} // namespace sorvane
