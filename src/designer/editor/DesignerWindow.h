#pragma once

#include <QImage>
#include <QJsonArray>
#include <QWidget>

#include <memory>

class QLabel;

namespace sorvane::designer {

class DesignerCanvas;
class DesignerState;
class DesignerTemplate;
class InspectorPanel;
class LayersPanel;

/// The graphics designer: one document between the layers panel and the inspector, with its commands, its own
/// clipboard and the storyboard preview. It is not deleted when it closes, so its owner reads the document
/// afterwards. GUI thread only.
class DesignerWindow : public QWidget {
    Q_OBJECT

public:
    explicit DesignerWindow(QWidget* parent = nullptr);
    ~DesignerWindow() override;

    DesignerState* state() const { return m_state; }

    /// Leaves a window that was used and closed as a new one would be, on @p document or else a new template, so that
    /// it can be shown again rather than made anew.
    void startOver(std::unique_ptr<DesignerTemplate> document);
    DesignerCanvas* canvas() const { return m_canvas; }
    LayersPanel* layersPanel() const { return m_layersPanel; }
    InspectorPanel* inspector() const { return m_inspector; }
    const QJsonArray& clipboard() const { return m_clipboard; }
    QLabel* undoRedoLabel() const { return m_undoRedoLabel; }
    QLabel* modifiedLabel() const { return m_modifiedLabel; }
    QLabel* objectCountLabel() const { return m_objectCountLabel; }

    /// The template alone at its canvas size, as an input would show it; null without a canvas.
    QImage renderSceneImage() const;

public slots:
    void onNew();
    void onOpen();
    void onSave();
    void onSaveAs();
    void onOpenTemplateGallery();
    void onUserRequestClose();
    void onUserRequestAccept();
    void updateTitleBar();
    void updateStatusBar();

    void onUndo();
    void onRedo();
    void onAddText();
    void onAddRectangle();
    void onAddEllipse();
    void onAddTriangle();
    void onAddImage();
    void onAddTicker();
    void onZoomIn();
    void onZoomOut();
    void onZoomFit();
    void onToggleSafeAreas();
    void onDeleteSelected();
    void onSelectAll();
    void onCopy();
    void onCut();
    void onPaste();
    void onDuplicate();
    void onNudgeLeft(bool large);
    void onNudgeRight(bool large);
    void onNudgeUp(bool large);
    void onNudgeDown(bool large);

signals:
    void templateAccepted();
    void editorClosed(bool accepted);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    QWidget* buildHeaderBar();
    QWidget* buildSplitter();
    QWidget* buildStatusBar();
    void installShortcuts();
    void addShortcut(const QKeySequence& keys, std::function<void()> slot);
    void preview(int kind);
    void nudge(int dx, int dy, bool large);
    /// Writes an edit that is still being typed.
    void finishPendingEdit();

    DesignerState* m_state = nullptr;
    QJsonArray m_clipboard;
    DesignerCanvas* m_canvas = nullptr;
    LayersPanel* m_layersPanel = nullptr;
    InspectorPanel* m_inspector = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subtitleLabel = nullptr;
    QLabel* m_canvasLabel = nullptr;
    QLabel* m_objectCountLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLabel* m_modifiedLabel = nullptr;
    QLabel* m_undoRedoLabel = nullptr;
    bool m_accepted = false;
    bool m_closeNotified = false;
};

} // namespace sorvane::designer
