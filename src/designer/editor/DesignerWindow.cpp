/*
 * Puts together the editing window for one template and carries out its commands. buildUi() lays a
 * header, a ribbon and a status bar around a splitter with the layers, the canvas and the
 * inspector, which share the one DesignerState made in the constructor. Buttons, ribbon entries
 * and shortcuts lead to slots that change the document through that state or steer the canvas, and
 * signals from both refresh the title and the status bar. An edit still being typed must be
 * finished before the document is saved, accepted or closed. Both ways of leaving end in
 * closeEvent(), and startOver() resets the window for its next use.
 */
#include "designer/editor/DesignerWindow.h"

#include "core/Logger.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/editor/DesignerCanvas.h"
#include "designer/editor/DesignerRibbon.h"
#include "designer/editor/DesignerScene.h"
#include "designer/editor/LayersPanel.h"
#include "designer/editor/TemplateGalleryDialog.h"
#include "designer/editor/inspector/InspectorPanel.h"
#include "designer/model/Clipboard.h"
#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "designer/model/TemplateFile.h"
#include "designer/runtime/TemplateRenderer.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QShortcut>
#include <QSplitter>

namespace sorvane::designer {
namespace {

// Shared by onNew() and onOpen(); the gallery and closeEvent() word their own question because
// they say more about what is lost.
constexpr char kDiscardQuestion[] = "Le template actuel a été modifié.\nAbandonner les changements ?";

// One header button. The slot is a plain member pointer, so the table can be constexpr and can
// name public slots only. A null tooltip leaves the button without one.
struct HeaderButton {
    const char* text;
    const char* objectName;
    const char* tooltip;
    void (DesignerWindow::*slot)();
};

// The order here is the order on screen, left to right. buildHeaderBar() recognises the close
// entry by its slot and puts a dividing line before it, so moving that entry moves the line too.
constexpr HeaderButton kHeaderButtons[] = {
    {"Nouveau", "secondaryBtn", nullptr, &DesignerWindow::onNew},
    {"✨ Modèles", "primaryBtn", "Choisir un modèle premium prêt à l'emploi", &DesignerWindow::onOpenTemplateGallery},
    {"Ouvrir", "secondaryBtn", nullptr, &DesignerWindow::onOpen},
    {"Enregistrer", "secondaryBtn", nullptr, &DesignerWindow::onSave},
    {"Enregistrer sous", "secondaryBtn", nullptr, &DesignerWindow::onSaveAs},
    {"Fermer", "secondaryBtn", "Fermer le Designer (demande une confirmation si le template n'est pas enregistré)",
     &DesignerWindow::onUserRequestClose},
    {"✓ Valider", "primaryBtn", "Valider le template et l'ajouter comme nouvelle entrée",
     &DesignerWindow::onUserRequestAccept},
};

// A key binding that sets either slot or nudge, never both. installShortcuts() tests slot first
// and calls nudge otherwise, so an entry with both null would call a null member pointer. The
// large flag has a meaning only together with nudge.
struct Shortcut {
    QKeySequence keys;
    void (DesignerWindow::*slot)() = nullptr;
    void (DesignerWindow::*nudge)(bool) = nullptr;
    bool large = false;
};

// The label has no parent yet; the layout of the status bar gives it one.
QLabel* statusLabel()
{
    QLabel* label = plainLabel();
    label->setStyleSheet("color: #8a8a95; font-size: 10px;");
    return label;
}

QString mark(bool available)
{
    return available ? "✓" : "–";
}

} // namespace

// Qt::Window keeps this a top-level window even when it has a parent. The state is created in the
// initialiser list because buildUi() hands it to the panels, and the connections come after
// buildUi() because one of them needs m_canvas.
DesignerWindow::DesignerWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_state(new DesignerState(this))
{
    setWindowTitle("Sorvane Designer");
    // Low enough for a 768-line screen with a title bar.
    setMinimumSize(1200, 700);
    resizeWithinScreen(*this, {1600, 960});
    if (parent)
        centreOver(*this, *parent);
    // While the window is shown, the other windows of the application take no input, so the
    // owner's side cannot be operated during an edit.
    setWindowModality(Qt::ApplicationModal);
    // Closing merely hides the window. The owner can still read the state afterwards and reuse the
    // window through startOver().
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    setStyleSheet(theme::styleSheet("designer-window"));

    // A change of the modified flag touches both bars: the star after the name in the title, and
    // the saved or modified label in the status bar.
    connect(m_state, &DesignerState::modifiedChanged, this, &DesignerWindow::updateTitleBar);
    connect(m_state, &DesignerState::filePathChanged, this, &DesignerWindow::updateTitleBar);
    connect(m_state, &DesignerState::layerTreeChanged, this, &DesignerWindow::updateStatusBar);
    connect(m_state, &DesignerState::undoStackChanged, this, &DesignerWindow::updateStatusBar);
    connect(m_state, &DesignerState::modifiedChanged, this, &DesignerWindow::updateStatusBar);
    connect(m_canvas, &DesignerCanvas::zoomChanged, this, &DesignerWindow::updateStatusBar);
    installShortcuts();
    // Nothing has been signalled yet, so the labels get their first text from these two direct
    // calls.
    updateTitleBar();
    updateStatusBar();
}

// Only direct children are listed, because deleting one also deletes the widgets inside it; a
// recursive list would leave pointers to widgets that are already gone.
DesignerWindow::~DesignerWindow()
{
    // The panels listen to the state, so they go first.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // A QObject that is deleted leaves its parent's child list, so the base class destructor does
    // not delete the state a second time.
    delete m_state;
}

// Takes ownership of the document. With null, the blank template made by newDocument() stays. Both
// flags must be cleared here: a leftover m_accepted would skip the question about unsaved work,
// and a leftover m_closeNotified would keep editorClosed() from being emitted at the next close.
void DesignerWindow::startOver(std::unique_ptr<DesignerTemplate> document)
{
    // A running preview is stopped while the document it plays is still the current one.
    if (m_canvas->designerScene())
        m_canvas->designerScene()->stopPreview();
    m_clipboard = {};
    m_accepted = false;
    m_closeNotified = false;
    // Runs even when a document follows, so that the replacement starts from the state of a new
    // document and not from the last session.
    m_state->newDocument();
    if (document)
        m_state->replaceTemplate(std::move(document));
    m_canvas->zoomToFit();
}

// Each ribbon entry gives a symbol, a caption, a tooltip and an action. The actions capture this,
// so they must not outlive the window; the ribbon is its child and goes with it. The numbers given
// to preview() are storyboard kinds, with -1 for stop.
void DesignerWindow::buildUi()
{
    setObjectName("designerRoot");
    setAutoFillBackground(true);
    std::vector<RibbonGroup> groups{
        {"INSÉRER",
         {{"T", "Texte", "Ajouter un bloc de texte", [this] { onAddText(); }},
          {"■", "Rectangle", "Ajouter un rectangle", [this] { onAddRectangle(); }},
          {"●", "Ellipse", "Ajouter une ellipse", [this] { onAddEllipse(); }},
          {"▲", "Triangle", "Ajouter un triangle", [this] { onAddTriangle(); }},
          {"▤", "Image", "Importer une image", [this] { onAddImage(); }},
          {"▶", "Ticker", "Ajouter un ticker défilant", [this] { onAddTicker(); }},
          {"3D", "Texte 3D", "Ajouter un texte 3D extrudé",
           [this] { m_state->addObject(std::make_unique<Text3DObject>()); }},
          {"QR", "QR Code", "Ajouter un QR code", [this] { m_state->addObject(std::make_unique<QRCodeObject>()); }}}},
        {"ÉDITION",
         {{"↶", "Annuler", "Annuler la dernière action (Ctrl+Z)", [this] { onUndo(); }},
          {"↷", "Rétablir", "Rétablir la dernière action (Ctrl+Y)", [this] { onRedo(); }}}},
        {"AFFICHAGE",
         {{"+", "Zoom +", "Zoomer (Ctrl++)", [this] { onZoomIn(); }},
          {"−", "Zoom −", "Dézoomer (Ctrl+-)", [this] { onZoomOut(); }},
          {"⤢", "Ajuster", "Ajuster le canvas (Ctrl+0)", [this] { onZoomFit(); }},
          {"□", "Safe area", "Afficher/masquer les zones de sécurité", [this] { onToggleSafeAreas(); }}}},
        {"ANIMATION",
         {{"▶", "Preview In", "Jouer TransitionIn dans le canvas", [this] { preview(0); }},
          {"▷", "Preview Out", "Jouer TransitionOut dans le canvas", [this] { preview(1); }},
          {"∞", "Continu", "Jouer Continuous (boucle)", [this] { preview(2); }},
          {"■", "Stop", "Arrêter la prévisualisation", [this] { preview(-1); }}}},
    };
    QWidget* splitter = buildSplitter();
    // The header and the splitter are created without a parent. setLayout() makes them children of
    // this window, which gives them an owner and lets the destructor find them.
    setLayout(column({buildHeaderBar(), buildRibbon(groups), grow(splitter), buildStatusBar()},
                     {.spacing = 0, .margins = 0}));
}

QWidget* DesignerWindow::buildHeaderBar()
{
    auto* header = new QFrame;
    header->setObjectName("headerBar");
    header->setFixedHeight(52);
    m_titleLabel = plainLabel("✨ Sorvane Designer");
    m_titleLabel->setObjectName("designerTitle");
    m_subtitleLabel = plainLabel("Éditeur broadcast — templates, storyboards, données");
    m_subtitleLabel->setObjectName("designerSubtitle");
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 6, 20, 6);
    layout->setSpacing(16);
    layout->addLayout(column({m_titleLabel, m_subtitleLabel}, {.spacing = 0, .margins = 0}));
    layout->addStretch();
    for (const HeaderButton& entry : kHeaderButtons) {
        // Comparing member pointers sets the dividing line without an extra field in the table.
        if (entry.slot == &DesignerWindow::onUserRequestClose) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setStyleSheet("color: #2c2c36;");
            layout->addWidget(line);
        }
        QPushButton* b = button(entry.text, this, entry.slot);
        b->setObjectName(entry.objectName);
        if (entry.tooltip)
            b->setToolTip(entry.tooltip);
        b->setDefault(false);
        // Without focus of their own, these buttons leave the keyboard focus in the field being
        // edited, so a click does not end that edit. This is why saving, accepting and closing
        // call finishPendingEdit() themselves.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    return header;
}

// Creates the three panels that the rest of the class reaches through its members. They are made
// with this window as parent, and addWidget() then moves them into the splitter.
QWidget* DesignerWindow::buildSplitter()
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setHandleWidth(4);
    m_layersPanel = new LayersPanel(m_state, this);
    m_canvas = new DesignerCanvas(m_state, this);
    m_inspector = new InspectorPanel(m_state, this);
    splitter->addWidget(m_layersPanel);
    splitter->addWidget(m_canvas);
    splitter->addWidget(m_inspector);
    // The indexes follow the addWidget() order above. With a stretch of 1 against 0 and 0, the
    // canvas takes the extra width when the window grows, and the side panels keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 0);
    // The sizes add up to 1460. QSplitter shares out the difference to its real width, so they act
    // as proportions rather than as fixed widths.
    splitter->setSizes({240, 900, 320});
    return splitter;
}

QWidget* DesignerWindow::buildStatusBar()
{
    auto* bar = new QFrame;
    bar->setObjectName("statusBar");
    bar->setFixedHeight(26);
    m_canvasLabel = statusLabel();
    m_objectCountLabel = statusLabel();
    m_zoomLabel = statusLabel();
    m_undoRedoLabel = statusLabel();
    m_modifiedLabel = statusLabel();
    // The stretch before the last label pushes the saved or modified mark to the right edge, while
    // the others stay together on the left.
    bar->setLayout(row({m_canvasLabel, m_objectCountLabel, m_zoomLabel, m_undoRedoLabel, stretch(), m_modifiedLabel},
                       {.spacing = 18, .margins = Margins(14, 0, 14, 0)}));
    return bar;
}

// The shortcut is a child of the window and lives as long as it does. Window context makes it work
// wherever the focus is inside this window, but not in a dialog opened from it.
void DesignerWindow::addShortcut(const QKeySequence& keys, std::function<void()> slot)
{
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(slot));
}

void DesignerWindow::installShortcuts()
{
    using W = DesignerWindow;
    // A QLineEdit that has the focus and can be edited claims Backspace, Delete, Left and Right
    // for itself before a shortcut sees them, so typing in such a field does not delete or move
    // objects.
    const Shortcut shortcuts[] = {
        {QKeySequence::Undo, &W::onUndo},
        {QKeySequence::Redo, &W::onRedo},
        {QKeySequence::New, &W::onNew},
        {QKeySequence::Open, &W::onOpen},
        {QKeySequence::Save, &W::onSave},
        {QKeySequence("Ctrl+Shift+S"), &W::onSaveAs},
        {QKeySequence("Ctrl+="), &W::onZoomIn},
        {QKeySequence("Ctrl+-"), &W::onZoomOut},
        {QKeySequence("Ctrl+0"), &W::onZoomFit},
        // The standard Delete binding of X11 holds Ctrl+D as well, which is Duplicate here.
        {QKeySequence(Qt::Key_Delete), &W::onDeleteSelected},
        {QKeySequence(Qt::Key_Backspace), &W::onDeleteSelected},
        {QKeySequence::SelectAll, &W::onSelectAll},
        {QKeySequence::Copy, &W::onCopy},
        {QKeySequence::Cut, &W::onCut},
        {QKeySequence::Paste, &W::onPaste},
        {QKeySequence("Ctrl+D"), &W::onDuplicate},
        {QKeySequence(Qt::Key_Left), nullptr, &W::onNudgeLeft, false},
        {QKeySequence(Qt::SHIFT | Qt::Key_Left), nullptr, &W::onNudgeLeft, true},
        {QKeySequence(Qt::Key_Right), nullptr, &W::onNudgeRight, false},
        {QKeySequence(Qt::SHIFT | Qt::Key_Right), nullptr, &W::onNudgeRight, true},
        {QKeySequence(Qt::Key_Up), nullptr, &W::onNudgeUp, false},
        {QKeySequence(Qt::SHIFT | Qt::Key_Up), nullptr, &W::onNudgeUp, true},
        {QKeySequence(Qt::Key_Down), nullptr, &W::onNudgeDown, false},
        {QKeySequence(Qt::SHIFT | Qt::Key_Down), nullptr, &W::onNudgeDown, true},
    };
    // The array is local to this function, so the lambdas copy what they need from the entry; a
    // captured reference would dangle by the time a key is pressed.
    for (const Shortcut& shortcut : shortcuts) {
        if (shortcut.slot)
            addShortcut(shortcut.keys, [this, slot = shortcut.slot] { (this->*slot)(); });
        else
            addShortcut(shortcut.keys, [this, s = shortcut] { (this->*s.nudge)(s.large); });
    }
}

// The file name wins over the name in the template, and the placeholder is used when both are
// empty. With no path, the name Score and unsaved changes, the title ends in "Score *".
void DesignerWindow::updateTitleBar()
{
    QString name = "Sans titre";
    if (!m_state->filePath().isEmpty())
        name = QFileInfo(m_state->filePath()).fileName();
    else if (!m_state->currentTemplate()->meta.name.isEmpty())
        name = m_state->currentTemplate()->meta.name;
    const QString suffix = m_state->isModified() ? " *" : "";
    // The two-argument arg() fills both places in one pass, so a file name that itself contains %2
    // is shown as it is. Two chained calls would put the suffix into the name.
    setWindowTitle(QString("Sorvane Designer — %1%2").arg(name, suffix));
    if (m_subtitleLabel)
        m_subtitleLabel->setText(QString("%1%2 · Éditeur broadcast").arg(name, suffix));
}

// Reads all values afresh from the state and the canvas, so any of the connected signals can
// trigger it and the order in which they arrive does not matter.
void DesignerWindow::updateStatusBar()
{
    const DesignerTemplate& document = *m_state->currentTemplate();
    m_canvasLabel->setText(QString("Canvas %1×%2 @ %3 fps")
                               .arg(document.meta.canvasWidth)
                               .arg(document.meta.canvasHeight)
                               .arg(document.meta.fps));
    const auto count = document.visibleObjects().size();
    // French takes the plural from two on: 0 objet, 1 objet, 2 objets.
    m_objectCountLabel->setText(QString("%1 objet%2").arg(count).arg(count >= 2 ? "s" : ""));
    // The conversion to int cuts off the fraction, so a zoom of 0.756 is shown as 75%. The last %
    // of the pattern has no digit after it, so arg() leaves it alone.
    if (m_canvas)
        m_zoomLabel->setText(QString("Zoom %1%").arg(int(m_canvas->zoom() * 100)));
    const UndoStack& history = m_state->undoStack();
    m_undoRedoLabel->setText(QString("Undo %1 / Redo %2").arg(mark(history.canUndo()), mark(history.canRedo())));
    if (m_state->isModified()) {
        m_modifiedLabel->setText("⚫ Modifié");
        m_modifiedLabel->setStyleSheet("color: #ffaa44; font-size: 10px; font-weight: bold;");
    } else {
        m_modifiedLabel->setText("✓ Enregistré");
        m_modifiedLabel->setStyleSheet("color: #44cc44; font-size: 10px;");
    }
}

// Must run before the document is written or its modified flag is read or cleared; otherwise text
// still in an inspector field would be left out, or would mark the document as modified
// afterwards.
void DesignerWindow::finishPendingEdit()
{
    if (m_inspector)
        m_inspector->finishPendingEdit();
}

// The question is asked only for a modified document; an unmodified one is replaced at once.
void DesignerWindow::onNew()
{
    if (m_state->isModified() && !prompt::confirm(this, "Nouveau template", kDiscardQuestion))
        return;
    m_state->newDocument();
}

void DesignerWindow::onOpen()
{
    // Opening replaces the document, so unsaved work is asked about as for a new one.
    if (m_state->isModified() && !prompt::confirm(this, "Ouvrir un template", kDiscardQuestion))
        return;
    const QString path = prompt::openFile(this, "Ouvrir un template", {}, templateFileFilter());
    if (path.isEmpty())
        return;
    // The file is read into a separate document, so a file that fails to load leaves the current
    // one, its path and its undo history as they were.
    auto document = std::make_unique<DesignerTemplate>();
    QString error;
    if (!loadTemplateFile(*document, path, &error)) {
        prompt::warning(this, "Ouverture impossible", error);
        return;
    }
    m_state->replaceTemplate(std::move(document));
    m_state->setFilePath(path);
}

// Without a path this goes through onSaveAs(), which sets one and calls back here. That path is
// never empty, so the two do not keep calling each other.
void DesignerWindow::onSave()
{
    if (m_state->filePath().isEmpty()) {
        onSaveAs();
        return;
    }
    finishPendingEdit();
    QString error;
    // The modified flag is cleared only after a successful write. After a failure the document
    // still counts as unsaved, and closing still asks.
    if (saveTemplateFile(*m_state->currentTemplate(), m_state->filePath(), &error))
        m_state->setModified(false);
    else
        prompt::warning(this, "Enregistrement impossible", error);
}

void DesignerWindow::onSaveAs()
{
    QString path = prompt::saveFile(this, "Enregistrer sous", {}, templateFileFilter());
    if (path.isEmpty())
        return;
    const QString suffix = QString(".") + kTemplateFileSuffix;
    // A typed name "score" gets the suffix appended, while one that already ends in it, in upper
    // or lower case, is kept unchanged.
    if (!path.endsWith(suffix, Qt::CaseInsensitive)) {
        path += suffix;
        // The file dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path) &&
            !prompt::confirm(this, "Enregistrer sous",
                             QString("%1 existe déjà.\nVoulez-vous le remplacer ?").arg(QFileInfo(path).fileName())))
            return;
    }
    // onSave() takes its target from the state, so the path has to be set before the call.
    m_state->setFilePath(path);
    onSave();
}

void DesignerWindow::onOpenTemplateGallery()
{
    if (m_state->isModified() &&
        !prompt::confirm(this, "Appliquer un modèle",
                         "Le template actuel a été modifié.\nAbandonner les changements pour charger un modèle "
                         "premium ?"))
        return;
    TemplateGalleryDialog gallery(this);
    // Cancelling the gallery leaves the document untouched, even if the user has already agreed to
    // discard the changes.
    if (gallery.exec() != QDialog::Accepted)
        return;
    const PremiumTemplateEntry* entry = gallery.selectedEntry();
    // The entry carries a function that builds the template on demand. A missing entry, a missing
    // function or a null result each end the command before anything is replaced.
    if (!entry || !entry->build)
        return;
    std::unique_ptr<DesignerTemplate> document = entry->build();
    if (!document)
        return;
    m_state->replaceTemplate(std::move(document));
    // The preset must not inherit the path of the document it replaces, or the next save would
    // overwrite that file. With an empty path, onSave() asks for a name.
    m_state->setFilePath({});
    // A preset just loaded holds no work of the user yet, so closing or replacing it right away
    // asks nothing.
    m_state->setModified(false);
    Logger::get()->info("DesignerWindow: Applied premium preset {}", entry->id);
}

// Asks nothing itself. close() sends a close event, so this button and the title bar of the window
// go through the same question in closeEvent().
void DesignerWindow::onUserRequestClose()
{
    Logger::get()->info("DesignerWindow::onUserRequestClose");
    close();
}

// The order matters. The pending edit is written first, since it may set the modified flag that is
// then cleared. m_accepted must be set before close(), where it skips the question and becomes the
// argument of editorClosed(). Receivers of templateAccepted() run before the window closes.
void DesignerWindow::onUserRequestAccept()
{
    Logger::get()->info("DesignerWindow::onUserRequestAccept");
    finishPendingEdit();
    m_state->setModified(false);
    m_accepted = true;
    emit templateAccepted();
    close();
}

// The pending edit is finished first so that it counts in the modified check. Refusing the
// question ignores the event and the window stays open, with no signal sent.
void DesignerWindow::closeEvent(QCloseEvent* event)
{
    finishPendingEdit();
    Logger::get()->info("DesignerWindow::closeEvent accepted={} modified={}", m_accepted, m_state->isModified());
    if (!m_accepted && m_state->isModified() &&
        !prompt::confirm(this, "Fermer le Designer",
                         "Le template a été modifié et n'est pas enregistré.\n\n• Oui : fermer sans enregistrer (le "
                         "travail sera perdu)\n• Non : continuer à éditer")) {
        event->ignore();
        return;
    }
    // Exchanging the flag while testing it lets editorClosed() out once per session, even if
    // further close events arrive or a receiver closes the window again. startOver() arms it anew.
    if (!std::exchange(m_closeNotified, true))
        emit editorClosed(m_accepted);
    event->accept();
    QWidget::closeEvent(event);
}

void DesignerWindow::keyPressEvent(QKeyEvent* event)
{
    // An Escape that no child has used ends here without effect, so the key does not close the
    // editor.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Draws from the template itself and not from the canvas, so zoom and selection marks do not enter
// the picture.
QImage DesignerWindow::renderSceneImage() const
{
    if (!m_canvas)
        return {};
    QImage image;
    renderTemplate(image, *m_state->currentTemplate());
    // RGBA8888 has its bytes in the order red, green, blue, alpha on any machine. A null image is
    // passed on as the sign that nothing was rendered.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGBA8888);
}

void DesignerWindow::onUndo()
{
    m_state->undo();
}

void DesignerWindow::onRedo()
{
    m_state->redo();
}

// Adds a text object with its default values and hands its ownership to the state. The commands
// for the other shapes and the ticker work the same way.
void DesignerWindow::onAddText()
{
    Logger::get()->info("DesignerWindow::onAddText");
    m_state->addObject(std::make_unique<TextObject>());
}

void DesignerWindow::onAddRectangle()
{
    Logger::get()->info("DesignerWindow::onAddRectangle");
    m_state->addObject(std::make_unique<RectObject>());
}

void DesignerWindow::onAddEllipse()
{
    Logger::get()->info("DesignerWindow::onAddEllipse");
    m_state->addObject(std::make_unique<EllipseObject>());
}

void DesignerWindow::onAddTriangle()
{
    Logger::get()->info("DesignerWindow::onAddTriangle");
    m_state->addObject(std::make_unique<TriangleObject>());
}

void DesignerWindow::onAddTicker()
{
    Logger::get()->info("DesignerWindow::onAddTicker");
    m_state->addObject(std::make_unique<TickerObject>());
}

// Stores the path and not the pixels. Cancelling the dialog adds no object.
void DesignerWindow::onAddImage()
{
    Logger::get()->info("DesignerWindow::onAddImage");
    const QString path = prompt::openFile(this, "Importer une image", {},
                                          "Images (*.png *.jpg *.jpeg *.bmp *.webp *.gif);;All Files (*)");
    if (path.isEmpty()) {
        Logger::get()->info("DesignerWindow::onAddImage cancelled");
        return;
    }
    auto image = std::make_unique<ImageObject>();
    image->imagePath = path;
    // baseName() stops at the first dot, so "logo.final.png" gives the object the name "logo".
    image->name = QFileInfo(path).baseName();
    m_state->addObject(std::move(image));
}

void DesignerWindow::onZoomIn()
{
    // Passes the whole target percentage and not the step: at a zoom of 1.0 the argument is 110,
    // and onZoomOut() passes 90.
    m_canvas->zoomBy(int(m_canvas->zoom() * 100) + 10);
}

void DesignerWindow::onZoomOut()
{
    m_canvas->zoomBy(int(m_canvas->zoom() * 100) - 10);
}

void DesignerWindow::onZoomFit()
{
    m_canvas->zoomToFit();
}

void DesignerWindow::onToggleSafeAreas()
{
    // The current setting is asked from the canvas, so no second flag here can get out of step
    // with it.
    m_canvas->toggleSafeAreas(!m_canvas->safeAreasShown());
}

void DesignerWindow::onDeleteSelected()
{
    const int id = m_state->selectedObjectId();
    // A negative id means that nothing is selected.
    if (id < 0)
        return;
    Logger::get()->info("DesignerWindow::onDeleteSelected id={}", id);
    m_state->removeObject(id);
}

void DesignerWindow::onSelectAll()
{
    const std::vector<DesignerObject*> objects = m_state->currentTemplate()->visibleObjects();
    // back() needs a list that is not empty; without visible objects the selection stays as it
    // was.
    if (objects.empty())
        return;
    m_state->setSelectedObject(objects.back()->id);
    Logger::get()->debug("DesignerWindow::onSelectAll selected id={}", objects.back()->id);
}

// Keeps a JSON snapshot rather than a pointer, so the object can be changed or removed afterwards
// without affecting the clipboard. With no selection the clipboard keeps its content.
void DesignerWindow::onCopy()
{
    const DesignerObject* object = m_state->selectedObject();
    if (!object)
        return;
    Clipboard::copy(m_clipboard, QJsonArray{object->toJson()});
    Logger::get()->info("DesignerWindow::onCopy id={}", object->id);
}

// Builds new objects from the snapshot and skips elements that are not JSON objects or cannot be
// turned into one.
void DesignerWindow::onPaste()
{
    for (const QJsonValue element : std::as_const(m_clipboard)) {
        if (!element.isObject())
            continue;
        std::unique_ptr<DesignerObject> object = DesignerObject::createFromJson(element.toObject());
        if (!object)
            continue;
        // The offset keeps the copy from covering its source. It is added to the new object and
        // not to the clipboard, so an object copied at x 100 lands at 120 at each paste.
        object->transform.x += 20;
        object->transform.y += 20;
        const int newId = m_state->addObject(std::move(object));
        Logger::get()->info("DesignerWindow::onPaste newId={}", newId);
    }
}

void DesignerWindow::onCut()
{
    // The copy comes first, because after the removal there is no object left to serialise.
    onCopy();
    onDeleteSelected();
}

void DesignerWindow::onDuplicate()
{
    // Goes through the window's clipboard, so duplicating a selected object replaces what was
    // copied before.
    onCopy();
    onPaste();
}

// dx and dy give a direction of -1, 0 or 1, which is multiplied by the step. Shift+Up calls
// nudge(0, -1, true) and moves the selection by (0, -10), since y grows downwards.
void DesignerWindow::nudge(int dx, int dy, bool large)
{
    const int step = large ? 10 : 1;
    if (m_canvas && m_canvas->designerScene())
        m_canvas->designerScene()->selectionController().nudgeSelection(dx * step, dy * step);
}

void DesignerWindow::onNudgeLeft(bool large)
{
    nudge(-1, 0, large);
}

void DesignerWindow::onNudgeRight(bool large)
{
    nudge(1, 0, large);
}

void DesignerWindow::onNudgeUp(bool large)
{
    nudge(0, -1, large);
}

void DesignerWindow::onNudgeDown(bool large)
{
    nudge(0, 1, large);
}

// A negative kind stops the preview. Otherwise it must be 0, 1 or 2, as it indexes the names below
// and is cast to StoryboardKind without a range check; a new kind needs an entry here as well.
void DesignerWindow::preview(int kind)
{
    static constexpr const char* kNames[] = {"TransitionIn", "TransitionOut", "Continuous"};
    if (!m_canvas || !m_canvas->designerScene())
        return;
    Logger::get()->info("DesignerWindow: Preview {}", kind < 0 ? "Stop" : kNames[kind]);
    if (kind < 0)
        m_canvas->designerScene()->stopPreview();
    else
        m_canvas->designerScene()->startPreview(StoryboardKind(kind));
}

} // namespace sorvane::designer
