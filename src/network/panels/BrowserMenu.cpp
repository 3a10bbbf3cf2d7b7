/*
 * Fills a menu with the entries for one web-page input. Each entry's handler holds its own shared
 * pointer, so the source lives at least as long as the menu's connections. The source must not be
 * null, as its switches are read at once.
 */
#include "network/panels/BrowserMenu.h"

#include "network/BrowserSource.h"
#include "network/panels/BrowserConfigDialog.h"

#include <QMenu>
#include <QPointer>

#include <functional>

namespace sorvane {
namespace {

void addSwitch(QMenu& menu, const QString& text, bool checked, std::function<void(bool)> set)
{
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    // Checked before the connection is made, so that showing the present state does not call the
    // setter.
    action->setChecked(checked);
    QObject::connect(action, &QAction::toggled, &menu, std::move(set));
}

} // namespace

void addBrowserEntries(QMenu& menu, const std::shared_ptr<BrowserSource>& source, QWidget* dialogParent)
{
    addSwitch(menu, "Souris activée", source->mouseEnabled(), [source](bool on) { source->setMouseEnabled(on); });
    addSwitch(menu, "Clavier activé", source->keyboardEnabled(), [source](bool on) { source->setKeyboardEnabled(on); });
    menu.addSeparator();
    menu.addAction("Précédent", &menu, [source] { source->goBack(); });
    menu.addAction("Suivant", &menu, [source] { source->goForward(); });
    menu.addAction("Recharger la page", &menu, [source] { source->reload(); });
    menu.addSeparator();
    // The QPointer turns null if the parent widget is deleted while the menu exists; the dialog
    // then opens without a parent.
    menu.addAction("Propriétés…", &menu, [source, parent = QPointer(dialogParent)] {
        BrowserConfigDialog dialog(source.get(), parent);
        if (dialog.exec() == QDialog::Accepted)
            dialog.applyTo(source.get());
    });
    menu.addSeparator();
}

} // namespace sorvane
