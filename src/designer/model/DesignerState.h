#pragma once

#include "designer/model/DesignerTemplate.h"
#include "designer/model/UndoStack.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace sorvane::designer {

class LayerRearrangement;

inline constexpr int kNoSelection = -1;

/// The document being edited in one designer window, with its path, selection and history. GUI thread only.
///
/// Adding, removing, grouping and ungrouping are done and recorded here. Whoever edits the template in another way
/// emits objectMutated() or layerTreeChanged() itself. A layer or template that leaves the document stays alive
/// until the signals about it have been delivered.
class DesignerState : public QObject {
    Q_OBJECT

public:
    explicit DesignerState(QObject* parent = nullptr);

    /// Never null.
    DesignerTemplate* currentTemplate() const { return m_template.get(); }

    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& path);

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    int selectedObjectId() const { return m_selectedObjectId; }
    void setSelectedObject(int objectId);

    /// Null without a selection, and when the selected object is gone.
    DesignerObject* selectedObject() const;

    const UndoStack& undoStack() const { return m_undoStack; }

    /// Records a command that the caller has already applied.
    void pushCommand(UndoCommand command);
    void undo();
    void redo();

    /// Adds @p object on top, shifted clear of the previous ones, and selects it. Returns its id, or -1.
    int addObject(std::unique_ptr<DesignerObject> object);

    /// Removes the object's layer with everything below it.
    void removeObject(int objectId);

    /// Returns the group's id, or 0 when the template refuses.
    int groupLayers(const std::vector<int>& layerIds, const QString& groupName = {});
    bool ungroupLayer(int groupLayerId);

    /// Clears selection and history but keeps the path. An empty pointer gives a new template.
    void replaceTemplate(std::unique_ptr<DesignerTemplate> replacement);
    void newDocument();

signals:
    void templateReplaced();
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);
    void selectionChanged(int objectId);
    void layerTreeChanged();
    void objectMutated(int objectId);
    void undoStackChanged();

private:
    void record(const QString& text, LayerRearrangement change);
    void announceHistoryStep();

    std::unique_ptr<DesignerTemplate> m_template;
    QString m_filePath;
    bool m_modified = false;
    int m_selectedObjectId = kNoSelection;
    UndoStack m_undoStack;
};

} // namespace sorvane::designer
