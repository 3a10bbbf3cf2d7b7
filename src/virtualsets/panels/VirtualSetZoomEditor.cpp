/*
 * Edits the zoom presets directly in the source, so that a change shows without a commit step. The
 * constructor first copies the presets into m_saved, then builds the controls, then fills them
 * from the chosen preset. In each row the slider and the field mirror each other while m_updating
 * is set, and then run the row's slot, which writes to the source. The same flag lets loadPreset()
 * and cycleAxis() show stored values without writing them back. onRejected() hands the saved copy
 * back to the source.
 */
#include "virtualsets/panels/VirtualSetZoomEditor.h"

#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/panels/VirtualSetPreviewWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QGridLayout>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

using vset::CameraField;

// The source stores angles in radians and the Rotation row shows degrees: 90 in the field is
// stored as about 1.5708.
constexpr double kRadiansPerDegree = M_PI / 180.0;
// QSlider counts in integers, so a position is the value in thousandths: the zoom range 0.1 to 5
// becomes 100 to 5000.
constexpr double kSliderUnits = 1000;
constexpr int kPreviewInterval = 150;

// What sets one row apart from the others. The slider and the field both call the slot, with the
// value in the unit shown.
struct FieldRow {
    const char* label;
    double min;
    double max;
    double step;
    int decimals;
    const char* suffix;
    double defaultValue;
    void (VirtualSetZoomEditor::*slot)(double);
};

// Indexed by Row, so the order must follow that enum.
constexpr FieldRow kRows[VirtualSetZoomEditor::kRowCount] = {
    {"Zoom", 0.1, 5, 0.01, 3, " x", 1, &VirtualSetZoomEditor::onZoomChanged},
    {"Zoom X", 0.1, 5, 0.01, 3, " x", 1, &VirtualSetZoomEditor::onZoomXChanged},
    {"Zoom Y", 0.1, 5, 0.01, 3, " x", 1, &VirtualSetZoomEditor::onZoomYChanged},
    {"Pano X", -2, 2, 0.01, 3, "", 0, &VirtualSetZoomEditor::onPanXChanged},
    {"Pano Y", -2, 2, 0.01, 3, "", 0, &VirtualSetZoomEditor::onPanYChanged},
    {"Rotation", -360, 360, 1, 1, "°", 0, &VirtualSetZoomEditor::onRotationChanged},
};

// Indexed by Axis, so the order must stay X, Y, Z.
constexpr CameraField kRotationFields[] = {CameraField::RotateX, CameraField::RotateY, CameraField::RotateZ};

// Rounds rather than truncates: 1.005 * 1000 comes out just under 1005 in floating point, and a
// plain cast would give 1004.
int sliderPosition(double value)
{
    return int(std::lround(kSliderUnits * value));
}

} // namespace

// The copy in m_saved must come before buildUi(), which takes the names in the list from it, and
// loadPreset() must come last, as it sets controls that buildUi() creates.
VirtualSetZoomEditor::VirtualSetZoomEditor(VirtualSetSource* source, int presetNumber, QWidget* parent)
    : QDialog(parent), m_source(source), m_presetIndex(std::clamp(presetNumber, 1, VirtualSetConfig::kPresetCount))
{
    setWindowTitle("Éditeur de zoom — décor virtuel");
    setMinimumSize(520, 520);
    resize(560, 560);
    if (m_source) {
        for (int number = 1; number <= VirtualSetConfig::kPresetCount; ++number)
            m_saved[size_t(number - 1)] = m_source->zoomPreset(number);
    }
    buildUi();
    loadPreset(m_presetIndex);
}

void VirtualSetZoomEditor::buildUi()
{
    setStyleSheet(theme::styleSheet("virtual-set-zoom-editor"));

    m_presets = new QComboBox;
    m_presets->setMinimumWidth(200);
    for (int number = 1; number <= VirtualSetConfig::kPresetCount; ++number) {
        const QString name = m_saved[size_t(number - 1)].name;
        // Passing both values to one arg() call replaces them in a single pass, so a name that
        // itself contains "%1" stays intact. The item's data is the preset number, counted from 1.
        m_presets->addItem(m_source && !name.isEmpty() ? QString("%1. %2").arg(QString::number(number), name)
                                                       : QString("Préréglage %1").arg(number),
                           number);
    }
    // Selected before the signal is connected: onPresetChanged() would otherwise run loadPreset()
    // while the fields and the preview are still null.
    m_presets->setCurrentIndex(m_presetIndex - 1);
    connect(m_presets, &QComboBox::currentIndexChanged, this, &VirtualSetZoomEditor::onPresetChanged);
    QLabel* presetLabel = plainLabel("Préréglage\u00a0:");
    presetLabel->setProperty("role", "section");

    m_preview = new VirtualSetPreviewWidget(m_source, VirtualSetPreviewWidget::Preset);
    m_preview->setPresetIndex(m_presetIndex);
    m_preview->setTickInterval(kPreviewInterval);
    m_preview->setMinimumSize(440, 248);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    for (int row = 0; row < kRowCount; ++row)
        addFieldRow(grid, Row(row));
    m_axisButton = button({}, this, &VirtualSetZoomEditor::cycleAxis);
    m_axisButton->setObjectName("axisButton");
    m_axisButton->setFixedSize(30, 24);
    m_axisButton->setToolTip("Axe de rotation — cliquer pour parcourir X → Y → Z.\nChaque axe conserve sa propre "
                             "valeur\u00a0; le basculement préserve les trois.");
    // Column 4 is free, since addFieldRow() fills columns 0 to 3.
    grid->addWidget(m_axisButton, Rotation, 4);
    updateAxisButton();

    QPushButton* resetAll = button("Tout réinitialiser", this, &VirtualSetZoomEditor::onResetClicked);
    resetAll->setToolTip("Restaurer ce préréglage à panoramique (0, 0), zoom 1.00, rotation 0° sur tous les axes.");
    QPushButton* cancel = button("Annuler", this, &VirtualSetZoomEditor::onRejected);
    QPushButton* accept = primary(button("Valider", this, &VirtualSetZoomEditor::onAccepted));
    // button() turns autoDefault off, so the button that Return presses has to be named here.
    accept->setDefault(true);
    for (QPushButton* closing : {cancel, accept})
        closing->setMinimumWidth(90);

    setLayout(
        column({row({presetLabel, grow(m_presets)}), grow(m_preview), grid, row({resetAll, stretch(), cancel, accept})},
               {.spacing = 8, .margins = 8}));
}

// Builds one row and ties its slider, field and reset button together. The starting values are set
// before the signals are connected, so building a row writes nothing to the source.
void VirtualSetZoomEditor::addFieldRow(QGridLayout* grid, Row row)
{
    const FieldRow& rowInfo = kRows[row];
    QLabel* label = plainLabel(rowInfo.label);
    label->setObjectName("fieldLabel");
    label->setFixedWidth(84);

    QSlider* slider = sorvane::slider(sliderPosition(rowInfo.min), sliderPosition(rowInfo.max), 0);
    slider->setSingleStep(sliderPosition(rowInfo.step));
    QDoubleSpinBox* field = doubleSpinBox({.min = rowInfo.min,
                                           .max = rowInfo.max,
                                           .value = rowInfo.defaultValue,
                                           .step = rowInfo.step,
                                           .suffix = rowInfo.suffix},
                                          rowInfo.decimals);
    field->setFixedWidth(86);
    // valueChanged then waits until the entry is finished; otherwise typing 90 would first write 9
    // to the source.
    field->setKeyboardTracking(false);
    // The slider was made with the value 0, which the zoom rows clamp to their minimum of 100;
    // this moves it to the default, 1000 for a zoom of 1.
    slider->setValue(sliderPosition(rowInfo.defaultValue));

    QPushButton* reset = button("↺");
    reset->setObjectName("resetButton");
    reset->setFixedSize(22, 22);
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setToolTip(QString("Réinitialiser %1 à %2").arg(rowInfo.label, QString::number(rowInfo.defaultValue)));
    // Going through the field is enough: its valueChanged moves the slider and runs the row's
    // slot.
    connect(reset, &QPushButton::clicked, field, [field, value = rowInfo.defaultValue] { field->setValue(value); });

    // The flag stops the field's own handler from answering the setValue() below. The slot gets
    // the slider's exact value, not the one the field rounds: position 45678 in the Rotation row
    // passes 45.678 while the field shows 45.7.
    connect(slider, &QSlider::valueChanged, this, [this, field, slot = rowInfo.slot](int position) {
        if (m_updating)
            return;
        const double value = position / kSliderUnits;
        m_updating = true;
        field->setValue(value);
        // Cleared before the slot runs, because the slots write nothing while the flag is set.
        m_updating = false;
        (this->*slot)(value);
    });
    // The same in the other direction: 1.25 typed in the field puts the slider at 1250.
    connect(field, &QDoubleSpinBox::valueChanged, this, [this, slider, slot = rowInfo.slot](double value) {
        if (m_updating)
            return;
        m_updating = true;
        slider->setValue(sliderPosition(value));
        m_updating = false;
        (this->*slot)(value);
    });

    m_sliders[size_t(row)] = slider;
    m_fields[size_t(row)] = field;
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(field, row, 2);
    grid->addWidget(reset, row, 3);
}

void VirtualSetZoomEditor::showValue(Row row, double value)
{
    // Puts back the earlier state rather than false, so that a call made during another update
    // does not end that update's protection. The controls clamp to their range: a stored zoom of 8
    // shows as 5.
    const bool updating = std::exchange(m_updating, true);
    m_fields[size_t(row)]->setValue(value);
    m_sliders[size_t(row)]->setValue(sliderPosition(value));
    m_updating = updating;
}

// The stored angle of the current axis, in radians; callers convert it to degrees.
float VirtualSetZoomEditor::storedRotation(const VirtualSetCamera& camera) const
{
    const float rotations[] = {camera.rotateX, camera.rotateY, camera.rotateZ};
    return rotations[std::clamp(int(m_axis), 0, 2)];
}

// Takes a number counted from 1 and clamps it. Only reads from the source, since showValue() keeps
// the slots from running. The selection in the list is left alone.
void VirtualSetZoomEditor::loadPreset(int number)
{
    m_presetIndex = std::clamp(number, 1, VirtualSetConfig::kPresetCount);
    if (!m_source)
        return;
    const VirtualSetCamera camera = m_source->zoomPreset(m_presetIndex).camera;
    // The common zoom is the mean of the two axes: 1 and 2 show as 1.5.
    showValue(Zoom, (double(camera.zoomX) + camera.zoomY) / 2);
    showValue(ZoomX, camera.zoomX);
    showValue(ZoomY, camera.zoomY);
    showValue(PanX, camera.x);
    showValue(PanY, camera.y);
    showValue(Rotation, storedRotation(camera) / kRadiansPerDegree);
    m_preview->setPresetIndex(m_presetIndex);
}

void VirtualSetZoomEditor::onPresetChanged(int comboIndex)
{
    // The index is -1 when the list has no selection.
    if (comboIndex >= 0)
        loadPreset(m_presets->itemData(comboIndex).toInt());
}

// Each row writes only its own values, so that what a field cannot show (a zoom of 8 from the file, a pan beyond
// the slider) stays as it was.

void VirtualSetZoomEditor::writeZoom(Row edited, double value)
{
    if (!m_source)
        return;
    // Zoom passes both tests and writes both axes; ZoomX passes only this one, and ZoomY only the
    // next.
    if (edited != ZoomY)
        m_source->setZoomPresetField(m_presetIndex, CameraField::ZoomX, value);
    if (edited != ZoomX)
        m_source->setZoomPresetField(m_presetIndex, CameraField::ZoomY, value);
    m_preview->update();
}

// Gives both axes the same value, so a preset with zooms of 1 and 2 loses that ratio once this row
// is changed.
void VirtualSetZoomEditor::onZoomChanged(double value)
{
    if (m_updating)
        return;
    showValue(ZoomX, value);
    showValue(ZoomY, value);
    writeZoom(Zoom, value);
}

void VirtualSetZoomEditor::onZoomXChanged(double value)
{
    if (m_updating)
        return;
    // Only the mean shown follows; the other axis is not written. With Y at 2, setting X to 1
    // shows 1.5.
    showValue(Zoom, (m_fields[ZoomY]->value() + value) / 2);
    writeZoom(ZoomX, value);
}

void VirtualSetZoomEditor::onZoomYChanged(double value)
{
    if (m_updating)
        return;
    showValue(Zoom, (m_fields[ZoomX]->value() + value) / 2);
    writeZoom(ZoomY, value);
}

void VirtualSetZoomEditor::onPanXChanged(double value)
{
    if (m_source && !m_updating)
        m_source->setZoomPresetField(m_presetIndex, CameraField::X, value);
    m_preview->update();
}

void VirtualSetZoomEditor::onPanYChanged(double value)
{
    if (m_source && !m_updating)
        m_source->setZoomPresetField(m_presetIndex, CameraField::Y, value);
    m_preview->update();
}

// Writes only the axis that the button shows; the other two angles keep their stored values.
void VirtualSetZoomEditor::onRotationChanged(double value)
{
    if (m_source && !m_updating)
        m_source->setZoomPresetField(m_presetIndex, kRotationFields[m_axis], value * kRadiansPerDegree);
    m_preview->update();
}

// Goes X, Y, Z and back to X; from the initial Z, the first click gives X. The axis must change
// before storedRotation() reads it. The row then shows that axis's angle, and nothing is written.
void VirtualSetZoomEditor::cycleAxis()
{
    m_axis = Axis((m_axis + 1) % 3);
    updateAxisButton();
    if (m_source)
        showValue(Rotation, storedRotation(m_source->zoomPreset(m_presetIndex).camera) / kRadiansPerDegree);
}

void VirtualSetZoomEditor::updateAxisButton()
{
    // Picks one letter out of the literal by its index, so the letters must follow the order of
    // Axis.
    m_axisButton->setText(QString("XYZ"[std::clamp(int(m_axis), 0, 2)]));
}

void VirtualSetZoomEditor::onResetClicked()
{
    if (!m_source)
        return;
    // Starts from the stored preset and replaces only its camera, so that the name survives the
    // reset.
    VirtualSetZoomPreset preset = m_source->zoomPreset(m_presetIndex);
    preset.camera = VirtualSetCamera{};
    m_source->setZoomPreset(m_presetIndex, preset);
    loadPreset(m_presetIndex);
}

// Nothing is left to save here: the slots have already written each change.
void VirtualSetZoomEditor::onAccepted()
{
    accept();
}

void VirtualSetZoomEditor::onRejected()
{
    // Restores the presets edited earlier in this session too, not just the one shown, and does so
    // before the dialog closes, so that whoever waits for it finds the old values.
    if (m_source)
        m_source->restoreZoomPresets(m_saved);
    reject();
}

} // namespace sorvane
