#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMenu;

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

} // namespace sorvane
