/*
 * Declares the designer dialog, which holds the canvas, the selection and the results. The
 * controls carry the working values, and the getters return members that are filled from them on
 * acceptance, so a caller should read them only after that.
 */
#pragma once

#include "titles/TitleFile.h"
#include "titles/editor/TitleCanvas.h"
#include "titles/editor/TitleTools.h"

#include <QDialog>
#include <QImage>

class QComboBox;
class QListWidget;
class QSpinBox;
class QStatusBar;

namespace sorvane {

class TitlePropertiesPanel;

/// The dialog in which a simple title is composed. It hands back a picture and the animation settings.
/// GUI thread only.
class TitleDesigner : public QDialog {
    Q_OBJECT

public:
    explicit TitleDesigner(int canvasWidth = 1920, int canvasHeight = 1080, QWidget* parent = nullptr);

    // The result, once the dialog has been accepted.
    const QImage& resultImage() const { return m_resultImage; }
    // Position in the list of entry animations, where 0 is "Aucune".
    int inAnim() const { return m_inAnim; }
    int outAnim() const { return m_outAnim; }
    int durationMs() const { return m_durationMs; }

private slots:
    void onAddText();
    void onAddRect();
    void onAddEllipse();
    void onAddImage();
    void onDeleteSelected();
    void onElementSelected(int id);
    void onPreview();
    void onSaveTemplate();
    void onLoadTemplate();
    void onAccepted();
    void onPropertyChanged();

private:
    void buildUi();
    QWidget* buildHeaderBar();
    QWidget* setupCanvasView();
    QLayout* buildAnimationBar();
    QWidget* buildLayersPanel();
    QWidget* buildPropertiesPanel();
    void connectSignals();

    void run(TitleCommand command);
    void add(const TitleElement& element);
    void refreshLayerList();
    void saveTemplateFile(const QString& path);
    void loadTemplateFile(const QString& path);

    // Child of the dialog, which deletes it.
    TitleCanvas* m_canvas;
    // Id of the element that the properties panel edits, or kNoElement.
    int m_selectedId = TitleCanvas::kNoElement;

    QImage m_resultImage;
    int m_inAnim = 0;
    int m_outAnim = 0;
    // Also the starting value of m_durationField, and therefore declared before it.
    int m_durationMs = TitleFile::kDefaultDurationMs;

    TitlePropertiesPanel* m_properties;
    QListWidget* m_layerList;
    QComboBox* m_inAnimList;
    QComboBox* m_outAnimList;
    QSpinBox* m_durationField;
    QStatusBar* m_statusBar;
};

} // namespace sorvane
