/*
 * Fills three groups of controls for one layer at a time and carries edits both ways between them
 * and the source. An edit goes out through a signal handler, which takes the layer's index from
 * the combo box and calls a setter on the source. In the other direction, loadLayer and
 * showTransform copy the source's configuration into the widgets with signals blocked, so that
 * showing a layer doesn't write it back. Nothing here listens for changes made elsewhere, so the
 * controls are as fresh as the last load. With a null source the layer list is empty and the
 * handlers do nothing.
 */
#include "virtualsets/panels/VirtualSetLayerTab.h"

#include "engine/SourceRegistry.h"
#include "virtualsets/VirtualSetSource.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

using vset::LayerField;

// Rotation is stored in radians and edited in degrees: 90 in the field is written as 90 / 57.2958,
// about 1.5708.
constexpr double kDegreesPerRadian = 180.0 / M_PI;

int toleranceSteps(float tolerance)
{
    return std::clamp(int(100 * tolerance), 0, 100);
}

// An unnamed layer is numbered from one, so index 0 gives "Calque 1", or "Calque 1 (dynamique)"
// when it takes an input.
QString layerTitle(const VirtualSetLayer& layer, int index)
{
    const QString name = layer.name.isEmpty() ? QString("Calque %1").arg(index + 1) : layer.name;
    return layer.dynamic ? name + " (dynamique)" : name;
}

QString layerSummary(const VirtualSetLayer& layer)
{
    const auto fixed = [](float value, int decimals) { return QString::number(double(value), 'f', decimals); };
    if (layer.dynamic)
        return QString("Calque dynamique — associer une source d'entrée.\nPosition\u00a0: (%1, %2)  Zoom\u00a0: %3×%4")
            .arg(fixed(layer.x, 3), fixed(layer.y, 3), fixed(layer.zoomX, 2), fixed(layer.zoomY, 2));
    // The three values go through a single arg call, which replaces all the markers in one pass.
    // With chained calls, a path holding "%2" would be taken for a marker.
    return QString("Calque statique\u00a0: %1\nPosition\u00a0: (%2, %3)")
        .arg(layer.imagePath.isEmpty() ? "(intégré)" : layer.imagePath, fixed(layer.x, 3), fixed(layer.y, 3));
}

/// One field of the transformation group, and the value it edits.
struct TransformField {
    const char* label;
    LayerField field;
    // Range and step are in the unit shown, so in degrees for the rotation.
    double min;
    double max;
    double step;
    int decimals;
    const char* suffix = "";
};

// One step of the position, zoom and crop fields.
constexpr double kFieldSteps = 0.01;

// The row order is relied on elsewhere: m_transform uses the same nine indices, kRotationField and
// kFirstCropField point into it, buildTransformGroup pairs neighbouring rows, and the last four
// follow the argument order of setLayerCrop. A row added or moved has to be carried through all of
// them.
constexpr TransformField kTransformFields[] = {
    {"X:", LayerField::X, -2, 2, kFieldSteps, 4},       {"Y:", LayerField::Y, -2, 2, kFieldSteps, 4},
    {"X:", LayerField::ZoomX, 0.01, 5, kFieldSteps, 4}, {"Y:", LayerField::ZoomY, 0.01, 5, kFieldSteps, 4},
    {"", LayerField::RotateZ, -360, 360, 1, 2, "°"},    {"X1:", LayerField::CropX1, 0, 1, kFieldSteps, 4},
    {"Y1:", LayerField::CropY1, 0, 1, kFieldSteps, 4},  {"X2:", LayerField::CropX2, 0, 1, kFieldSteps, 4},
    {"Y2:", LayerField::CropY2, 0, 1, kFieldSteps, 4},
};
constexpr size_t kRotationField = 4;
// The rows from here to the end are the crop, which is written as a whole; the rows before it are
// written one by one.
constexpr size_t kFirstCropField = 5;

} // namespace

VirtualSetLayerTab::VirtualSetLayerTab(VirtualSetSource* source, SourceRegistry* registry)
    : m_source(source), m_registry(registry)
{
    setObjectName("setupContent");
    setAttribute(Qt::WA_StyledBackground);
    setLayout(column({buildLayerGroup(), buildTransformGroup(), buildChromaGroup(), stretch()},
                     {.spacing = 8, .margins = 6}));
    // The combo box already stood on its first item when its signal was connected, so the first
    // layer has to be loaded by hand, once all three groups exist.
    if (m_layers->count() > 0)
        loadLayer(0);
}

// Each layer item carries the layer's index as its data, and each input item carries a source id,
// with 0 for no input. The handlers read that data rather than the item's position.
QGroupBox* VirtualSetLayerTab::buildLayerGroup()
{
    m_layers = new QComboBox;
    m_layers->setMinimumWidth(200);
    if (m_source) {
        const std::vector<VirtualSetLayer>& layers = m_source->config().layers;
        for (size_t i = 0; i < layers.size(); ++i)
            m_layers->addItem(layerTitle(layers[i], int(i)), int(i));
    }
    // Connected after the list is filled: the first item added changes the current index, and
    // loadLayer would then run while the other widgets are still null.
    connect(m_layers, &QComboBox::currentIndexChanged, this, &VirtualSetLayerTab::loadLayer);

    m_inputs = new QComboBox;
    m_inputs->setMinimumWidth(200);
    m_inputs->addItem("(Aucune)", 0);
    if (m_registry) {
        for (const auto& [id, input] : *m_registry) {
            // The set itself is left out, so it can't be picked as the input of one of its own
            // layers.
            if (input->isListed() && (!m_source || id != m_source->id()))
                m_inputs->addItem(input->displayName(), id);
        }
    }
    // Also connected after filling, so that adding the first item doesn't bind the current layer
    // to no input.
    connect(m_inputs, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (m_source && item >= 0)
            m_source->bindLayer(m_layers->currentData().toInt(), SourceId(m_inputs->itemData(item).toUInt()));
    });

    m_visible = new QCheckBox("Visible");
    // Set before the connection below, so this starting state isn't written to the source.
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

QGroupBox* VirtualSetLayerTab::buildTransformGroup()
{
    // Each field keeps its row number in its handler, which lets one method serve all nine.
    for (size_t i = 0; i < m_transform.size(); ++i) {
        const TransformField& described = kTransformFields[i];
        QDoubleSpinBox* field = doubleSpinBox({.min = described.min,
                                               .max = described.max,
                                               .value = 0,
                                               .step = described.step,
                                               .suffix = described.suffix},
                                              described.decimals);
        field->setFixedWidth(84);
        // Without this, typing 1.25 would write 1 and 1.2 to the source on the way; now the value
        // is sent once the entry is finished.
        field->setKeyboardTracking(false);
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, i] { applyTransformField(int(i)); });
        m_transform[i] = field;
    }
    // Lays out the row at this index and the next one side by side: pair(5) shows X1 and Y1,
    // pair(7) shows X2 and Y2.
    const auto pair = [this](size_t first) {
        return row({plainLabel(kTransformFields[first].label), m_transform[first], gap(8),
                    plainLabel(kTransformFields[first + 1].label), m_transform[first + 1], stretch()});
    };

    QPushButton* reset = button("Réinitialiser le calque", this, &VirtualSetLayerTab::resetLayer);
    reset->setToolTip("Réinitialise position (0, 0), zoom (1, 1), rotation 0, recadrage (0..1).");
    QPushButton* save = primary(button("Enregistrer dans le décor", this, &VirtualSetLayerTab::saveToSet));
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

QGroupBox* VirtualSetLayerTab::buildChromaGroup()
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
    // Step 45 is written as 0.45. The label changes only when there is a layer to take the value.
    connect(m_tolerance, &QSlider::valueChanged, this, [this](int steps) {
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
    // Stays hidden until loadLayer meets a dynamic layer.
    m_chromaGroup->hide();
    return m_chromaGroup;
}

// Returns the index stored with the current item, or -1 when there is no list, no selection or no
// usable number, so callers test for a negative value before indexing the layers.
int VirtualSetLayerTab::currentLayerIndex() const
{
    if (!m_layers || m_layers->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int index = m_layers->currentData().toInt(&ok);
    return ok ? index : -1;
}

// Shows the layer behind a combo box item. The argument is a position in the list, and the layer's
// index comes from the item's data and is checked against the current configuration before use.
void VirtualSetLayerTab::loadLayer(int comboIndex)
{
    if (!m_source || comboIndex < 0)
        return;
    const int index = m_layers->itemData(comboIndex).toInt();
    const std::vector<VirtualSetLayer>& layers = m_source->config().layers;
    if (index < 0 || index >= int(layers.size()))
        return;
    const VirtualSetLayer& layer = layers[size_t(index)];

    // Without the blockers, filling these widgets would run their handlers and write to the
    // source.
    const QSignalBlocker quietInputs(m_inputs);
    const QSignalBlocker quietVisible(m_visible);
    m_inputs->setEnabled(layer.dynamic);
    // A bound source that isn't in the list gives -1 from findData, shown as the first item,
    // "(Aucune)". The binding itself is untouched, as the signal is blocked.
    m_inputs->setCurrentIndex(std::max(0, m_inputs->findData(layer.boundSourceId)));
    m_visible->setChecked(layer.visible);
    m_summary->setText(layerSummary(layer));
    showTransform(index);

    m_chromaGroup->setVisible(layer.dynamic);
    // A static layer leaves the key controls with the previous layer's values, which the hidden
    // group keeps out of sight.
    if (!layer.dynamic)
        return;
    const QSignalBlocker quietEnabled(m_chromaEnabled);
    const QSignalBlocker quietSpill(m_spill);
    // The slider holds whole steps, so letting its signal through would turn a stored 0.305 into
    // 0.30 merely by showing the layer.
    const QSignalBlocker quietTolerance(m_tolerance);
    m_chromaEnabled->setChecked(layer.chromaKeyEnabled);
    m_spill->setChecked(layer.chromaKeySpill);
    m_tolerance->setValue(toleranceSteps(layer.chromaKeyTolerance));
    // Set here because the slider's handler, which otherwise updates the label, is blocked.
    m_toleranceValue->setText(QString::number(double(layer.chromaKeyTolerance), 'f', 2));
    m_keyColour->setColor(layer.chromaKeyColor);
}

// Copies the stored values into the nine fields. Each field rounds and clamps what it is given, so
// a stored zoom of 8 shows as 5; with signals blocked, the stored 8 remains.
void VirtualSetLayerTab::showTransform(int index)
{
    const VirtualSetLayer& layer = m_source->config().layers[size_t(index)];
    // Makes applyTransformField return at once if it is reached while the fields are being filled.
    m_loading = true;
    for (size_t i = 0; i < m_transform.size(); ++i) {
        const vset::LayerFieldEntry& described = vset::layerField(kTransformFields[i].field);
        const double value = layer.*described.number;
        const QSignalBlocker quiet(m_transform[i]);
        m_transform[i]->setValue(i == kRotationField ? value * kDegreesPerRadian : value);
    }
    m_loading = false;
}

// Writes one edited field to the current layer; the argument is its row in kTransformFields.
void VirtualSetLayerTab::applyTransformField(int field)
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
    const VirtualSetLayer& stored = m_source->config().layers[size_t(layer)];
    // The setter takes all four edges, so the other three come from the stored values and not from
    // the rounded fields. Row 7 is X2 and replaces crop[2]: changing it to 0.75 on an uncropped
    // layer sends 0, 0, 0.75, 1.
    float crop[] = {stored.cropX1, stored.cropY1, stored.cropX2, stored.cropY2};
    crop[i - kFirstCropField] = float(value);
    m_source->setLayerCrop(layer, crop[0], crop[1], crop[2], crop[3]);
    // Reads the crop back, so the fields show what the source holds after the call.
    showTransform(layer);
}

void VirtualSetLayerTab::resetLayer()
{
    const int layer = currentLayerIndex();
    if (!m_source || layer < 0)
        return;
    m_source->setLayerPosition(layer, 0, 0);
    m_source->setLayerZoom(layer, 1, 1);
    m_source->setLayerRotation(layer, 0);
    m_source->setLayerCrop(layer, 0, 0, 1, 1);
    // The setters don't touch the widgets, so the layer is loaded again to show the reset values
    // and refresh the summary.
    loadLayer(m_layers->currentIndex());
}

// Edits are already in the source by now; this only asks it to write its configuration and reports
// the result.
void VirtualSetLayerTab::saveToSet()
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
