// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "engine/Scene.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane {

class SceneCompositor;

/// A side panel listing scenes: a click puts one on preview, a double click on program. GUI thread only.
class SceneListPanel : public QWidget {
    Q_OBJECT

public:
    explicit SceneListPanel(QWidget* parent = nullptr);

    /// The scenes are shared, not copied; @p compositor is not owned and may be null.
    void setScenes(SceneList scenes, SceneCompositor* compositor);
    void refresh();

    QListWidget* list() const { return m_list; }

signals:
    void sceneSetToPreview(sorvane::SceneId id);
    void sceneSetToProgram(sorvane::SceneId id);
    void addSceneRequested();

private slots:
    void onItemClicked(QListWidgetItem* item);
    void onItemDoubleClicked(QListWidgetItem* item);
    void onContextMenu(QPoint pos);

private:
    std::shared_ptr<Scene> sceneFor(const QListWidgetItem* item) const;

    SceneList m_scenes;
    SceneCompositor* m_compositor = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_addButton = nullptr;
};

} // namespace sorvane
