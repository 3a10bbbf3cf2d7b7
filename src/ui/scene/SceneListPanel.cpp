// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/SceneListPanel.h"

#include "engine/SceneCompositor.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QListWidget>
#include <QMenu>

namespace sorvane {

// The click handlers work on the entry Qt hands them, so the rest of the class identifies a scene
// by the id stored in its entry and not by a row.
SceneListPanel::SceneListPanel(QWidget* parent) : QWidget(parent)
{
    setStyleSheet(theme::styleSheet("side-panels"));
    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging reorders the entries alone; m_scenes keeps its own order, and the next refresh()
    // brings that order back.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QListWidget::itemClicked, this, &SceneListPanel::onItemClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SceneListPanel::onItemDoubleClicked);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &SceneListPanel::onContextMenu);
    m_addButton = named("addButton", button("+ Add Scene"));
    connect(m_addButton, &QPushButton::clicked, this, &SceneListPanel::addSceneRequested);
    setLayout(
        column({named("heading", plainLabel("SCENES")), grow(m_list), m_addButton}, {.spacing = 4, .margins = 4}));
}

// The compositor is kept as a bare pointer, so it must stay alive until another call replaces it.
void SceneListPanel::setScenes(SceneList scenes, SceneCompositor* compositor)
{
    m_scenes = std::move(scenes);
    m_compositor = compositor;
    refresh();
}

// Names and layer counts are copied into the entries here, so a scene renamed later shows its new
// name only after another call.
void SceneListPanel::refresh()
{
    m_list->clear();
    if (m_scenes.empty()) {
        auto* none = new QListWidgetItem("No scenes", m_list);
        none->setFlags(none->flags() & ~Qt::ItemIsEnabled);
        none->setForeground(QColor(0x50, 0x50, 0x64));
        return;
    }
    for (const auto& scene : m_scenes) {
        if (!scene)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(scene->name()), m_list);
        // The id is the only link from an entry back to its scene; sceneFor() and both click
        // handlers read it.
        item->setData(Qt::UserRole, uint(scene->id()));
        item->setToolTip(QString("ID: %1  Layers: %2").arg(scene->id()).arg(scene->layerCount()));
    }
}

// Searches m_scenes from the front and returns null when no scene has the entry's id. Null scenes
// are passed over, as in refresh().
std::shared_ptr<Scene> SceneListPanel::sceneFor(const QListWidgetItem* item) const
{
    const SceneId id = SceneId(item->data(Qt::UserRole).toUInt());
    const auto found = std::ranges::find_if(m_scenes, [id](const auto& scene) { return scene && scene->id() == id; });
    return found == m_scenes.end() ? nullptr : *found;
}

// The signal goes out first and needs no compositor, so a directly connected slot still finds the
// former preview scene in place.
void SceneListPanel::onItemClicked(QListWidgetItem* item)
{
    emit sceneSetToPreview(SceneId(item->data(Qt::UserRole).toUInt()));
    if (const auto scene = m_compositor ? sceneFor(item) : nullptr)
        m_compositor->setPreviewScene(scene);
}

// Qt reports the first click of the pair on its own, so the scene has already gone to preview when
// this puts it on program.
void SceneListPanel::onItemDoubleClicked(QListWidgetItem* item)
{
    emit sceneSetToProgram(SceneId(item->data(Qt::UserRole).toUInt()));
    if (const auto scene = m_compositor ? sceneFor(item) : nullptr)
        m_compositor->setProgramScene(scene);
}

// The entries are offered; none of them acts yet.
void SceneListPanel::onContextMenu(QPoint pos)
{
    if (!m_list->itemAt(pos))
        return;
    QMenu menu;
    menu.addAction("Set to Preview");
    menu.addAction("Take Live (Cut)");
    menu.addSeparator();
    menu.addAction("Rename");
    menu.addAction("Duplicate");
    menu.addSeparator();
    menu.addAction("Remove");
    menu.exec(m_list->mapToGlobal(pos));
}

} // namespace sorvane
