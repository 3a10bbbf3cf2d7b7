// Only the tests reach this file: nothing in the program uses it yet.
#pragma once

#include "engine/Scene.h"

#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLWidget>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>

#include <memory>
#include <vector>

class QOpenGLShaderProgram;

namespace sorvane {

class ShaderManager;

/// A vertical (x) or horizontal (y) line, in widget pixels, that the moved layer lines up with.
struct AlignmentGuide {
    bool horizontal = false;
    float position = 0.0f;
};

/// Arranges the layers of one scene by hand on a canvas below and right of two rulers: select, drag, resize by eight
/// handles, nudge with the arrow keys, position presets, copy and paste, and undo. It edits the scene's layers in
/// place and draws only their outlines. GUI thread only.
class SceneEditor : public QOpenGLWidget, protected QOpenGLFunctions_3_3_Core {
    Q_OBJECT

public:
    static constexpr int kRulerSize = 18;

    explicit SceneEditor(QWidget* parent = nullptr);
    ~SceneEditor() override;

    void setScene(std::shared_ptr<Scene> scene);
    void setSnapToGrid(bool snap);
    void setGridStep(int step);
    void setCanvasSize(int width, int height);

    /// Does nothing without a selected layer or for an unknown name.
    void applyPreset(const QString& name);
    void copyLayer();
    void pasteLayer();

    QPointF widgetToNdc(QPoint position) const;
    QPointF ndcToWidget(float x, float y) const;

    int selectedLayer() const { return m_selected; }
    const std::vector<AlignmentGuide>& guides() const { return m_guides; }
    QUndoStack& undoStack() { return m_undoStack; }

    /// The eight names of applyPreset().
    static QStringList presetNames();

signals:
    void layerSelected(sorvane::Layer* layer);
    void layerChanged(sorvane::Layer* layer);
    void layerDeleted(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    enum Handle { None = 0, BottomLeft, Bottom, BottomRight, Right, TopRight, Top, TopLeft, Left, Body };

    std::shared_ptr<Layer> selected() const;
    static QRectF ndcRect(const Layer& layer);
    int hitTestLayer(QPointF point) const;
    int hitTestHandle(QPointF point) const;
    QPointF snapped(QPointF point) const;
    void select(int index);
    void resizeLayer(Layer& layer, QPointF travel) const;
    void updateGuides(const QRectF& moved);
    void nudge(float dx, float dy);

    void drawBackground();
    void drawGrid(QPainter& painter) const;
    void drawGuides(QPainter& painter) const;
    void drawRulers(QPainter& painter) const;
    void drawSelection(QPainter& painter) const;
    void setupQuad();

    std::shared_ptr<Scene> m_scene;
    unsigned m_backgroundTexture = 0;
    int m_backgroundWidth = 0;
    int m_backgroundHeight = 0;
    int m_selected = -1;
    Handle m_dragHandle = None;
    bool m_dragging = false;
    QPointF m_dragStart;
    float m_start[4] = {};  ///< x, y, scaleX and scaleY at the press; drags compute from these.
    float m_before[4] = {}; ///< The same, as the old values of the step pushed at the release.
    QPoint m_lastMouse;
    QUndoStack m_undoStack;
    bool m_snapToGrid = false;
    int m_gridStep = 16;
    QSize m_canvas{1920, 1080};
    std::vector<AlignmentGuide> m_guides;
    unsigned m_vertexArray = 0;
    unsigned m_vertexBuffer = 0;
    std::unique_ptr<ShaderManager> m_shaders;
    QOpenGLShaderProgram* m_program = nullptr;
    bool m_glReady = false;
};

} // namespace sorvane
