/*
 * Turns tables of MenuEntry rows into Qt actions, either as rows of a menu or as bare shortcuts on
 * a window, with both paths sharing configure().
 */
#include "app/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace sorvane {
namespace {

void configure(QAction& action, const MenuEntry& entry, QObject& owner)
{
    action.setShortcut(QKeySequence(entry.shortcut));
    action.setEnabled(entry.enabled);
    // A key held a moment too long must not cut back and forth.
    action.setAutoRepeat(false);
    // The menu or window is the connection's context, so the callback is dropped when that object
    // is destroyed.
    if (entry.action)
        QObject::connect(&action, &QAction::triggered, &owner, entry.action);
}

} // namespace

void addEntries(QMenu& menu, const MenuEntries& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        // A row with a submenu uses only its text; its own action, shortcut and enabled flag are
        // not read.
        if (!entry.submenu.empty()) {
            addEntries(*menu.addMenu(entry.text), entry.submenu);
            continue;
        }
        configure(*menu.addAction(entry.text), entry, menu);
    }
}

void addKeys(QWidget& window, const MenuEntries& entries)
{
    for (const MenuEntry& entry : entries) {
        auto* action = new QAction(entry.text, &window);
        configure(*action, entry, window);
        // Parenting alone does not make a shortcut live; the widget must also hold the action.
        window.addAction(action);
    }
}

} // namespace sorvane
