/*
 * Edits the selected object's text and text style, and offers the buttons that align, dock and
 * reorder it. Changes in the fields call the shared commit, which the panel answers by calling
 * writeTo; refresh and reset go the other way and fill the widgets. Filling them fires the same
 * signals, so both must run while the context's updating flag is raised, or a half-filled tab
 * would be written into the object. Align and dock skip the commit: they compute a new box, push
 * an undo command and have the panel refreshed.
 */
#include "designer/editor/inspector/HomeTab.h"

#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/CommandFactory.h"
#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>

#include <climits>

namespace sorvane::designer {
namespace {

struct QuickButton {
    const char* text;
    const char* tooltip;
    bool dock;
    bool vertical;
    int mode; ///< The alignment mode, or the docking edge.
};

// The constructor puts a gap after index 2, so the three horizontal entries must stay first.
constexpr QuickButton kAlignButtons[] = {
    {"←", "Aligner au bord gauche du canvas", false, false, 0},
    {"↔", "Centrer horizontalement", false, false, 1},
    {"→", "Aligner au bord droit", false, false, 2},
    {"↑", "Aligner en haut", false, true, 0},
    {"↕", "Centrer verticalement", false, true, 1},
    {"↓", "Aligner en bas", false, true, 2},
};

constexpr QuickButton kDockButtons[] = {
    {"▬←", "Ancrer à gauche (pleine hauteur)", true, false, 0},
    {"▬↑", "Ancrer en haut (pleine largeur)", true, false, 1},
    {"→▬", "Ancrer à droite (pleine hauteur)", true, false, 2},
    {"▬↓", "Ancrer en bas (pleine largeur)", true, false, 3},
};

struct OrderButton {
    const char* text;
    int step;
};

// INT_MIN and INT_MAX are marks, not distances. The panel's moveSelectedLayer turns them into the
// first and last index before it adds anything, since the sum could overflow.
constexpr OrderButton kOrderButtons[] = {
    {"Plan arrière", INT_MIN}, {"Reculer", -1}, {"Avancer", +1}, {"Premier plan", INT_MAX}};

} // namespace

HomeTab::HomeTab(InspectorContext& context, const std::function<void(int)>& moveLayer, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_text(new QLineEdit),
      m_font(new QFontComboBox),
      m_size(spinBox({.min = 6, .max = 400, .value = 36, .suffix = " pt"})),
      m_bold(new QCheckBox("Gras")),
      m_italic(new QCheckBox("Italique")),
      m_underline(new QCheckBox("Souligné")),
      m_strike(new QCheckBox("Barré")),
      m_align(new QComboBox),
      m_autoWidth(new QCheckBox("Largeur auto")),
      m_autoHeight(new QCheckBox("Hauteur auto"))
{
    m_text->setPlaceholderText("Texte (TextObject uniquement)");
    // The item's data is both its index and the number writeTo casts to TextAlign, so refresh can
    // use the enum's value as an index. Reordering the labels would break that.
    for (const auto& [index, label] : {std::pair{0, "Gauche"}, {1, "Centre"}, {2, "Droite"}, {3, "Justifié"}})
        m_align->addItem(label, index);

    auto* align = new QHBoxLayout;
    for (size_t i = 0; i < std::size(kAlignButtons); ++i) {
        const QuickButton& entry = kAlignButtons[i];
        QPushButton* b = button(entry.text, this, [this, entry] { alignSelected(entry.vertical, entry.mode); });
        b->setToolTip(entry.tooltip);
        b->setObjectName("compact");
        b->setFixedSize(34, 24);
        align->addWidget(b);
        if (i == 2)
            align->addSpacing(8);
    }
    align->addStretch();
    auto* dock = new QHBoxLayout;
    for (const QuickButton& entry : kDockButtons) {
        QPushButton* b = button(entry.text, this, [this, entry] { dockSelected(entry.mode); });
        b->setToolTip(entry.tooltip);
        b->setObjectName("compact");
        b->setFixedSize(34, 24);
        dock->addWidget(b);
    }
    dock->addStretch();
    auto* order = new QHBoxLayout;
    // Each handler keeps its own copy of moveLayer, because the constructor's argument need not
    // outlive the constructor.
    for (const OrderButton& entry : kOrderButtons)
        order->addWidget(button(entry.text, this, [moveLayer, step = entry.step] { moveLayer(step); }));
    order->addStretch();

    setLayout(form({{"Texte", m_text},
                    {"Police", m_font},
                    {"Taille", m_size},
                    {"Style", row({m_bold, m_italic, m_underline, m_strike, stretch()})},
                    {"Alignement", m_align},
                    {"Auto-fit", row({m_autoWidth, m_autoHeight, stretch()})},
                    {"Aligner", align},
                    {"Ordre", order},
                    {"Ancrer", dock}},
                   {.spacing = 6, .margins = Margins(8, 12, 8, 8)}));

    // Connected after the combo is filled, since the first added item already changes its index.
    // Most of these signals also fire when code sets a value, which is why the panel's commit
    // checks canEdit.
    const auto commit = [this] { m_context.commit(); };
    // Fires on Enter or on loss of focus, so the text is committed once per edit and not per key.
    // The panel's finishPendingEdit emits it for a field that still has the focus.
    connect(m_text, &QLineEdit::editingFinished, this, commit);
    connect(m_font, &QFontComboBox::currentFontChanged, this, commit);
    connect(m_size, &QSpinBox::valueChanged, this, commit);
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strike, m_autoWidth, m_autoHeight})
        connect(box, &QCheckBox::toggled, this, commit);
    connect(m_align, &QComboBox::currentIndexChanged, this, commit);
}

void HomeTab::refresh(const DesignerObject& object)
{
    // An object without text gets an empty, disabled field. The same cast in writeTo keeps that
    // empty string from being stored.
    const auto* textual = dynamic_cast<const TextualObject*>(&object);
    m_text->setEnabled(textual != nullptr);
    m_text->setText(textual ? textual->text : QString());
    const TextStyle& style = object.style;
    // The -1 values leave size and weight at their defaults; only the family counts here, as size
    // and style have their own widgets.
    m_font->setCurrentFont(QFont(style.fontFamily, -1, -1, false));
    m_size->setValue(style.fontSize);
    m_bold->setChecked(style.bold);
    m_italic->setChecked(style.italic);
    m_underline->setChecked(style.underline);
    m_strike->setChecked(style.strikethrough);
    m_autoWidth->setChecked(style.autoWidth);
    m_autoHeight->setChecked(style.autoHeight);
    const int align = int(style.textAlign);
    // A value outside 0 to 3 is shown as no choice.
    m_align->setCurrentIndex(align >= 0 && align <= 3 ? align : -1);
}

void HomeTab::reset()
{
    m_text->clear();
    m_text->setEnabled(false);
    m_font->setCurrentFont(QFont());
    m_size->setValue(36);
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strike, m_autoWidth, m_autoHeight})
        box->setChecked(false);
    m_align->setCurrentIndex(0);
}

// Writes every field, whichever one changed, so the widgets must already mirror this object or the
// others would overwrite it with stale values.
void HomeTab::writeTo(DesignerObject& object) const
{
    if (auto* textual = dynamic_cast<TextualObject*>(&object))
        textual->text = m_text->text();
    TextStyle& style = object.style;
    style.fontFamily = m_font->currentFont().family();
    style.fontSize = m_size->value();
    style.bold = m_bold->isChecked();
    style.italic = m_italic->isChecked();
    style.underline = m_underline->isChecked();
    style.strikethrough = m_strike->isChecked();
    style.autoWidth = m_autoWidth->isChecked();
    style.autoHeight = m_autoHeight->isChecked();
    // With no item chosen the data is an invalid variant, which toInt turns into 0.
    style.textAlign = TextAlign(m_align->currentData().toInt());
}

void HomeTab::alignSelected(bool vertical, int mode)
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    const QRectF before = object->transform.rect();
    // The room left beside the box. A 400 wide box on a 1920 canvas leaves 1520, so it is centred
    // at 760 and ends flush at 1520. A box of 2000 gives -80 and is centred at -40, hanging over
    // equally on both sides.
    const double free = vertical ? m_context.document()->meta.canvasHeight - before.height()
                                 : m_context.document()->meta.canvasWidth - before.width();
    const double place = mode == 1 ? free * 0.5 : mode == 2 ? free : 0;
    QRectF after = before;
    if (vertical)
        after.moveTop(place);
    else
        after.moveLeft(place);
    applyGeometryCommand(before, after, false);
}

// Keeps the box's thickness and stretches its other side over the whole canvas. On 1920 x 1080, a
// 300 x 100 box docked to edge 2 becomes 300 x 1080 at x 1620. A value other than 1, 2 or 3 docks
// to the left.
void HomeTab::dockSelected(int edge)
{
    const DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    const double W = m_context.document()->meta.canvasWidth;
    const double H = m_context.document()->meta.canvasHeight;
    const QRectF before = object->transform.rect();
    const double w = before.width(), h = before.height();
    const QRectF after = edge == 1   ? QRectF(0, 0, W, h)
                         : edge == 2 ? QRectF(W - w, 0, w, H)
                         : edge == 3 ? QRectF(0, H - h, W, h)
                                     : QRectF(0, 0, w, H);
    applyGeometryCommand(before, after, true);
}

void HomeTab::applyGeometryCommand(const QRectF& before, const QRectF& after, bool resize)
{
    const DesignerObject* object = m_context.selectedObject();
    // An unchanged box pushes no command, so a repeated click adds no empty undo step.
    if (object && before != after) {
        const CommandFactory factory(m_context.state);
        UndoCommand command =
            resize ? factory.makeResize(object->id, before, after) : factory.makeMove(object->id, before, after);
        // The box changes through the command's own redo, which must run before the command is
        // moved away.
        command.redo();
        m_context.state->pushCommand(std::move(command));
    }
    // Brings the new box into the fields; otherwise the next commit would write the old one back.
    m_context.refresh();
}

} // namespace sorvane::designer
