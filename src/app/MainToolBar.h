#pragma once

#include "app/Menus.h"

#include <QToolBar>

#include <functional>

namespace sorvane {

/// The buttons above the monitors, each with a pop-up menu, and the live indicator. GUI thread only.
class MainToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit MainToolBar(QWidget* parent = nullptr);

    /// Appends a button whose menu is built anew, from @p entries, at every click.
    void addPopupButton(const QString& text, std::function<MenuEntries()> entries);

    void setLive(bool live);

private:
    QAction* m_spacer;
    QAction* m_liveIndicator;
};

} // namespace sorvane
