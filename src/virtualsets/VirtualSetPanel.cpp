/*
 * Builds a dialog of two tabs and turns what the operator does in them into calls on the source.
 * On the camera tab a click only selects a preset; GO, Cut, a double click or Ctrl with a digit
 * sends the camera there, and a timer keeps the cells' frames in step with the source. On the
 * configuration tab loadLayer fills the widgets from the stored layer with their signals blocked,
 * and each later edit is written to the layer whose index is the combo box item's data. Presets
 * count from 0 here, but from 1 in selectZoom, the previews and the zoom editor.
 */
#include "virtualsets/VirtualSetPanel.h"

#include "engine/SourceRegistry.h"
#include "virtualsets/DurationSpin.h"
#include "virtualsets/VirtualSetPreviewWidget.h"
#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/VirtualSetZoomEditor.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

using vset::LayerField;

// Indexed by speed mode, in milliseconds. The last entry is only where the custom duration starts,
// and what stands in for it while there is no duration box.
constexpr int kSpeedDurations[] = {200, 500, 1000, 4000};
constexpr int kCustomSpeed = 3;
constexpr std::chrono::milliseconds kStyleInterval{100};
// Layers keep their rotation in radians while the field shows degrees: showTransform multiplies by
// this and applyTransformField divides.
constexpr double kDegreesPerRadian = 180.0 / M_PI;

struct SpeedButton {
    const char* text;
    const char* tooltip;
};

// The order must match kSpeedDurations: a button's position here becomes its id in the group, and
// that id is the speed mode.
constexpr SpeedButton kSpeedButtons[] = {
    {"F", "Rapide — 200 ms"},
    {"M", "Moyen — 500 ms"},
    {"S", "Lent — 1000 ms"},
    {"C", "Personnalisé — utiliser la minuterie à droite pour définir la durée."},
};

// Cuts off rather than rounds, and holds values from outside 0..1 at the ends: 0.456 gives 45 and
// 1.7 gives 100.
int toleranceSteps(float tolerance)
{
    return std::clamp(int(100 * tolerance), 0, 100);
}

QString layerTitle(const VirtualSetLayer& layer, int index)
{
    // Only the shown number counts from 1: an unnamed layer at index 0 is called "Calque 1".
    const QString name = layer.name.isEmpty() ? QString("Calque %1").arg(index + 1) : layer.name;
    return layer.dynamic ? name + " (dynamique)" : name;
}

QString layerSummary(const VirtualSetLayer& layer)
{
    const auto fixed = [](float value, int decimals) { return QString::number(double(value), 'f', decimals); };
    if (layer.dynamic)
        return QString("Calque dynamique — associer une source d'entrée.\nPosition\u00a0: (%1, %2)  Zoom\u00a0: %3×%4")
            .arg(fixed(layer.x, 3), fixed(layer.y, 3), fixed(layer.zoomX, 2), fixed(layer.zoomY, 2));
    // All three values go into a single arg call, which fills the markers in one pass, so a "%2"
    // within an image path is left as it is.
    return QString("Calque statique\u00a0: %1\nPosition\u00a0: (%2, %3)")
        .arg(layer.imagePath.isEmpty() ? "(intégré)" : layer.imagePath, fixed(layer.x, 3), fixed(layer.y, 3));
}

/// One field of the transformation group, and the value it edits.
struct TransformField {
    // Empty for the rotation, whose form row already names it.
    const char* label;
    LayerField field;
    double min;
    double max;
    double step;
    int decimals;
    const char* suffix = "";
};

constexpr double kFieldSteps = 0.01;

// The order is relied on in several places: m_transform runs parallel to it, pair() lays out
// neighbours by index, the two constants below point into it, and the last four entries follow the
// argument order of setLayerCrop.
constexpr TransformField kTransformFields[] = {
    {"X:", LayerField::X, -2, 2, kFieldSteps, 4},       {"Y:", LayerField::Y, -2, 2, kFieldSteps, 4},
    {"X:", LayerField::ZoomX, 0.01, 5, kFieldSteps, 4}, {"Y:", LayerField::ZoomY, 0.01, 5, kFieldSteps, 4},
    {"", LayerField::RotateZ, -360, 360, 1, 2, "°"},    {"X1:", LayerField::CropX1, 0, 1, kFieldSteps, 4},
    {"Y1:", LayerField::CropY1, 0, 1, kFieldSteps, 4},  {"X2:", LayerField::CropX2, 0, 1, kFieldSteps, 4},
    {"Y2:", LayerField::CropY2, 0, 1, kFieldSteps, 4},
};
constexpr size_t kRotationField = 4;
// From this entry on the fields are crop edges, which are written four at a time rather than
// singly.
constexpr size_t kFirstCropField = 5;

} // namespace

ClickableThumb::ClickableThumb(int index, QWidget* parent) : QPushButton(parent), m_index(index)
{
    setFlat(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // a thumbnail.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setObjectName("presetThumb");
}

// A null source is allowed: the tabs are still built, the title goes without a name, and the
// handlers that would call the source do nothing. A null registry leaves the input list with its
// "none" entry alone.
VirtualSetPanel::VirtualSetPanel(VirtualSetSource* source, SourceRegistry* registry, QWidget* parent)
    : QDialog(parent), m_source(source), m_registry(registry)
{
    setWindowTitle(QString("Décor virtuel — %1").arg(source ? source->displayName() : QString()));
    setMinimumSize(360, 400);
    resize(400, 540);
    setStyleSheet(theme::styleSheet("virtual-set-panel"));

    auto* tabs = new QTabWidget;
    tabs->addTab(buildCameraTab(), "Caméra");
    tabs->addTab(buildConfigurationTab(), "Configuration");
    setLayout(column({grow(tabs)}, {.spacing = 4, .margins = 4}));
    // The numbers take their size from the style sheet, which reaches them only now that they are in the dialog.
    for (QLabel* number : m_numbers) {
        number->ensurePolished();
        number->adjustSize();
    }

    m_styleTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_styleTimer, &QTimer::timeout, this, &VirtualSetPanel::styleCell);
    // The state of a move is polled, not signalled: a preset change made outside this dialog, or
    // the end of a move, reaches the cells at the next tick, about 100 ms later at most.
    m_styleTimer.start(kStyleInterval);
    installPresetShortcuts();
}

QWidget* VirtualSetPanel::buildCameraTab()
{
    auto* goButton = button("GO", this, &VirtualSetPanel::animateToSelected);
    goButton->setObjectName("goButton");
    goButton->setToolTip("Animer vers le préréglage sélectionné avec la vitesse F/M/S/C\net la transition Pellora "
                         "globale active (Ctrl+N).");
    auto* cutButton = button("Cut", this, &VirtualSetPanel::cutToSelected);
    cutButton->setObjectName("cutButton");
    cutButton->setToolTip("Accrochage instantané sur le préréglage sélectionné (aucune animation).");
    for (QPushButton* action : {goButton, cutButton})
        action->setFixedHeight(28);
    QLabel* hint = plainLabel("Clic droit sur un préréglage pour modifier zoom / panoramique / rotation");
    hint->setObjectName("presetHint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    QWidget* tab = panel(column(
        {buildSpeedRow(), buildPresetGrid(), row({grow(goButton), grow(cutButton)}, {.spacing = 4}), hint, stretch()},
        {.spacing = 6, .margins = 6}));
    // Must follow buildPresetGrid, which fills the cells that styleCell paints. Starting from the
    // source's own preset means that GO, pressed before any selection, aims at the preset already
    // in use; the clamp keeps the value usable as an index into the cells.
    m_selectedPreset = m_source ? std::clamp(m_source->currentPreset(), 0, kPresetCells - 1) : 0;
    styleCell();
    return tab;
}

QWidget* VirtualSetPanel::buildSpeedRow()
{
    m_speedButtons = new QButtonGroup(this);
    m_speedButtons->setExclusive(true);
    QHBoxLayout* speeds = row({}, {.spacing = 3, .margins = 0});
    for (int mode = 0; mode < int(std::size(kSpeedButtons)); ++mode) {
        QPushButton* speed = button(kSpeedButtons[mode].text);
        speed->setObjectName("speedButton");
        speed->setToolTip(kSpeedButtons[mode].tooltip);
        speed->setCheckable(true);
        speed->setFixedSize(28, 26);
        m_speedButtons->addButton(speed, mode);
        speeds->addWidget(speed);
    }
    // Button 1 is M, in agreement with the initial value of m_speedMode.
    m_speedButtons->button(1)->setChecked(true);
    connect(m_speedButtons, &QButtonGroup::idClicked, this, &VirtualSetPanel::setSpeedMode);

    m_duration = new DurationSpin;
    // In milliseconds, from a tenth of a second to one hour.
    m_duration->setRange(100, 3600000);
    m_duration->setSingleStep(100);
    m_duration->setValue(kSpeedDurations[kCustomSpeed]);
    m_duration->setAlignment(Qt::AlignCenter);
    m_duration->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_duration->setFixedWidth(56);
    m_duration->setToolTip("Durée personnalisée (mm:ss).\nUtilisée par la vitesse C (Custom). Accepte "
                           "«\u00a0mm:ss\u00a0» ou millisecondes.");
    speeds->addSpacing(6);
    speeds->addWidget(m_duration);
    speeds->addStretch();
    return panel(speeds);
}

QWidget* VirtualSetPanel::buildPresetGrid()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kPresetCells; ++i) {
        auto* cell = new QFrame;
        cell->setObjectName("presetCell");
        cell->setProperty("presetIndex", i);
        cell->setFixedSize(82, 48);
        auto* preview = new VirtualSetPreviewWidget(m_source, VirtualSetPreviewWidget::Preset);
        preview->setShowBadge(false);
        preview->setTickInterval(0);
        preview->setPresetIndex(i + 1);
        preview->setFixedSize(78, 44);
        preview->setCursor(Qt::PointingHandCursor);
        // The sizes depend on each other: 78 + 2 × 2 = 82 and 44 + 2 × 2 = 48, so the preview
        // fills the cell exactly within its margins.
        cell->setLayout(column({preview}, {.spacing = 0, .margins = 2}));

        QLabel* number = plainLabel(QString::number(i + 1));
        number->setObjectName("presetNumber");
        // The number is placed by hand rather than by the layout, so that it can lie over the
        // preview's corner.
        number->setParent(cell);
        number->move(2, 2);
        number->raise();
        m_numbers[size_t(i)] = number;

        auto* thumb = new ClickableThumb(i, cell);
        // The button covers the whole cell and is raised last, above preview and number, so it is
        // the one that receives the mouse. The panel filters its events for the double click and
        // the right button, which clicked does not report.
        thumb->setGeometry(cell->rect());
        thumb->raise();
        thumb->installEventFilter(this);
        connect(thumb, &QPushButton::clicked, this, [this, i] { selectPreset(i); });
        connect(thumb, &QPushButton::released, thumb, [thumb, cell] { thumb->setGeometry(cell->rect()); });

        m_cells[size_t(i)] = cell;
        m_previews[size_t(i)] = preview;
        m_thumbs[size_t(i)] = thumb;
        // Four cells to a row: index 5 lands in the second row, second column.
        grid->addWidget(cell, i / 4, i % 4);
    }
    return panel(grid);
}

void VirtualSetPanel::installPresetShortcuts()
{
    for (int i = 0; i < kPresetCells; ++i) {
        // The shortcuts belong to the dialog and not to the camera tab, so Ctrl+1 to Ctrl+8 also
        // work while the configuration tab is in front.
        auto* shortcut = new QShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { selectAndGo(i); });
    }
}

void VirtualSetPanel::selectPreset(int index)
{
    m_selectedPreset = std::clamp(index, 0, kPresetCells - 1);
    // Restyles at once instead of leaving the new selection to wait for the timer.
    styleCell();
}

void VirtualSetPanel::animateToSelected()
{
    // The source counts zoom presets from 1: the third cell, index 2, asks for preset 3.
    if (m_source)
        m_source->selectZoom(m_selectedPreset + 1, currentDurationMs());
}

void VirtualSetPanel::cutToSelected()
{
    if (m_source)
        m_source->selectZoomNow(m_selectedPreset + 1);
}

void VirtualSetPanel::selectAndGo(int index)
{
    selectPreset(index);
    animateToSelected();
}

void VirtualSetPanel::setSpeedMode(int mode)
{
    m_speedMode = std::clamp(mode, 0, kCustomSpeed);
    if (!m_duration)
        return;
    // The box keeps the value it shows and is merely opened for editing, so C chosen after S
    // starts out from 1000 ms.
    if (m_speedMode == kCustomSpeed) {
        m_duration->setEnabled(true);
        return;
    }
    // A fixed speed shows its duration in the locked box. That is display only, hence the blocked
    // signal: currentDurationMs takes fixed speeds from the table.
    const QSignalBlocker quiet(m_duration);
    m_duration->setValue(kSpeedDurations[m_speedMode]);
    m_duration->setEnabled(false);
}

int VirtualSetPanel::currentDurationMs() const
{
    // Only the custom speed reads the box. The other branches keep the index within the table
    // whatever m_speedMode holds.
    if (m_speedMode == kCustomSpeed)
        return m_duration ? m_duration->value() : kSpeedDurations[kCustomSpeed];
    if (m_speedMode < 0)
        return kSpeedDurations[0];
    return kSpeedDurations[std::min(m_speedMode, kCustomSpeed)];
}

void VirtualSetPanel::styleCell()
{
    if (!m_source)
        return;
    const int current = m_source->currentPreset();
    const int target = m_source->targetPreset();
    // Progress alone is not enough: a move whose current and target preset are the same has no
    // cell to leave, and is shown as standing still.
    const bool moving = m_source->moveProgress() < 1 && current != target;
    for (int i = 0; i < kPresetCells; ++i) {
        QString state = "idle";
        // The first match wins, so the selection shows only on a cell with no part in the camera's
        // state. With a move from 0 to 3 and 5 selected, cell 0 is "leaving", 3 is "target", 5 is
        // "selected" and the rest are idle. Once at rest on 3, that cell is "current" even when it
        // is also the selected one.
        if (moving && i == target)
            state = "target";
        else if (moving && i == current)
            state = "leaving";
        else if (!moving && i == current)
            state = "current";
        else if (i == m_selectedPreset)
            state = "selected";
        if (QFrame* cell = m_cells[size_t(i)])
            theme::setStyleState(cell, "cellState", state);
    }
}

bool VirtualSetPanel::eventFilter(QObject* watched, QEvent* event)
{
    const auto thumb = std::find(m_thumbs.begin(), m_thumbs.end(), watched);
    if (thumb == m_thumbs.end())
        return QDialog::eventFilter(watched, event);
    const int index = int(thumb - m_thumbs.begin());
    // Null for events that are not mouse events. It is read only after the type has been tested,
    // so the order of the conditions below matters.
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    // The first click of the pair has already selected the preset through clicked. Returning true
    // keeps the second press from the button, which would otherwise take it as another click.
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        selectAndGo(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        selectPreset(index);
        editPreset(index);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void VirtualSetPanel::editPreset(int index)
{
    if (!m_source)
        return;
    // exec blocks here until the editor closes, while its event loop keeps the style timer
    // running. The previews are then repainted however the editor was left.
    VirtualSetZoomEditor editor(m_source, index + 1, this);
    editor.exec();
    for (VirtualSetPreviewWidget* preview : m_previews)
        preview->update();
}

QWidget* VirtualSetPanel::buildConfigurationTab()
{
    auto* content = new QWidget;
    content->setObjectName("setupContent");
    content->setLayout(column({buildLayerGroup(), buildTransformGroup(), buildChromaGroup(), stretch()},
                              {.spacing = 8, .margins = 6}));
    QScrollArea* scroll = scrollPage(content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Loading touches widgets of all three groups, so it has to wait until they have been built.
    // The layer combo box was filled before its signal was connected, which is why the first layer
    // is loaded by hand.
    if (m_layers->count() > 0)
        loadLayer(0);
    return scroll;
}

QGroupBox* VirtualSetPanel::buildLayerGroup()
{
    m_layers = new QComboBox;
    m_layers->setMinimumWidth(200);
    if (m_source) {
        const std::vector<VirtualSetLayer>& layers = m_source->config().layers;
        // Runs before the connection below: the first item added moves the current index from -1
        // to 0, and loadLayer would then reach for widgets that do not exist yet. Each item
        // carries its layer's index, which currentLayerIndex reads back.
        for (size_t i = 0; i < layers.size(); ++i)
            m_layers->addItem(layerTitle(layers[i], int(i)), int(i));
    }
    connect(m_layers, &QComboBox::currentIndexChanged, this, &VirtualSetPanel::loadLayer);

    m_inputs = new QComboBox;
    m_inputs->setMinimumWidth(200);
    // Carries id 0, so choosing it binds the layer to source 0. It must stay the first item, as
    // loadLayer falls back on item 0.
    m_inputs->addItem("(Aucune)", 0);
    if (m_registry) {
        for (const auto& [id, input] : *m_registry) {
            // The set itself is left out, so that it cannot be chosen as an input of its own
            // layer. The list is read once, when the dialog is built.
            if (input->isListed() && (!m_source || id != m_source->id()))
                m_inputs->addItem(input->displayName(), id);
        }
    }
    connect(m_inputs, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_source && item >= 0)
            m_source->bindLayer(m_layers->currentData().toInt(), SourceId(m_inputs->itemData(item).toUInt()));
    });

    m_visible = new QCheckBox("Visible");
    m_visible->setChecked(true);
    connect(m_visible, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_source)
            m_source->setLayerVisible(m_layers->currentData().toInt(), checked);
    });

    m_summary = plainLabel();
    m_summary->setObjectName("layerSummary");
    m_summary->setWordWrap(true);
    return group("Configuration du calque",
                 form({{"Calque\u00a0:", m_layers}, {"Entrée\u00a0:", m_inputs}, {"", m_visible}, {"", m_summary}},
                      {.spacing = 6}));
}

QGroupBox* VirtualSetPanel::buildTransformGroup()
{
    for (size_t i = 0; i < m_transform.size(); ++i) {
        const TransformField& described = kTransformFields[i];
        QDoubleSpinBox* field = doubleSpinBox({.min = described.min,
                                               .max = described.max,
                                               .value = 0,
                                               .step = described.step,
                                               .suffix = described.suffix},
                                              described.decimals);
        field->setFixedWidth(84);
        // A typed value is reported when editing ends, not at each keystroke, so typing 1.25 does
        // not send 1 and 1.2 on the way. The arrows still report each step.
        field->setKeyboardTracking(false);
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, i] { applyTransformField(int(i)); });
        m_transform[i] = field;
    }
    // Lays the field at the given index beside the one after it: pair(5) is X1 with Y1, pair(7) is
    // X2 with Y2.
    const auto pair = [this](size_t first) {
        return row({plainLabel(kTransformFields[first].label), m_transform[first], gap(8),
                    plainLabel(kTransformFields[first + 1].label), m_transform[first + 1], stretch()});
    };

    QPushButton* reset = button("Réinitialiser le calque", this, &VirtualSetPanel::resetLayer);
    reset->setToolTip("Réinitialise position (0, 0), zoom (1, 1), rotation 0, recadrage (0..1).");
    QPushButton* save = primary(button("Enregistrer dans le décor", this, &VirtualSetPanel::saveToSet));
    save->setToolTip("Écrit les transformations et les préréglages de zoom\ndans le fichier config.xml du décor "
                     "virtuel. Les modifications\ndeviennent alors persistantes entre sessions.");
    return group("Transformation du calque", form({{"Position\u00a0:", pair(0)},
                                                   {"Zoom\u00a0:", pair(2)},
                                                   {"Rotation Z\u00a0:", m_transform[kRotationField]},
                                                   {"Recadrage HG\u00a0:", pair(5)},
                                                   {"Recadrage BD\u00a0:", pair(7)},
                                                   {"", row({reset, stretch(), save})}},
                                                  {.spacing = 4}));
}

QGroupBox* VirtualSetPanel::buildChromaGroup()
{
    m_chromaEnabled = new QCheckBox("Activer l'incrustation chroma");
    connect(m_chromaEnabled, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_source && currentLayerIndex() >= 0)
            m_source->setLayerChromaKeyEnabled(currentLayerIndex(), checked);
    });

    m_keyColour = new ColorButton(Qt::green, "Choisir la couleur de l'incrustation chroma", prompt::Alpha::Opaque);
    m_keyColour->setFixedSize(60, 22);
    m_keyColour->setToolTip("Choisir la couleur clé");
    connect(m_keyColour, &ColorButton::colorPicked, this, [this](const QColor& colour) {
        if (m_source && currentLayerIndex() >= 0)
            m_source->setLayerChromaColor(currentLayerIndex(), colour);
    });

    m_tolerance = slider(0, 100, 30);
    m_tolerance->setFixedWidth(140);
    m_toleranceValue = plainLabel("0.30");
    m_toleranceValue->setFixedWidth(36);
    connect(m_tolerance, &QSlider::valueChanged, this, [this](int steps) {
        // Slider steps are hundredths: 45 becomes 0.45. The label follows only when there is a
        // layer to take the value.
        const float tolerance = float(std::clamp(steps, 0, 100)) / 100.0f;
        if (!m_source || currentLayerIndex() < 0)
            return;
        m_source->setLayerChromaTolerance(currentLayerIndex(), tolerance);
        m_toleranceValue->setText(QString::number(double(tolerance), 'f', 2));
    });

    m_spill = new QCheckBox("Supprimer les débordements verts");
    m_spill->setChecked(true);
    connect(m_spill, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_source && currentLayerIndex() >= 0)
            m_source->setLayerChromaSpill(currentLayerIndex(), checked);
    });

    m_chromaGroup =
        group("Incrustation chroma", form({{"", m_chromaEnabled},
                                           {"Couleur\u00a0:", m_keyColour},
                                           {"Tolérance\u00a0:", row({m_tolerance, m_toleranceValue, stretch()})},
                                           {"", m_spill}},
                                          {.spacing = 6}));
    // Stays hidden until loadLayer meets a dynamic layer, as the key is offered for those alone.
    m_chromaGroup->hide();
    return m_chromaGroup;
}

// The index of the chosen layer in the source's configuration, or -1 when no layer is chosen or
// its item holds no number. Handlers test for -1 before they write.
int VirtualSetPanel::currentLayerIndex() const
{
    if (!m_layers || m_layers->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int index = m_layers->currentData().toInt(&ok);
    return ok ? index : -1;
}

// Takes a position in the combo box, not a layer index; the item's data gives the latter, and it
// is checked against the layers as they are now.
void VirtualSetPanel::loadLayer(int comboIndex)
{
    if (!m_source || comboIndex < 0)
        return;
    const int index = m_layers->itemData(comboIndex).toInt();
    const std::vector<VirtualSetLayer>& layers = m_source->config().layers;
    if (index < 0 || index >= int(layers.size()))
        return;
    const VirtualSetLayer& layer = layers[size_t(index)];

    // The blockers last until the method returns. Without them, filling the widgets would send the
    // shown values back to the source as if the operator had entered them.
    const QSignalBlocker quietInputs(m_inputs);
    const QSignalBlocker quietVisible(m_visible);
    m_inputs->setEnabled(layer.dynamic);
    // findData gives -1 for an input that is not listed, and the box then shows "(Aucune)". As its
    // signal is blocked, the layer's stored binding is not changed by that.
    m_inputs->setCurrentIndex(std::max(0, m_inputs->findData(layer.boundSourceId)));
    m_visible->setChecked(layer.visible);
    m_summary->setText(layerSummary(layer));
    showTransform(index);

    m_chromaGroup->setVisible(layer.dynamic);
    if (!layer.dynamic)
        return;
    const QSignalBlocker quietEnabled(m_chromaEnabled);
    const QSignalBlocker quietSpill(m_spill);
    // This one also protects precision: a stored tolerance of 0.456 puts the slider at 45, and its
    // signal would write 0.45 back.
    const QSignalBlocker quietTolerance(m_tolerance);
    m_chromaEnabled->setChecked(layer.chromaKeyEnabled);
    m_spill->setChecked(layer.chromaKeySpill);
    m_tolerance->setValue(toleranceSteps(layer.chromaKeyTolerance));
    // Set by hand because the slider's blocked signal cannot do it, and from the stored value:
    // 0.456 reads 0.46 here with the slider at 45.
    m_toleranceValue->setText(QString::number(double(layer.chromaKeyTolerance), 'f', 2));
    m_keyColour->setColor(layer.chromaKeyColor);
}

// Needs a source and an index within its layers; callers see to both. A field shows no more than
// its range and decimals allow, so a stored zoom of 8 appears as 5 while the layer keeps 8.
void VirtualSetPanel::showTransform(int index)
{
    const VirtualSetLayer& layer = m_source->config().layers[size_t(index)];
    // Makes applyTransformField return early, in addition to the blocked signals, so showing a
    // layer never writes to it.
    m_loading = true;
    for (size_t i = 0; i < m_transform.size(); ++i) {
        const vset::LayerFieldEntry& described = vset::layerField(kTransformFields[i].field);
        const double value = layer.*described.number;
        const QSignalBlocker quiet(m_transform[i]);
        m_transform[i]->setValue(i == kRotationField ? value * kDegreesPerRadian : value);
    }
    m_loading = false;
}

void VirtualSetPanel::applyTransformField(int field)
{
    const int layer = currentLayerIndex();
    if (m_loading || !m_source || layer < 0)
        return;
    const size_t i = size_t(field);
    const double value = m_transform[i]->value();
    // Only the edited value is written: the others may hold what the fields cannot show, such as a zoom from the
    // file beyond their range.
    if (i < kFirstCropField) {
        m_source->setLayerField(layer, kTransformFields[i].field,
                                i == kRotationField ? value / kDegreesPerRadian : value);
        return;
    }
    // The source takes the four edges together. The three that were not edited come from the
    // stored layer and not from the fields, which round to four decimals. Field 7 is X2, so it
    // replaces crop[2].
    const VirtualSetLayer& stored = m_source->config().layers[size_t(layer)];
    float crop[] = {stored.cropX1, stored.cropY1, stored.cropX2, stored.cropY2};
    crop[i - kFirstCropField] = float(value);
    m_source->setLayerCrop(layer, crop[0], crop[1], crop[2], crop[3]);
    // Shows the edges as the source now holds them.
    showTransform(layer);
}

void VirtualSetPanel::resetLayer()
{
    const int layer = currentLayerIndex();
    if (!m_source || layer < 0)
        return;
    // Only the placement goes back to its defaults; the layer's input, visibility and key are left
    // alone. The fields are then filled again from the source through loadLayer, which wants the
    // combo box position and not the layer index.
    m_source->setLayerPosition(layer, 0, 0);
    m_source->setLayerZoom(layer, 1, 1);
    m_source->setLayerRotation(layer, 0);
    m_source->setLayerCrop(layer, 0, 0, 1, 1);
    loadLayer(m_layers->currentIndex());
}

void VirtualSetPanel::saveToSet()
{
    if (!m_source)
        return;
    if (m_source->saveConfig())
        prompt::information(this, "Décor virtuel", "config.xml enregistré avec succès.");
    else
        prompt::warning(this, "Décor virtuel",
                        "Échec de l'écriture de config.xml — consulter le journal pour plus de détails.");
}

} // namespace sorvane
