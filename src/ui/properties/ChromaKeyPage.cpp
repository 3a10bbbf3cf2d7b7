/*
 * Edits one input's chroma key through sliders, check boxes, combo boxes and a colour dialog. A
 * handler asks edited() for the key, which puts it on the layers the first time, and then writes
 * to it; presets and picked colours change several fields at once and so call refresh()
 * afterwards. In the other direction refresh() copies the key into the controls with their signals
 * blocked, so showing a value never counts as an edit. The row builders fill the lists that
 * refresh() walks, so the rows have to exist before its first call.
 */
#include "ui/properties/ChromaKeyPage.h"

#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "engine/effects/ChromaKeyManager.h"
#include "ui/properties/ChromaKeyPreviewWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"
#include "widgets/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QSignalBlocker>
#include <QSlider>

#include <ranges>

namespace sorvane {
namespace {

using S = ChromaKeySettings;
using Place = ChromaSlider::Place;

struct ColorChannel {
    const char* label;
    const char* color;
    float S::*field;
};

// The index of an entry is also the index into m_color and m_colorValue, so the three stay in
// step.
constexpr ColorChannel kColorChannels[] = {
    {"Rouge", "#cc4444", &S::keyColorR},
    {"Vert", "#33aa33", &S::keyColorG},
    {"Bleu", "#3366cc", &S::keyColorB},
};

constexpr QSize kToolButtonSize{28, 24};
constexpr QSize kPresetButtonSize{34, 24};
constexpr int kSliderWidth = 220;

// Truncates toward zero: 0.456 at scale 100 gives 45, and -0.456 gives -45. The key keeps its
// exact value until the slider is moved.
int position(float value, float scale)
{
    return int(value * scale);
}

QColor keyColor(const S& settings)
{
    return QColor::fromRgbF(settings.keyColorR, settings.keyColorG, settings.keyColorB);
}

// Prints the slider position and not the stored value, so a unit in the table has to suit the
// position.
QString percentOf(const ChromaSlider& kind, int position)
{
    return QString("%1%2").arg(position).arg(kind.unit);
}

QLabel* valueLabel(const QString& text, int width)
{
    QLabel* label = plainLabel(text);
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

const std::vector<ChromaSlider>& ChromaKeyPage::sliders()
{
    // The order matters: leftColumn() takes entries 0 and 1 by index and keyBiteRow() takes entry
    // 2, while the advanced rows follow in table order. Limits are slider positions, so -50 to 50
    // at scale 100 covers -0.5 to 0.5, and 0 to 40 at scale 10 covers 0 to 4. The table is static
    // because the slider controls keep pointers to its entries.
    static const std::vector<ChromaSlider> table = {
        {"Chroma Key", &S::tolerance, 0, 100, 100, "%", Place::Main},
        {"", &S::spillSuppress, 0, 100, 100, "%", Place::Main},
        {"Morsure de clé", &S::keyBite, -50, 50, 100, "%", Place::Main,
         "Biais d'alpha (key bite) : resserre (+) ou élargit (-) le détourage autour du sujet."},
        {"Adoucissement (smoothness)", &S::smoothness, 0, 100, 100, "%"},
        {"Adoucissement des bords", &S::edgeFeather, 0, 40, 10, " px"},
        {"Erosion / Dilatation", &S::maskShrink, -40, 40, 10, ""},
        {"Light Wrap", &S::lightWrap, 0, 100, 100, "%"},
        {"Luma seuil bas", &S::lumaLow, 0, 100, 100, "%"},
        {"Luma seuil haut", &S::lumaHigh, 0, 100, 100, "%"},
        {"Teinte (hue shift)", &S::hueShift, -180, 180, 1, "°"},
        {"Saturation (après key)", &S::saturation, 0, 200, 100, "%"},
        {"Luminosité (après key)", &S::lightness, -100, 100, 100, "%"},
    };
    return table;
}

ChromaKeyPage::ChromaKeyPage(const InputContext& context) : m_context(context)
{
    QVBoxLayout* content = page::scrolled(this);
    content->addWidget(page::title("Clé couleur (Chroma Key)"));
    const auto source = context.source();
    content->addWidget(page::richLabel("Source : <b style='color:#e8eaed'>%1</b> &nbsp; <span "
                                       "style='color:#8a8f9a'>(ID %2)</span>",
                                       {source ? source->displayName() : "(unknown)", QString::number(context.inputId)},
                                       "caption"));
    if (!context.chromaKeys) {
        content->addWidget(plainLabel("Chroma Key indisponible (gestionnaire non initialisé)."));
        content->addStretch();
        return;
    }

    // Creates the key if needed, so that the find() behind refresh() has something to show. It is
    // not attached to a layer here.
    m_context.chromaKeys->effectFor(m_context.inputId);
    // Made before any handler can run, because the first edit writes the status through
    // putOnAir().
    m_status = plainLabel();
    content->addLayout(topRow());
    content->addLayout(row({grow(leftColumn(), 3), grow(rightColumn(), 2)}, {.spacing = 40}));
    content->addLayout(keyBiteRow());
    content->addLayout(keyInputRow());
    content->addWidget(advancedGroup());
    // Needs every row in place, as it also sets the swatch and both combo boxes.
    refresh();
    // Connected only after the first refresh(). The control is captured by value, which copies
    // three pointers, so the handler does not depend on the vector's storage. Moving a slider of
    // scale 100 to 45 shows 45 with its unit and stores 0.45.
    for (const SliderControl& control : m_sliders) {
        connect(control.slider, &QSlider::valueChanged, this, [this, control](int p) {
            control.value->setText(percentOf(*control.kind, p));
            if (ChromaKeyEffect* key = edited())
                key->*control.kind->field = float(p) / control.kind->scale;
        });
    }

    // Nothing is on air through this page yet, so the text depends on what the layers already
    // carry.
    showStatus(countLayers(m_context.scenes(), m_context.inputId));
    content->addWidget(m_status);
    content->addWidget(page::richLabel("<b style='color:#e8eaed'>Aperçu en direct</b> <span "
                                       "style='color:#8a8f9a'>(rendu CPU, fond à damier = transparence)</span>",
                                       {}, "caption"));
    m_preview = new ChromaKeyPreviewWidget(context.sources, context.inputId, context.chromaKeys);
    content->addWidget(m_preview, 0, Qt::AlignHCenter);
    content->addStretch();
}

// Looked up for each use instead of being stored, so a key that has been removed shows up as null
// and not as an old pointer.
ChromaKeyEffect* ChromaKeyPage::effect() const
{
    return m_context.chromaKeys ? m_context.chromaKeys->find(m_context.inputId) : nullptr;
}

// Walks every layer of every scene and skips null entries. With three layers showing the input,
// one of them keyed, the result is showing 3 and keyed 1.
ChromaKeyPage::LayerCount ChromaKeyPage::countLayers(const SceneList& scenes, SourceId id)
{
    const int effectId = ChromaKeyManager::effectIdFor(id);
    LayerCount count;
    for (const auto& scene : scenes) {
        if (!scene)
            continue;
        for (const auto& layer : scene->layers()) {
            if (layer && layer->sourceId == id) {
                ++count.showing;
                // Adds one at most, even if a layer lists the effect twice, so keyed can't exceed
                // showing and the two can be compared for equality.
                count.keyed += std::ranges::count(layer->effects, effectId) > 0 ? 1 : 0;
            }
        }
    }
    return count;
}

// Handlers call this before they write, so it must be used only for a real edit: asking for the
// key here is what attaches it. Code that merely reads uses effect().
ChromaKeyEffect* ChromaKeyPage::edited()
{
    ChromaKeyEffect* key = effect();
    if (key && !m_onAir)
        putOnAir();
    return key;
}

void ChromaKeyPage::putOnAir()
{
    // Set before the provider is checked, so the page makes one attempt, and later edits go
    // straight to the key.
    m_onAir = true;
    if (!m_context.scenesProvider)
        return;
    const SceneList scenes = m_context.scenes();
    m_context.chromaKeys->attachToLayer(m_context.inputId, scenes);
    // Counted after attaching, from the same list of scenes, so the status and the log describe
    // the layers just handled.
    const LayerCount layers = countLayers(scenes, m_context.inputId);
    Logger::get()->info("[ChromaKeyDialog] source={} attachedLayers={}", m_context.inputId, layers.showing);
    showStatus(layers);
}

void ChromaKeyPage::showStatus(const LayerCount& layers)
{
    // The test for zero comes first because 0 keyed of 0 showing would otherwise pass as fully
    // keyed. Before the first edit, 2 keyed of 3 showing still gives the "s'appliquera" text; once
    // m_onAir is set, the keyed count no longer matters.
    const bool keyed = layers.showing > 0 && (m_onAir || layers.keyed == layers.showing);
    if (layers.showing == 0)
        m_status->setText("⚠ Cette source n'est présente dans aucune scène. Le chroma key fonctionne mais n'aura aucun "
                          "effet visible tant qu'elle n'aura pas été placée sur Preview ou Program.");
    else if (keyed)
        m_status->setText(QString("✓ Chroma key actif sur %1 couche(s).").arg(layers.showing));
    else
        m_status->setText(
            QString("Le chroma key s'appliquera à %1 couche(s) dès le premier réglage.").arg(layers.showing));
    m_status->setWordWrap(layers.showing == 0);
    theme::setStyleState(m_status, "role", keyed ? "good" : "notice");
}

QLayout* ChromaKeyPage::topRow()
{
    m_swatch = new QFrame;
    m_swatch->setFixedSize(20, 20);
    m_swatch->setFrameShape(QFrame::Box);
    QPushButton* pipette = button("🖍", this, &ChromaKeyPage::chooseColor);
    pipette->setToolTip("Pipette : choisir une couleur\u00a0depuis l'image");
    QPushButton* picker = button("🎨", this, &ChromaKeyPage::chooseColor);
    picker->setToolTip("Sélecteur de couleurs");
    for (QPushButton* each : {pipette, picker}) {
        each->setFixedSize(kToolButtonSize);
        each->setProperty("role", "small");
    }
    return row({checkBox("Activer la clé couleur", &S::enabled), m_swatch, pipette, picker, stretch()}, {.spacing = 8});
}

QLayout* ChromaKeyPage::leftColumn()
{
    // The item's index is stored unchanged in aaQuality, from 0 for "None" to 3 for "High", so
    // reordering the items would change the meaning of stored settings.
    m_quality = comboBox({"None", "Low", "Medium", "High"});
    connect(m_quality, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ChromaKeyEffect* key = edited())
            key->aaQuality = index;
    });

    QHBoxLayout* presets = row({plainLabel("Auto Chroma Presets clés")}, {.spacing = 6});
    const std::pair<const char*, void (S::*)()> kPresets[] = {
        {"1", &S::presetGreen}, {"2", &S::presetBlue}, {"3", &S::presetGreenSoft}};
    for (const auto& [text, preset] : kPresets) {
        // The init capture copies the member pointer into the handler, which runs long after the
        // local array is gone.
        QPushButton* each = button(text, this, [this, preset = preset] { apply(preset); });
        each->setFixedSize(kPresetButtonSize);
        each->setProperty("role", "small");
        presets->addWidget(each);
    }
    presets->addSpacing(20);
    QPushButton* reset = button("Réinitialiser", this, [this] { apply(&S::resetDefaults); });
    reset->setMinimumWidth(110);
    presets->addWidget(reset);
    presets->addStretch();

    // Entry 1 has an empty label and is given width 0, so sliderRow() leaves the label out; the
    // gap sets it in under the filter's check box.
    const auto& table = sliders();
    return column({sliderRow(table[0], 120), checkBox("Chroma Key Filter", &S::chromaKeyFilter),
                   row({gap(20), grow(sliderRow(table[1], 0))}, {.spacing = 8}),
                   row({checkBox("Anti Aliasing", &S::antiAliasing), m_quality, stretch()}, {.spacing = 8}), gap(6),
                   presets},
                  {.spacing = 8});
}

QLayout* ChromaKeyPage::rightColumn()
{
    return column({colorRow(0), colorRow(1), colorRow(2), stretch()}, {.spacing = 12});
}

QLayout* ChromaKeyPage::keyBiteRow()
{
    return row({grow(sliderRow(sliders()[2], 120)), stretch()}, {.spacing = 8});
}

QLayout* ChromaKeyPage::keyInputRow()
{
    // Offered but not applied: choosing an entry changes nothing.
    auto* inputs = new QComboBox;
    inputs->setMinimumWidth(kSliderWidth);
    inputs->addItem("None", 0u);
    // Without a registry the list holds just "None". The input itself is left out of its own key
    // inputs.
    if (m_context.sources) {
        for (const auto& [id, source] : *m_context.sources) {
            if (source && id != m_context.inputId)
                inputs->addItem(QString::fromStdString(source->info().name), id);
        }
    }
    QLabel* label = plainLabel("Key / Entrée");
    label->setMinimumWidth(120);
    return row({label, inputs, stretch()}, {.spacing = 8});
}

QWidget* ChromaKeyPage::advancedGroup()
{
    // The index is cast to KeyMode here and back to int in refresh(), so the items must follow the
    // order of the enumerators.
    m_mode = comboBox({"Couleur (Chroma)", "Luminance (Luma)"});
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ChromaKeyEffect* key = edited())
            key->mode = KeyMode(index);
    });
    QVBoxLayout* rows = column(
        {row({plainLabel("Mode :"), m_mode, gap(16), checkBox("Inverser", &S::inverse), stretch()}, {.spacing = 8})},
        {.spacing = 6});
    // Takes only the advanced entries. A new entry marked Main appears nowhere until one of the
    // other builders places it.
    for (const ChromaSlider& kind : sliders()) {
        if (kind.place == Place::Advanced)
            rows->addLayout(sliderRow(kind, 180));
    }
    QGroupBox* box = group("Avancé (extensions Sorvane)", rows);
    box->setProperty("role", "plain");
    return box;
}

QLayout* ChromaKeyPage::sliderRow(const ChromaSlider& kind, int labelWidth)
{
    QSlider* bar = slider(kind.min, kind.max, kind.min);
    bar->setMinimumWidth(kSliderWidth);
    QLabel* value = valueLabel({}, 40);
    // Keeps the address of the table entry, so kind must outlive the page: pass an element of
    // sliders(), never a temporary. The slider is not connected here and the value label is still
    // empty; the constructor and refresh() see to both.
    m_sliders.push_back({&kind, bar, value});
    QHBoxLayout* layout = row({}, {.spacing = 8});
    if (labelWidth > 0) {
        QLabel* label = plainLabel(kind.label);
        label->setMinimumWidth(labelWidth);
        if (kind.tip)
            label->setToolTip(kind.tip);
        layout->addWidget(label);
    }
    layout->addWidget(bar, 1);
    layout->addWidget(value);
    return layout;
}

// Takes a channel from 0 to 2. Unlike the rows of sliderRow(), this slider is connected at once,
// before the first refresh(), which is harmless only because refresh() blocks its signals.
QLayout* ChromaKeyPage::colorRow(int channel)
{
    const ColorChannel& kind = kColorChannels[channel];
    QLabel* name = plainLabel(kind.label);
    name->setStyleSheet(QString("color: %1; font-weight: bold; background: transparent;").arg(kind.color));
    name->setMinimumWidth(40);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_color[channel] = slider(0, 255, 0);
    m_color[channel]->setMinimumWidth(160);
    m_colorValue[channel] = valueLabel({}, 32);
    connect(m_color[channel], &QSlider::valueChanged, this, [this, channel](int p) {
        m_colorValue[channel]->setText(QString::number(p));
        writeKeyColor();
    });
    return row({name, grow(m_color[channel]), m_colorValue[channel]}, {.spacing = 8});
}

// Registers the box with its field, which is how refresh() finds it; a box made elsewhere would
// not follow presets or a reset.
QCheckBox* ChromaKeyPage::checkBox(const char* text, bool S::*field)
{
    auto* box = new QCheckBox(text);
    m_checks.push_back({field, box});
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (ChromaKeyEffect* key = edited())
            key->*field = on;
    });
    return box;
}

void ChromaKeyPage::writeKeyColor()
{
    ChromaKeyEffect* key = edited();
    if (!key)
        return;
    // Writes all three channels from the sliders, not just the moved one, so the others snap to
    // whole steps of 1/255. A green of 0.5 sits at position 127, and moving red stores it as
    // 127/255, about 0.498.
    for (int channel = 0; channel < 3; ++channel)
        key->*kColorChannels[channel].field = float(m_color[channel]->value()) / 255.0f;
    showSwatch(*key);
}

void ChromaKeyPage::chooseColor()
{
    // Reads through effect() and not edited(), so opening the dialog and cancelling it leaves the
    // layers alone.
    ChromaKeyEffect* key = effect();
    if (!key)
        return;
    const auto chosen = prompt::color(window(), "Sélectionner la couleur clé", keyColor(*key), prompt::Alpha::Opaque);
    // The key is fetched again once a colour is chosen, because it may have gone while the dialog
    // was open.
    if (!chosen || !(key = edited()))
        return;
    key->keyColorR = float(chosen->redF());
    key->keyColorG = float(chosen->greenF());
    key->keyColorB = float(chosen->blueF());
    refresh();
}

// Runs a member function of the settings on the key itself. Such a function changes fields without
// touching the controls, hence the refresh().
void ChromaKeyPage::apply(void (S::*preset)())
{
    if (ChromaKeyEffect* key = edited()) {
        (static_cast<S&>(*key).*preset)();
        refresh();
    }
}

void ChromaKeyPage::refresh()
{
    const ChromaKeyEffect* key = effect();
    if (!key)
        return;
    const S settings = *key;
    for (const auto& [kind, bar, value] : m_sliders) {
        // Without the blockers, setValue() would run the edit handler, which would put the key on
        // air and overwrite its value with the truncated position.
        const QSignalBlocker quiet(bar);
        bar->setValue(position(settings.*kind->field, kind->scale));
        // The label's handler is silent too, so the text is set by hand. It reads the position
        // back because the slider clamps it: a value of 1.2 at scale 100 asks for 120 and shows
        // 100.
        value->setText(percentOf(*kind, bar->value()));
    }
    for (int channel = 0; channel < 3; ++channel) {
        const QSignalBlocker quiet(m_color[channel]);
        m_color[channel]->setValue(position(settings.*kColorChannels[channel].field, 255));
        m_colorValue[channel]->setText(QString::number(m_color[channel]->value()));
    }
    for (const auto& [field, box] : m_checks) {
        const QSignalBlocker quiet(box);
        box->setChecked(settings.*field);
    }
    for (const auto& [combo, index] :
         {std::pair{m_mode, int(settings.mode)}, std::pair{m_quality, settings.aaQuality}}) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
    showSwatch(settings);
}

void ChromaKeyPage::showSwatch(const S& settings)
{
    m_swatch->setStyleSheet(QString("background: %1; border: 1px solid #888;").arg(keyColor(settings).name()));
}

} // namespace sorvane
