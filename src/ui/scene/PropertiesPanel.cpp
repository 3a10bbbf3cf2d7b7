// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/PropertiesPanel.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>

namespace sorvane {
namespace {

// Shows one layer's transform in spin boxes and a slider, and writes edits straight back. A table
// ties each spin box to a transform field, its range and its display factor; setLayer multiplies
// by that factor and applyTransformToLayer divides by it. While m_layer is null, edits reach no
// layer, and setLayer uses this while it fills the controls. The effect list carries the layer's
// effect ids in its items' user data.
struct FieldKind {
    const char* label;
    double min;
    double max;
    double step;
    const char* suffix;
    int decimals;
    float LayerTransform::*value;
    double shownFactor; ///< The field shows the layer value times this.
};

using LT = LayerTransform;
// Indexed together with m_fields and the Field enum, so the rows must keep the enum's order. A
// factor of 100 shows a fraction as per cent: scaleX 0.25 reads 25 %.
constexpr FieldKind kFields[] = {
    {"X:", -2, 2, 0.01, "", 2, &LT::x, 1},
    {"Y:", -2, 2, 0.01, "", 2, &LT::y, 1},
    {"W:", 0, 1000, 1, " %", 2, &LT::scaleX, 100},
    {"H:", 0, 1000, 1, " %", 2, &LT::scaleY, 100},
    {"Rot:", -360, 360, 0.5, " °", 2, &LT::rotation, 1},
    {"T:", 0, 49.9, 0.5, " %", 1, &LT::cropTop, 100},
    {"R:", 0, 49.9, 0.5, " %", 1, &LT::cropRight, 100},
    {"B:", 0, 49.9, 0.5, " %", 1, &LT::cropBottom, 100},
    {"L:", 0, 49.9, 0.5, " %", 1, &LT::cropLeft, 100},
};

const QStringList kEffectKinds = {"Chroma Key", "Colour Correction", "LUT", "Blur", "Sharpen", "Luma Key"};

/// Shared by every panel while the program runs.
int g_nextEffectId = 1000;

QGridLayout* pairs(std::initializer_list<std::pair<QString, QWidget*>> cells)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    int index = 0;
    for (const auto& [label, widget] : cells) {
        // Two label and widget pairs fit on a row, in columns 0 to 3: cell 4 goes to row 2, column
        // 0.
        grid->addWidget(plainLabel(label), index / 2, (index % 2) * 2);
        grid->addWidget(widget, index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    return grid;
}

} // namespace

PropertiesPanel::PropertiesPanel(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

void PropertiesPanel::buildUi()
{
    setStyleSheet(theme::styleSheet("side-panels"));
    // The spin boxes must exist before the group builders below, which place them in their grids.
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldKind& kind = kFields[i];
        m_fields[i] =
            doubleSpinBox({.min = kind.min, .max = kind.max, .step = kind.step, .suffix = kind.suffix}, kind.decimals);
        m_fields[i]->setFixedHeight(24);
        connect(m_fields[i], &QDoubleSpinBox::valueChanged, this, &PropertiesPanel::applyTransformToLayer);
    }
    auto* content = panel(column({named("heading", plainLabel("PROPERTIES")), buildTransformGroup(), buildCropGroup(),
                                  buildEffectsGroup(), stretch()},
                                 {.spacing = 6, .margins = 4}));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    setLayout(column({scroll}, {.margins = 0}));
    // Stays disabled until setLayer brings a layer.
    setEnabled(false);
}

QWidget* PropertiesPanel::buildTransformGroup()
{
    m_opacity = slider(0, 100, 100);
    m_opacityLabel = plainLabel("100 %");
    m_opacityLabel->setFixedWidth(40);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int v) {
        m_opacityLabel->setText(QString("%1 %").arg(v));
        applyTransformToLayer();
    });
    QGridLayout* grid = pairs(
        {{"X:", m_fields[X]}, {"Y:", m_fields[Y]}, {"W:", m_fields[W]}, {"H:", m_fields[H]}, {"Rot:", m_fields[Rot]}});
    // The five fields above take rows 0 to 2, so the opacity goes to row 3 across the four
    // columns.
    grid->addLayout(row({plainLabel("Opacity:"), grow(m_opacity), m_opacityLabel}), 3, 0, 1, 4);
    return group("Transform", grid);
}

QWidget* PropertiesPanel::buildCropGroup()
{
    return group("Crop (%)",
                 pairs({{"T:", m_fields[T]}, {"R:", m_fields[R]}, {"B:", m_fields[B]}, {"L:", m_fields[L]}}));
}

QWidget* PropertiesPanel::buildEffectsGroup()
{
    m_effects = new QListWidget;
    m_effects->setMaximumHeight(80);
    m_add = button("+ Add", this, &PropertiesPanel::onAddEffect);
    m_remove = button("Remove", this, &PropertiesPanel::onRemoveEffect);
    for (QPushButton* each : {m_add, m_remove})
        each->setFixedHeight(24);
    return group("Effects", column({m_effects, row({m_add, m_remove})}, {.spacing = 4}));
}

void PropertiesPanel::setLayer(Layer* layer)
{
    if (!layer)
        return clearLayer();
    m_layer = nullptr; // Filling the fields must write nothing back.
    for (int i = 0; i < kFieldCount; ++i) {
        const QSignalBlocker quiet(m_fields[i]);
        m_fields[i]->setValue(double(layer->transform.*kFields[i].value) * kFields[i].shownFactor);
    }
    // The cast drops the fraction: an opacity of 0.555 shows as 55.
    const int opacity = int(layer->transform.opacity * 100.0f);
    {
        const QSignalBlocker quiet(m_opacity);
        m_opacity->setValue(opacity);
    }
    // The slider's signal is blocked above, so its handler does not update the label.
    m_opacityLabel->setText(QString("%1 %").arg(opacity));
    m_effects->clear();
    for (const int id : layer->effects) {
        // The layer keeps ids alone, so the text is made from the id. onRemoveEffect reads the id
        // back from UserRole.
        auto* item = new QListWidgetItem(QString("Effect %1").arg(id), m_effects);
        item->setData(Qt::UserRole, id);
    }
    // Set only once the controls show this layer's values; from here on, edits are written to it.
    m_layer = layer;
    setEnabled(true);
}

void PropertiesPanel::clearLayer()
{
    // The spin boxes and slider keep their last numbers; with no layer they write nowhere.
    m_layer = nullptr;
    setEnabled(false);
    m_effects->clear();
}

void PropertiesPanel::applyTransformToLayer()
{
    if (!m_layer)
        return;
    // Whichever control changed, the nine fields and the opacity are written together, then one
    // signal goes out. A shown 25 % is stored as 0.25.
    for (int i = 0; i < kFieldCount; ++i)
        m_layer->transform.*kFields[i].value = float(m_fields[i]->value() / kFields[i].shownFactor);
    m_layer->transform.opacity = float(m_opacity->value()) / 100.0f;
    emit layerTransformChanged();
}

void PropertiesPanel::onAddEffect()
{
    if (!m_layer)
        return;
    QMenu menu(this);
    for (const QString& kind : kEffectKinds)
        menu.addAction(kind);
    // exec waits until the menu closes and gives null if nothing was picked. The action belongs to
    // the menu, so its text is read while the menu still exists.
    if (const QAction* chosen = menu.exec(m_add->mapToGlobal(m_add->rect().bottomLeft())))
        addEffect(chosen->text());
}

// Only the id is recorded: no effect stands behind it yet.
void PropertiesPanel::addEffect(const QString& kind)
{
    // Checked again after onAddEffect, since events still run while its menu is open.
    if (!m_layer)
        return;
    // Layer and list item must get the same id, so the counter moves on only after both have it.
    m_layer->addEffect(g_nextEffectId);
    auto* item = new QListWidgetItem(kind, m_effects);
    item->setData(Qt::UserRole, g_nextEffectId);
    ++g_nextEffectId;
}

void PropertiesPanel::onRemoveEffect()
{
    QListWidgetItem* item = m_effects->currentItem();
    if (!m_layer || !item)
        return;
    // The id is read before the item is deleted. Deleting a QListWidgetItem also takes it out of
    // the list.
    m_layer->removeEffect(item->data(Qt::UserRole).toInt());
    delete item;
}

} // namespace sorvane
