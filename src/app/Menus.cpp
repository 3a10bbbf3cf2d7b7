#include "app/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace sorvane {

void addEntries(QMenu& menu, const MenuEntries& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        if (!entry.submenu.empty()) {
            addEntries(*menu.addMenu(entry.text), entry.submenu);
            continue;
        }
        QAction* action = menu.addAction(entry.text);
        action->setShortcut(QKeySequence(entry.shortcut));
        action->setEnabled(entry.enabled);
        // A key held a moment too long must not cut back and forth.
        action->setAutoRepeat(false);
        if (entry.action)
            QObject::connect(action, &QAction::triggered, &menu, entry.action);
    }
}

} // namespace sorvane
