/*
 * Builds the title dialog around a TitleCanvas and turns the user's work into a picture and
 * animation settings. Commands from the ribbon and the tool rail both pass through run() to their
 * slots. A selection, from the canvas or the layer list, ends in onElementSelected(), which
 * records m_selectedId and fills the properties panel; an edit in the panel comes back through
 * onPropertyChanged() to that same element. Whatever adds, deletes or loads elements must call
 * refreshLayerList() afterwards. The result members become final in onAccepted().
 */
#include "titles/editor/TitleDesigner.h"

#include "core/Files.h"
#include "titles/editor/TitlePropertiesPanel.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace sorvane {
namespace {

constexpr auto kTemplateFilter = "Sorvane Title Templates (*.svtitle);;All Files (*)";
constexpr auto kImageFilter = "Images (*.png *.jpg *.jpeg *.bmp *.webp *.gif *.tiff);;All Files (*)";
// A box to fit into, not an exact size: a canvas of 1920×1080 is shown at 960×540, a square one at
// 540×540.
constexpr QSize kPreviewSize{960, 540};

/// Always shows the whole canvas.
class FittedView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QGraphicsView::resizeEvent(event);
        // Fitted again on each resize, because the scale that shows the whole canvas depends on
        // the size of the viewport.
        fitInView(sceneRect(), Qt::KeepAspectRatio);
    }
};

// Returns the widget with its own type, so that it can be named in the middle of a layout list.
// The style sheet can select it by that name.
template <typename Widget>
Widget* named(const char* objectName, Widget* widget)
{
    widget->setObjectName(objectName);
    return widget;
}

// Gives the row an icon and a label. A text of 24 characters is shown whole; one of 30 is cut to
// its first 22 plus "...". A fallback word stands in for an empty text or an image path without a
// file name.
QString layerRowText(const TitleElement& element)
{
    const auto rowText = [](const QString& icon, const QString& label, const QString& whenEmpty = {}) {
        // Both strings are filled in by one call, so a "%1" in the user's text is not taken for a
        // placeholder.
        return QString("%1  %2").arg(icon, label.isEmpty() ? whenEmpty : label);
    };
    switch (element.type) {
    case TitleElementType::Text:
        return rowText("🅳", element.text.size() > 24 ? element.text.left(22) + "..." : element.text, "Texte");
    case TitleElementType::Rect:
        return rowText("⬛", "Rectangle");
    case TitleElementType::Ellipse:
        return rowText("⬤", "Ellipse");
    case TitleElementType::Image:
        return rowText("🖼", QFileInfo(element.imagePath).fileName(), "Image");
    }
    return rowText({}, {});
}

} // namespace

// The indexes of the two animation lists are what the result and the template file store, so their
// entries must keep their order: "Fondu" is 1 in both. The duration box starts from m_durationMs,
// which its default member initializer has set by then.
TitleDesigner::TitleDesigner(int canvasWidth, int canvasHeight, QWidget* parent)
    : QDialog(parent),
      m_canvas(new TitleCanvas(canvasWidth, canvasHeight, this)),
      m_properties(new TitlePropertiesPanel),
      m_layerList(new QListWidget),
      m_inAnimList(comboBox({"Aucune", "Fondu", "Glisser ←", "Glisser ↑"})),
      m_outAnimList(comboBox({"Aucune", "Fondu", "Glisser →", "Glisser ↓"})),
      m_durationField(spinBox({.min = 100, .max = 10000, .value = m_durationMs, .step = 100, .suffix = " ms"})),
      m_statusBar(new QStatusBar)
{
    setWindowTitle("Title Designer");
    setStyleSheet(theme::styleSheet("title-designer"));
    setMinimumSize(1200, 700);
    resizeWithinScreen(*this, {1500, 900});
    buildUi();
    connectSignals();
}

void TitleDesigner::buildUi()
{
    auto* sidePanels = new QSplitter(Qt::Vertical);
    sidePanels->setFixedWidth(320);
    sidePanels->setHandleWidth(4);
    sidePanels->addWidget(buildLayersPanel());
    sidePanels->addWidget(buildPropertiesPanel());
    // When the splitter grows, the properties get about twice as much of the new height as the
    // layers.
    sidePanels->setStretchFactor(0, 1);
    sidePanels->setStretchFactor(1, 2);

    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->showMessage(
        QString("Prêt · Canvas %1×%2 · 0 objet").arg(m_canvas->canvasW()).arg(m_canvas->canvasH()));

    const TitleCommandHandler handler = [this](TitleCommand command) { run(command); };
    QLayout* stage = column({grow(setupCanvasView()), buildAnimationBar()}, {.spacing = 8, .margins = 12});
    setLayout(column(
        {
            buildHeaderBar(),
            buildRibbon(handler),
            grow(row({buildToolRail(handler), grow(stage), sidePanels}, {.spacing = 0})),
            m_statusBar,
        },
        {.spacing = 0, .margins = 0}));
}

QWidget* TitleDesigner::buildHeaderBar()
{
    auto* bar = named("headerBar", new QFrame);
    bar->setFixedHeight(48);
    bar->setLayout(row(
        {
            column({named("designerTitle", plainLabel("✨ Tesk Title Designer")),
                    named("designerSubtitle", plainLabel("Lower thirds · Tickers · Graphiques broadcast"))},
                   {.spacing = 0}),
            stretch(),
            named("secondaryBtn", button("Annuler", this, &QDialog::reject)),
            named("primaryBtn", button("✓ Valider", this, &TitleDesigner::onAccepted)),
        },
        {.spacing = 12, .margins = Margins(20, 4, 20, 4)}));
    return bar;
}

QWidget* TitleDesigner::setupCanvasView()
{
    // The backdrop is added to the scene directly and is not among the canvas's element items, so
    // it survives each rebuild. Its low z value keeps it behind the elements, which stay at 0. The
    // result is rendered from the layout and not from the scene, so this black does not appear in
    // it.
    m_canvas->addRect(m_canvas->sceneRect(), Qt::NoPen, Qt::black)->setZValue(-100);

    auto* view = new FittedView(m_canvas);
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view->setDragMode(QGraphicsView::RubberBandDrag);
    view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setBackgroundBrush(QColor(50, 50, 50));
    view->setMinimumSize(640, 360);
    return view;
}

QLayout* TitleDesigner::buildAnimationBar()
{
    const auto caption = [](const QString& text) { return named("animationCaption", plainLabel(text)); };
    m_inAnimList->setMinimumWidth(140);
    m_outAnimList->setMinimumWidth(140);
    m_durationField->setMinimumWidth(110);
    return row({caption("→  Entrée"), m_inAnimList, gap(8), caption("←  Sortie"), m_outAnimList, gap(8),
                caption("⏱  Durée"), m_durationField, stretch()},
               {.spacing = 8});
}

QWidget* TitleDesigner::buildLayersPanel()
{
    QLabel* hint = hintLabel("Tous les objets sur le canvas, du premier plan vers l'arrière-plan.");
    return group("Couches", column({hint, m_layerList}, {.spacing = 6, .margins = 10}));
}

QWidget* TitleDesigner::buildPropertiesPanel()
{
    QScrollArea* page = scrollPage(m_properties);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return page;
}

void TitleDesigner::connectSignals()
{
    connect(m_canvas, &TitleCanvas::elementSelected, this, &TitleDesigner::onElementSelected);
    connect(m_properties, &TitlePropertiesPanel::propertyChanged, this, &TitleDesigner::onPropertyChanged);
    // The item is null when the list has no current row. The id was put under UserRole by
    // refreshLayerList(), so the row number is not needed to find the element.
    connect(m_layerList, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        if (item)
            onElementSelected(item->data(Qt::UserRole).toInt());
    });
}

void TitleDesigner::run(TitleCommand command)
{
    switch (command) {
    case TitleCommand::AddText:
        return onAddText();
    case TitleCommand::AddRect:
        return onAddRect();
    case TitleCommand::AddEllipse:
        return onAddEllipse();
    case TitleCommand::AddImage:
        return onAddImage();
    case TitleCommand::Delete:
        return onDeleteSelected();
    case TitleCommand::Save:
        return onSaveTemplate();
    case TitleCommand::Load:
        return onLoadTemplate();
    case TitleCommand::Preview:
        return onPreview();
    }
}

// The canvas assigns the id. The new element is not selected by this, so the panel keeps serving
// the earlier selection.
void TitleDesigner::add(const TitleElement& element)
{
    m_canvas->addElement(element);
    refreshLayerList();
}

// The box is placed relative to the canvas height: on 1080 lines it starts at 810 and ends at 900.
void TitleDesigner::onAddText()
{
    add({.text = "Lower Third Text",
         .rect = {40, m_canvas->canvasH() * 0.75, 700, 90},
         .fontSize = 48,
         .fillColor = {20, 20, 20, 200}});
}

void TitleDesigner::onAddRect()
{
    // On 1080 lines this bar covers 756 to 876, so it lies behind a text that is added later at
    // its default place.
    add({.type = TitleElementType::Rect,
         .rect = {40, m_canvas->canvasH() * 0.7, 800, 120},
         .fillColor = {30, 80, 160, 220}});
}

void TitleDesigner::onAddEllipse()
{
    add({.type = TitleElementType::Ellipse, .rect = {100, 100, 300, 300}, .fillColor = {160, 40, 40, 200}});
}

void TitleDesigner::onAddImage()
{
    // An empty path means that no file was chosen, and then nothing is added. The rectangle is the
    // same for every picture, whatever its proportions.
    if (const QString path = prompt::openFile(this, "Select Image", {}, kImageFilter); !path.isEmpty())
        add({.type = TitleElementType::Image, .rect = {50, 50, 320, 180}, .imagePath = path});
}

void TitleDesigner::onDeleteSelected()
{
    if (m_selectedId < 0)
        return;
    // std::exchange resets the selection before the element goes, and still hands the old id to
    // deleteElement(). An edit in the panel afterwards finds no selection and is dropped.
    m_canvas->deleteElement(std::exchange(m_selectedId, TitleCanvas::kNoElement));
    refreshLayerList();
}

// A negative id means that nothing is selected. The panel then keeps showing the last element, but
// onPropertyChanged() ignores its edits. Filling the panel does not emit propertyChanged(), so
// selecting an element does not write to it.
void TitleDesigner::onElementSelected(int id)
{
    m_selectedId = id;
    if (const TitleElement* element = id < 0 ? nullptr : m_canvas->findElement(id))
        m_properties->loadElementProperties(*element);
}

void TitleDesigner::onPropertyChanged()
{
    const TitleElement* selected = m_selectedId < 0 ? nullptr : m_canvas->findElement(m_selectedId);
    if (!selected)
        return;
    // Works on a copy, since the canvas gives out its elements as const. The copy brings along the
    // id and the rectangle, which the panel does not set, and updateElement() then repaints the
    // items.
    TitleElement edited = *selected;
    m_properties->applyProperties(edited);
    m_canvas->updateElement(edited);
}

void TitleDesigner::refreshLayerList()
{
    // Without the blocker, clearing and filling the list could emit currentItemChanged and change
    // the selection through onElementSelected().
    const QSignalBlocker quiet(m_layerList);
    m_layerList->clear();
    for (const TitleElement& element : m_canvas->elements()) {
        // Inserting at the top reverses the order of painting: elements A, B, C are listed as C,
        // B, A, with the foremost first.
        m_layerList->insertItem(0, layerRowText(element));
        m_layerList->item(0)->setData(Qt::UserRole, element.id);
    }

    const int count = m_layerList->count();
    m_statusBar->showMessage(QString("Canvas %1×%2 · %3 objet%4")
                                 .arg(m_canvas->canvasW())
                                 .arg(m_canvas->canvasH())
                                 .arg(count)
                                 .arg(count > 1 ? "s" : ""));
}

void TitleDesigner::onPreview()
{
    // Rendered again in onAccepted(), so edits made after a preview still reach the result.
    m_resultImage = m_canvas->renderToImage();

    // Lives on the stack, which works because exec() returns only once the preview is closed. Its
    // label and button are destroyed with it.
    QDialog preview(this);
    preview.setWindowTitle("Title Preview");
    auto* picture = new QLabel;
    picture->setPixmap(
        QPixmap::fromImage(m_resultImage.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    preview.setLayout(column({picture, button("Close", &preview, &QDialog::accept)}));
    preview.exec();
}

void TitleDesigner::onSaveTemplate()
{
    if (const QString path = prompt::saveFile(this, "Save Title Template", {}, kTemplateFilter); !path.isEmpty())
        saveTemplateFile(path);
}

void TitleDesigner::onLoadTemplate()
{
    if (const QString path = prompt::openFile(this, "Load Title Template", {}, kTemplateFilter); !path.isEmpty())
        loadTemplateFile(path);
}

void TitleDesigner::saveTemplateFile(const QString& path)
{
    // The animation settings come from the controls and not from m_inAnim, m_outAnim and
    // m_durationMs, which are not updated before the dialog is accepted.
    const TitleFile file{
        .canvasW = m_canvas->canvasW(),
        .canvasH = m_canvas->canvasH(),
        .elements = m_canvas->elementsToJson(),
        .inAnim = m_inAnimList->currentIndex(),
        .outAnim = m_outAnimList->currentIndex(),
        .durationMs = m_durationField->value(),
    };
    if (QString error; !writeFileAtomically(path, file.serialize(), &error))
        prompt::critical(nullptr, "Save Failed", "Cannot write: " + path + '\n' + error);
}

// Reading and parsing both finish before anything is changed, so a file that fails at either step
// leaves the current title as it was.
void TitleDesigner::loadTemplateFile(const QString& path)
{
    QString error;
    const auto contents = readFile(path, &error);
    if (!contents)
        return prompt::critical(this, "Load Failed", "Cannot read: " + path + '\n' + error);
    const auto file = TitleFile::parse(*contents, &error);
    if (!file)
        return prompt::critical(this, "Parse Error", error);

    // The panel still shows the old element, and the next edit would write all of it over the new one of that id.
    m_selectedId = TitleCanvas::kNoElement;
    m_canvas->loadElements(file->elements);
    m_inAnimList->setCurrentIndex(file->inAnim);
    m_outAnimList->setCurrentIndex(file->outAnim);
    // The box limits the value to its own range: 50 ms from a file becomes 100, and 20000 becomes
    // 10000.
    m_durationField->setValue(file->durationMs);
    refreshLayerList();
}

void TitleDesigner::onAccepted()
{
    // All results must be stored before accept(), which ends a running exec() and emits the
    // signals on which a caller may read them.
    m_resultImage = m_canvas->renderToImage();
    m_inAnim = m_inAnimList->currentIndex();
    m_outAnim = m_outAnimList->currentIndex();
    m_durationMs = m_durationField->value();
    accept();
}

} // namespace sorvane
