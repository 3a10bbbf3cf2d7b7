/*
 * Edits the transform of the first layer that shows the input, mainly through rows of slider,
 * number field and reset button. Each row has a kind, whose two functions convert between the
 * transform and the number shown. An edit in a row goes straight into the layer; a change by
 * paste, full reset or the mouse on the preview comes back through showTransform(), which sets the
 * widgets silently. m_rows and m_rowKinds run in parallel by index. Without a layer the page shows
 * a notice and builds none of this.
 */
#include "ui/properties/PositionPage.h"

#include "ui/properties/PositionPreviewWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace sorvane {
namespace {

// The steps of a row's slider, whatever the range: from -1000 to 1000 a step is 2, from 0.01 to 4
// it is 0.00399. The field can hold values between steps.
constexpr int kSteps = 1000;
constexpr int kSliderWidth = 120;
// Used for an input that reports no size, each side on its own, so that the crop rows have a range
// and a divisor.
constexpr QSize kDefaultInputSize{1920, 1080};

/// Shared by every dialog while the program runs.
struct TransformClipboard {
    LayerTransform transform;
    // Tells a copied transform from the initial one, so that paste() does nothing before the first
    // copy.
    bool filled = false;
};
TransformClipboard g_clipboard;

} // namespace

/// A row's label, range and decimals, how it shows a transform and what it writes.
struct PositionPage::RowKind {
    const char* label;
    int decimals;
    double min;
    double max;
    // In the field's units, like min and max. For "Crop X2" it is the input's full width, which
    // means no crop.
    double reset;
    std::function<double(const LayerTransform&)> shown;
    std::function<void(LayerTransform&, double)> write;
};

// The slider step nearest to the value: in the zoom range of 0.01 to 4, a value of 1 gives 0.99 /
// 3.99 * 1000, rounded to 248. The lower bound of 1e-9 keeps an empty range from dividing by zero.
int TransformRow::positionFor(double value) const
{
    return int(std::lround((value - min) / std::max(1e-9, max - min) * kSteps));
}

// Both signals are blocked, so showing a value does not write it to the layer.
void TransformRow::show(double value) const
{
    const QSignalBlocker quietField(field);
    const QSignalBlocker quietSlider(slider);
    field->setValue(value);
    slider->setValue(positionFor(value));
}

// Builds a row whose slider and field keep each other in step and report edits to onChange. The
// layout comes back through the first parameter, the widgets as the result. The handlers hold
// copies of the row, that is its pointers and range, so they do not depend on where the caller
// stores it.
TransformRow PositionPage::makeRow(QLayout*& layout, const QString& label, int decimals,
                                   const std::function<void(double)>& onChange, double min, double max, double value,
                                   double resetValue)
{
    TransformRow row{slider(0, kSteps, 0), new QDoubleSpinBox, min, max};
    // Narrower than the other pages' sliders, so that both columns fit the dialog's width.
    row.slider->setMinimumWidth(kSliderWidth);
    // Slider and field get their first values before any connection exists, so building a row
    // writes nothing to the layer.
    row.slider->setValue(row.positionFor(value));
    row.field->setRange(min, max);
    row.field->setDecimals(decimals);
    row.field->setSingleStep(decimals != 0 ? 0.01 : 1);
    row.field->setValue(value);
    row.field->setMinimumWidth(70);
    row.field->setMaximumWidth(90);
    QLabel* name = plainLabel(label);
    name->setMinimumWidth(70);
    QPushButton* reset = button("Réinit");
    reset->setMinimumWidth(60);

    // Step 248 of the zoom range gives 0.248 * 3.99 + 0.01 = 0.99952. The field rounds this to
    // 1.00, while onChange gets the unrounded number. Without the blocker the field's handler
    // would run too and write the rounded one first.
    QObject::connect(row.slider, &QSlider::valueChanged, row.field, [row, onChange](int p) {
        const double v = double(p) / kSteps * (row.max - row.min) + row.min;
        if (std::abs(row.field->value() - v) > 1e-6) {
            const QSignalBlocker quiet(row.field);
            row.field->setValue(v);
        }
        onChange(v);
    });
    // Several numbers can share a step: on an input 1920 wide, crops of 99 and 100 both fall on
    // step 52, and the slider stays put. When it does move, its signal must be blocked, or its
    // handler would replace the typed number with the step's own value.
    QObject::connect(row.field, &QDoubleSpinBox::valueChanged, row.slider, [row, onChange](double v) {
        if (row.positionFor(v) != row.slider->value()) {
            const QSignalBlocker quiet(row.slider);
            row.slider->setValue(row.positionFor(v));
        }
        onChange(v);
    });
    // An equal value signals nothing, yet "Réinit" must still count as a change.
    QObject::connect(reset, &QPushButton::clicked, row.field, [row, resetValue, onChange] {
        if (row.field->value() == resetValue)
            onChange(resetValue);
        row.field->setValue(resetValue);
    });
    // Qualified, because the local variable row hides the layout function.
    layout = sorvane::row({name, grow(row.slider), row.field, reset}, {.spacing = 6});
    return row;
}

PositionPage::PositionPage(const InputContext& context)
{
    QVBoxLayout* content = page::scrolled(this);
    content->addWidget(page::title("Position & rognage"));
    // The page shares ownership of the layer, so its controls still have a valid target after the
    // layer has left the scene.
    m_layer = firstLayerShowing(context.scenes(), context.inputId).layer;
    const SourceInfo info = context.info();
    m_inputSize = QSizeF(info.width >= 1 ? info.width : kDefaultInputSize.width(),
                         info.height >= 1 ? info.height : kDefaultInputSize.height());
    if (!m_layer) {
        content->addWidget(page::notice("Cette source n'est pas placée dans une scène. Sa position ne peut pas être "
                                        "éditée tant qu'elle n'aura pas été ajoutée à Preview ou Program."));
        content->addStretch();
        return;
    }

    const double w = m_inputSize.width();
    const double h = m_inputSize.height();
    using T = LayerTransform;
    // The order matters: 0 to 2 are the zooms, 3 and 4 the moves, 5 to 9 the crops and the
    // opacity. Crops are edited in pixels but stored as fractions, and X2 and Y2 are the position
    // of the edge, not the amount cut: at width 1920, an X2 of 1440 stores (1920 - 1440) / 1920 =
    // 0.25. "Zoom" writes both scales but shows the horizontal one.
    m_rowKinds = {
        {"Zoom", 2, 0.01, 4, 1, [](const T& t) { return t.scaleX; },
         [](T& t, double v) { t.scaleX = t.scaleY = float(v); }},
        {"X Zoom", 2, 0.01, 4, 1, [](const T& t) { return t.scaleX; }, [](T& t, double v) { t.scaleX = float(v); }},
        {"Y Zoom", 2, 0.01, 4, 1, [](const T& t) { return t.scaleY; }, [](T& t, double v) { t.scaleY = float(v); }},
        {"M. X", 0, -1000, 1000, 0, [](const T& t) { return t.x * 1000.0; },
         [](T& t, double v) { t.x = float(v / 1000); }},
        {"Pan Y", 0, -1000, 1000, 0, [](const T& t) { return t.y * 1000.0; },
         [](T& t, double v) { t.y = float(v / 1000); }},
        {"Crop X1", 0, 0, w, 0, [w](const T& t) { return t.cropLeft * w; },
         [w](T& t, double v) { t.cropLeft = float(v / std::max(1.0, w)); }},
        {"Crop Y1", 0, 0, h, 0, [h](const T& t) { return t.cropTop * h; },
         [h](T& t, double v) { t.cropTop = float(v / std::max(1.0, h)); }},
        {"Crop X2", 0, 0, w, w, [w](const T& t) { return w - t.cropRight * w; },
         [w](T& t, double v) { t.cropRight = float((w - v) / std::max(1.0, w)); }},
        {"Crop Y2", 0, 0, h, h, [h](const T& t) { return h - t.cropBottom * h; },
         [h](T& t, double v) { t.cropBottom = float((h - v) / std::max(1.0, h)); }},
        {"Opacité", 0, 0, 100, 100, [](const T& t) { return t.opacity * 100.0; },
         [](T& t, double v) { t.opacity = float(v / 100); }},
    };

    auto* choice = comboBox({"Main"});
    choice->setMinimumWidth(160);
    QPushButton* copyButton = button("Copier", this, &PositionPage::copy);
    QPushButton* pasteButton = button("Coller", this, &PositionPage::paste);
    for (QPushButton* each : {copyButton, pasteButton})
        each->setMinimumWidth(70);
    content->addLayout(row({choice, copyButton, pasteButton, stretch()}, {.spacing = 6}));

    // These calls must stay in this order: each appends to m_rows, and m_rows[i] has to belong to
    // m_rowKinds[i].
    QLayout* zooms = buildRows(0, 3);
    QLayout* moves = buildRows(3, 5);
    QLayout* crops = buildRows(5, 10);
    content->addLayout(
        row({grow(column({zooms, gap(6), moves, gap(6), rotationRow(), quickRotationRow()}, {.spacing = 8}), 3),
             grow(column({crops, stretch()}, {.spacing = 8}), 3)},
            {.spacing = 40}));

    QPushButton* resetButton = button("Tout réinitialiser", this, &PositionPage::resetAll);
    resetButton->setMinimumWidth(180);
    resetButton->setCursor(Qt::PointingHandCursor);
    resetButton->setProperty("role", "danger");
    content->addLayout(row({stretch(), resetButton}));
    content->addWidget(page::richLabel("<b style='color:#e8eaed'>Aperçu en direct</b> <span "
                                       "style='color:#8a8f9a'>(canvas 16:9, transform appliqué en temps réel)</span>",
                                       {}, "caption"));
    QLabel* hint =
        plainLabel("🖱 Glisser-déposer pour déplacer  ·  Molette pour zoomer  ·  Clic droit pour tourner  ·  "
                   "Double-clic pour recentrer");
    hint->setProperty("role", "mouseHint");
    content->addWidget(hint);
    m_preview = new PositionPreviewWidget(context.sources, context.inputId, m_layer);
    // With false, a mouse action refreshes the zooms, the moves and the rotation, and leaves the
    // crop and opacity rows untouched.
    connect(m_preview, &PositionPreviewWidget::transformChangedByMouse, this, [this] { showTransform(false); });
    content->addWidget(m_preview, 0, Qt::AlignHCenter);
    content->addStretch();
}

// RowKind is complete only from its definition above, so the destructor, which destroys the kinds,
// is defined here.
PositionPage::~PositionPage() = default;

QLayout* PositionPage::buildRows(size_t first, size_t last)
{
    QVBoxLayout* rows = column({}, {.spacing = 8});
    for (size_t i = first; i < last; ++i) {
        const RowKind& kind = m_rowKinds[i];
        QLayout* layout = nullptr;
        // Copied into the handler below, so that the handler does not refer back to an element of
        // m_rowKinds.
        const auto write = kind.write;
        m_rows.push_back(makeRow(
            layout, kind.label, kind.decimals, [layer = m_layer, write](double v) { write(layer->transform, v); },
            kind.min, kind.max, kind.shown(m_layer->transform), kind.reset));
        rows->addLayout(layout);
    }
    return rows;
}

QLayout* PositionPage::rotationRow()
{
    QHBoxLayout* layout = row({plainLabel("Rotation")}, {.spacing = 6});
    layout->itemAt(0)->widget()->setMinimumWidth(70);
    const struct {
        const char* text;
        const char* tip;
        bool enabled;
    } kAxes[] = {
        {"X", "Rotation autour de l'axe X (3D non supporté)", false},
        {"Y", "Rotation autour de l'axe Y (3D non supporté)", false},
        {"Z", "Rotation autour de l'axe Z (2D)", true},
    };
    for (const auto& axis : kAxes) {
        QPushButton* each = button(axis.text);
        each->setCheckable(true);
        each->setChecked(axis.enabled);
        each->setEnabled(axis.enabled);
        each->setFixedSize(26, 26);
        each->setToolTip(axis.tip);
        each->setProperty("role", "axis");
        layout->addWidget(each);
    }
    layout->addSpacing(6);

    const float rotation = m_layer->transform.rotation;
    m_rotationSlider = slider(-360, 360, int(rotation));
    m_rotationSlider->setMinimumWidth(kSliderWidth);
    m_rotationField = doubleSpinBox({.min = -360, .max = 360, .value = rotation, .suffix = "°"}, 0);
    m_rotationField->setMinimumWidth(70);
    m_rotationField->setMaximumWidth(90);
    QPushButton* reset = button("Réinit");
    reset->setMinimumWidth(60);
    layout->addWidget(m_rotationSlider, 1);
    layout->addWidget(m_rotationField);
    layout->addWidget(reset);

    // As in makeRow(), slider and field set each other with signals blocked, so one edit writes
    // the layer once.
    connect(m_rotationSlider, &QSlider::valueChanged, this, [this](int b) {
        if (std::abs(m_rotationField->value() - b) > 0.5) {
            const QSignalBlocker quiet(m_rotationField);
            m_rotationField->setValue(b);
        }
        m_layer->transform.rotation = float(b);
    });
    connect(m_rotationField, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (std::lround(v) != m_rotationSlider->value()) {
            const QSignalBlocker quiet(m_rotationSlider);
            m_rotationSlider->setValue(int(std::lround(v)));
        }
        m_layer->transform.rotation = float(v);
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        // Setting a field that is already at 0 signals nothing, so the layer's angle is cleared
        // directly.
        if (m_rotationField->value() == 0.0)
            m_layer->transform.rotation = 0.0f;
        m_rotationField->setValue(0);
    });
    return layout;
}

QLayout* PositionPage::quickRotationRow()
{
    QPushButton* turn = button("90°", this, [this] {
        double turned = m_rotationField->value() + 90;
        // Wraps the angle, since the field would otherwise stop at 360: 300 + 90 = 390 becomes 30,
        // while 270 + 90 = 360 stays. Setting the field then brings the slider and the layer along
        // through its handler.
        if (turned > 360)
            turned -= 360;
        else if (turned < -360)
            turned += 360;
        m_rotationField->setValue(turned);
    });
    turn->setFixedSize(40, 24);
    turn->setToolTip("Rotation rapide +90°");
    turn->setProperty("role", "quickTurn");
    // The left margin of 76 is the rotation label's minimum width of 70 plus the row's spacing of
    // 6, which puts the button under the axis buttons.
    return row({turn, stretch()}, {.margins = Margins(76, 0, 0, 0)});
}

// Takes the whole transform. Crops travel as fractions, so a left crop of 480 on an input 1920
// wide, 0.25, shows as 320 when pasted to one 1280 wide.
void PositionPage::copy() const
{
    g_clipboard = {m_layer->transform, true};
}

void PositionPage::paste()
{
    if (!g_clipboard.filled)
        return;
    // The value inside the layer is replaced, not the layer itself, so the rows' handlers go on
    // editing the same object.
    m_layer->transform = g_clipboard.transform;
    showTransform(true);
}

void PositionPage::resetAll()
{
    m_layer->transform = LayerTransform{};
    showTransform(true);
}

// Shows the layer's transform without writing to it, and needs the widgets that exist only when a
// layer was found. The rows must stay silent: "Zoom" comes first and its handler writes one number
// to both scales, so with scales of 2 and 1 the 1 could be lost before "Y Zoom" is shown. The
// fields also round: a scale of 0.333 shows as 0.33 but stays 0.333 in the layer.
void PositionPage::showTransform(bool withCropsAndOpacity)
{
    const LayerTransform& transform = m_layer->transform;
    // The 5 is the number of zoom and move rows, and must follow the order of m_rowKinds.
    const size_t shownRows = withCropsAndOpacity ? m_rows.size() : 5;
    for (size_t i = 0; i < shownRows; ++i)
        m_rows[i].show(m_rowKinds[i].shown(transform));
    const QSignalBlocker quietField(m_rotationField);
    const QSignalBlocker quietSlider(m_rotationSlider);
    m_rotationField->setValue(transform.rotation);
    m_rotationSlider->setValue(withCropsAndOpacity ? int(std::lround(transform.rotation)) : int(transform.rotation));
}

} // namespace sorvane
