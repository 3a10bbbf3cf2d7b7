/*
 * Builds a fixed bar of pop-up buttons, a stretching spacer and a live label at the far end, which
 * starts hidden.
 */
#include "app/MainToolBar.h"

#include "widgets/Controls.h"
#include "widgets/Theme.h"

#include <QMenu>
#include <QToolButton>

namespace sorvane {

MainToolBar::MainToolBar(QWidget* parent) : QToolBar("Barre d'outils", parent)
{
    setObjectName("mainToolBar");
    setStyleSheet(theme::styleSheet("main-tool-bar"));
    setMovable(false);
    // A main window's context menu lists its tool bars by this action; hiding it leaves no entry
    // there to close the bar with.
    toggleViewAction()->setVisible(false);

    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_spacer = addWidget(spacer);

    QLabel* live = plainLabel("● EN DIRECT");
    live->setObjectName("liveIndicator");
    live->setToolTip("Diffusion en cours — clic sur Courant pour arrêter");
    m_liveIndicator = addWidget(live);
    setLive(false);
}

void MainToolBar::addPopupButton(const QString& text, std::function<MenuEntries()> entries)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    // Going in before the spacer keeps the buttons in the order of the calls.
    insertWidget(m_spacer, button);

    connect(button, &QToolButton::clicked, this, [this, button, entries = std::move(entries)] {
        QMenu menu(window());
        menu.setStyleSheet(theme::styleSheet("tool-bar-menu"));
        addEntries(menu, entries());
        menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    });
}

void MainToolBar::setLive(bool live)
{
    // A widget in a QToolBar is shown or hidden through its action; setVisible() on the label
    // itself would not hold.
    m_liveIndicator->setVisible(live);
}

} // namespace sorvane
