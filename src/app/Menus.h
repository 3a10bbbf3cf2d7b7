#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace sorvane {

/// One row of a menu's table. A row without a text is a separator; one without an action does nothing when chosen.
struct MenuEntry {
    QString text;
    std::function<void()> action;
    QString shortcut;
    bool enabled = true;
    std::vector<MenuEntry> submenu;
};

using MenuEntries = std::vector<MenuEntry>;

inline const MenuEntry kSeparator;

void addEntries(QMenu& menu, const MenuEntries& entries);

/// Gives @p window the keys of @p entries without showing them in a menu.
void addKeys(QWidget& window, const MenuEntries& entries);

} // namespace sorvane
