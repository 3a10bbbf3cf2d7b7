/*
 * Builds the output bar's menus as lists of entries, each with a text and an action, and runs such
 * a list as a pop-up. Settings, screens and the state of the external output are read while a list
 * is built, so it should be built anew for each showing. The actions hold references to the
 * controllers, which must outlive the entries.
 */
#include "app/outputs/OutputMenus.h"

#include "app/monitors/ExternalOutput.h"
#include "app/outputs/StreamingController.h"
#include "core/Logger.h"
#include "core/Secrets.h"
#include "widgets/Controls.h"
#include "widgets/Theme.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>

namespace sorvane {
namespace {

// The order matters: masking comes first, so the cut applies to the masked text, and escaping
// comes last, so the cut cannot split an escaped character and the length counts what is seen. A
// masked text of 54 characters stays whole; one of 60 becomes its first 51 and the ellipsis.
QString shownUrl(const QString& url)
{
    constexpr int kLongestWhole = 54;
    constexpr int kKeptWhenCut = 51;
    const QString masked = maskSecrets(url);
    return escapeMnemonics(masked.size() > kLongestWhole ? masked.left(kKeptWhenCut) + "…" : masked);
}

void startAllChannels(StreamingController& streaming)
{
    int started = 0;
    // Goes through all channels, not just those listed in the menu, and adds up what each start
    // returns for the log.
    for (int channel = 0; channel < kStreamChannelCount; ++channel)
        started += streaming.startChannelFromSettings(channel);
    Logger::get()->info("Started {} stream(s) via popup", started);
}

MenuEntries screenEntries(ExternalOutput& output)
{
    MenuEntries entries;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->geometry().size();
        // All values go into one arg() call, so a screen name that contains something like "%3" is
        // not taken for a placeholder. Numbering starts at 1, as the list is still empty for the
        // first screen.
        entries.push_back({QString("%1 — %2 (%3x%4)")
                               .arg(QString::number(entries.size() + 1), escapeMnemonics(screen->name()),
                                    QString::number(size.width()), QString::number(size.height())),
                           [&output, screen = QPointer(screen)] { output.openOnScreen(screen); }});
    }
    return entries;
}

} // namespace

MenuEntries streamChannelMenu(StreamingController& streaming)
{
    MenuEntries channels;
    for (int channel = 0; channel < kStreamChannelCount; ++channel) {
        if (const StreamChannelSettings settings = loadStreamChannel(channel); settings.enabled) {
            // The address may hold percent escapes such as "%20"; passing both values in one arg()
            // call keeps them as they are. The action captures the channel number, not the
            // settings read here.
            channels.push_back(
                {QString("Démarrer diffusion %1 — %2").arg(QString::number(channel + 1), shownUrl(settings.url)),
                 [&streaming, channel] { streaming.startChannelFromSettings(channel); }});
        }
    }

    MenuEntries entries{
        {.text = "Démarrer toutes les diffusions",
         .action = [&streaming] { startAllChannels(streaming); },
         .enabled = !channels.empty()},
        kSeparator,
    };
    // With no channel enabled, the entry that starts them all is greyed out and the one that stops
    // them is left out.
    if (!channels.empty()) {
        entries.insert(entries.end(), channels.begin(), channels.end());
        entries.insert(
            entries.end(),
            {kSeparator, {"Arrêter toutes les diffusions", [&streaming] { streaming.stopStream(); }}, kSeparator});
    }
    entries.push_back({"Paramètres de diffusion…", [&streaming] { streaming.showSettings(); }});
    return entries;
}

MenuEntries externalOutputMenu(ExternalOutput& output, StreamingController& streaming)
{
    MenuEntries entries{
        {.text = "Sortie 2 ▶", .enabled = false},
        {.text = "Sortie 3 ▶", .enabled = false},
        {.text = "Sortie 4 ▶", .enabled = false},
        kSeparator,
        {output.isOpen() ? "Arrêter la sortie externe" : "Démarrer la sortie externe", [&output] { output.toggle(); }},
    };
    if (QGuiApplication::screens().size() > 1)
        entries.push_back({.text = "Choisir le moniteur…", .submenu = screenEntries(output)});

    const auto showSettings = [&streaming] { streaming.showSettings(); };
    entries.insert(entries.end(), {
                                      kSeparator,
                                      {.text = "SRT", .enabled = false},
                                      kSeparator,
                                      {"Paramètres de la sortie externe…", showSettings},
                                      {"Sorties / NDI / OMT / SRT…", showSettings},
                                  });
    return entries;
}

void runOutputMenu(const MenuEntries& entries, QWidget& window)
{
    QMenu menu(&window);
    menu.setStyleSheet(theme::styleSheet("output-menu"));
    addEntries(menu, entries);
    // exec() runs its own event loop and returns once the menu has closed, which is why the menu
    // can live on the stack.
    menu.exec(QCursor::pos());
}

} // namespace sorvane
