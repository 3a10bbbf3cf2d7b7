/*
 * Puts the camera tab and the scrollable layer tab into one dialog over the same source, and
 * routes the preset keys to the camera tab.
 */
#include "virtualsets/panels/VirtualSetPanel.h"

#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/panels/VirtualSetLayerTab.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>

namespace sorvane {

VirtualSetPanel::VirtualSetPanel(VirtualSetSource* source, SourceRegistry* registry, QWidget* parent)
    : QDialog(parent), m_camera(new VirtualSetCameraTab(source)), m_layers(new VirtualSetLayerTab(source, registry))
{
    // A null source leaves the name empty.
    setWindowTitle(QString("Décor virtuel — %1").arg(source ? source->displayName() : QString()));
    setMinimumSize(360, 400);
    resize(400, 540);
    setStyleSheet(theme::styleSheet("virtual-set-panel"));

    QScrollArea* layers = scrollPage(m_layers);
    layers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* tabs = new QTabWidget;
    tabs->addTab(m_camera, "Caméra");
    tabs->addTab(layers, "Configuration");
    setLayout(column({grow(tabs)}, {.spacing = 4, .margins = 4}));
    // Has to follow setLayout, which brings the tab under this dialog and its style sheet.
    m_camera->fitNumbers();
    installPresetShortcuts();
}

void VirtualSetPanel::installPresetShortcuts()
{
    for (int i = 0; i < VirtualSetCameraTab::kPresetCells; ++i) {
        // Keys count from one and presets from zero, so Ctrl+1 calls selectAndGo(0).
        auto* shortcut = new QShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)), this);
        // Fires wherever the focus is in the dialog's window.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_camera, [this, i] { m_camera->selectAndGo(i); });
    }
}

} // namespace sorvane
