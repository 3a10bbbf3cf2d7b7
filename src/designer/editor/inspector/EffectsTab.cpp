/*
 * Shows an object's effect list as a set of controls and writes the controls back as effect
 * entries. On the way in, read() flattens the list into a Shown value and refresh() copies that
 * into the widgets. On the way out, a user change calls commitEffects(), which rewrites seven
 * effect kinds through upsertEffect() and then reports the object once, or commitStyle(), which
 * handles the flips and the compositing mode. Both directions share the context's updating flag,
 * which keeps loading from being taken for editing.
 */
#include "designer/editor/inspector/EffectsTab.h"

#include "core/Json.h"
#include "designer/editor/inspector/InspectorContext.h"
#include "designer/model/DesignerObject.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QJsonObject>

#include <cmath>

namespace sorvane::designer {
namespace {

// The eight-digit form puts alpha first, so a0 means an alpha of 160 out of 255 over black.
// commitEffects() writes colours in the same form with HexArgb, so they read back unchanged.
const QColor kShadowColor = QColor::fromString("#a0000000");
const QColor kGlowColor = QColor::fromString("#b400aaff");

double number(const QJsonObject& params, const char* key, double fallback)
{
    return json::valueOr<double>(params.value(key), fallback);
}

// The conversion cuts towards zero, so a stored 7.9 becomes 7. Fractions that are shown in percent
// go through percent() instead, which rounds.
int whole(const QJsonObject& params, const char* key, int fallback)
{
    return int(number(params, key, fallback));
}

/// A fraction shown in percent. Rounded, since 0.29 * 100 is a little below 29.
int percent(const QJsonObject& params, const char* key, double fallback)
{
    return int(std::lround(number(params, key, fallback) * 100));
}

// The fallback serves only when the value is missing or is not a string. A string that cannot be
// parsed gives an invalid QColor, not the fallback.
QColor colorOf(const QJsonObject& params, const char* key, const QColor& fallback)
{
    const QJsonValue value = params.value(key);
    return value.isString() ? QColor::fromString(value.toString()) : fallback;
}

/// The values that the tab shows, as read from an effect list.
struct Shown {
    // These defaults are what the tab shows for an effect kind that is absent from the list: an
    // object with no effects appears at 100% opacity, with its shadow off but ready at offset 4, 4
    // and blur 8.
    int opacity = 100;
    bool shadow = false;
    QColor shadowColor = kShadowColor;
    int shadowX = 4, shadowY = 4, shadowBlur = 8;
    bool glow = false;
    QColor glowColor = kGlowColor;
    int glowRadius = 12;
    int cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0, feather = 0;
    double skewX = 0, skewY = 0;
    bool mask = false;
    QString maskShape = "ellipse";
    int maskRadius = 20, maskSoftness = 0, maskAngle = 0;
    bool maskInvert = false;
    bool reflection = false;
};

Shown read(const std::vector<EffectSpec>& effects)
{
    Shown s;
    for (const EffectSpec& effect : effects) {
        const QJsonObject& p = effect.params;
        switch (effect.kind) {
        case DesignerEffectKind::Opacity:
            // A disabled entry leaves the default of 100%, whatever alpha it holds. This agrees
            // with commitEffects(), which disables the entry at full opacity.
            if (effect.enabled)
                s.opacity = percent(p, "alpha", 1.0);
            break;
        case DesignerEffectKind::Shadow:
            s.shadow = effect.enabled;
            // The parameters are read even when the shadow is off, so its settings stay visible
            // and return when the box is ticked again. Glow and mask work the same way.
            s.shadowColor = colorOf(p, "color", kShadowColor);
            s.shadowX = whole(p, "ox", 4), s.shadowY = whole(p, "oy", 4), s.shadowBlur = whole(p, "blur", 8);
            break;
        case DesignerEffectKind::Crop:
            // The four sides are stored as fractions and shown in percent, so 0.25 becomes 25,
            // while feather is a whole number and is not scaled.
            s.cropLeft = percent(p, "left", 0), s.cropRight = percent(p, "right", 0);
            s.cropTop = percent(p, "top", 0), s.cropBottom = percent(p, "bottom", 0);
            s.feather = whole(p, "feather", 0);
            break;
        case DesignerEffectKind::Skew:
            s.skewX = number(p, "sx", 0), s.skewY = number(p, "sy", 0);
            break;
        case DesignerEffectKind::Mask:
            s.mask = effect.enabled;
            s.maskShape = json::valueOr<QString>(p.value("shape"), "ellipse");
            s.maskRadius = whole(p, "radius", 20), s.maskSoftness = whole(p, "softEdge", 0);
            s.maskAngle = whole(p, "angle", 0);
            s.maskInvert = json::valueOr<bool>(p.value("invert"), false);
            break;
        case DesignerEffectKind::Reflection:
            s.reflection = effect.enabled;
            break;
        case DesignerEffectKind::Glow:
            s.glow = effect.enabled;
            s.glowColor = colorOf(p, "color", kGlowColor);
            s.glowRadius = whole(p, "radius", 12);
            break;
        }
    }
    return s;
}

QSpinBox* pixels(int min, int max)
{
    return spinBox({.min = min, .max = max, .suffix = " px"});
}

} // namespace

EffectsTab::EffectsTab(InspectorContext& context, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_opacity(slider(0, 100, 100)),
      m_opacityLabel(plainLabel("100%")),
      m_shadow(new QCheckBox("Activer l'ombre")),
      m_shadowButton(inspector::colorButton(24)),
      m_shadowX(pixels(-200, 200)),
      m_shadowY(pixels(-200, 200)),
      m_shadowBlur(pixels(0, 100)),
      m_glow(new QCheckBox("Activer la lueur")),
      m_glowButton(inspector::colorButton(24)),
      m_glowRadius(pixels(0, 100)),
      m_cropLeft(slider(0, 100, 0)),
      m_cropRight(slider(0, 100, 0)),
      m_cropTop(slider(0, 100, 0)),
      m_cropBottom(slider(0, 100, 0)),
      m_feather(slider(0, 256, 0)),
      m_mask(new QCheckBox("Activer le masque")),
      m_maskShape(new QComboBox),
      m_maskRadius(pixels(0, 500)),
      m_maskSoftness(slider(0, 100, 0)),
      m_maskAngle(spinBox({.min = -360, .max = 360, .suffix = " °"})),
      m_maskInvert(new QCheckBox("Inverser")),
      m_flipH(new QCheckBox("Miroir horizontal")),
      m_flipV(new QCheckBox("Miroir vertical")),
      m_compositing(new QComboBox),
      m_skewX(doubleSpinBox({.min = -2, .max = 2, .step = 0.05}, 2)),
      m_skewY(doubleSpinBox({.min = -2, .max = 2, .step = 0.05}, 2)),
      m_reflection(new QCheckBox("Activer la réflexion"))
{
    m_opacityLabel->setMinimumWidth(40);
    m_opacityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The starting values and the combo entries are set before any signal is connected, so
    // building the tab cannot trigger a commit.
    m_shadowX->setValue(4);
    m_shadowY->setValue(4);
    m_shadowBlur->setValue(8);
    m_glowRadius->setValue(12);
    m_maskRadius->setValue(20);
    m_feather->setToolTip("Adoucissement des bords de la coupe (0 = bord net, 256 = très flou)");
    m_maskRadius->setToolTip("Rayon (coins arrondis)");
    m_maskAngle->setToolTip("Angle (dégradé linéaire)");
    // Only the first pair is spelled out, as it fixes the element type for the braces that follow.
    // The second word is the item's data and goes into the mask's "shape" parameter as it stands.
    for (const auto& [label, shape] : {std::pair{"Ellipse", "ellipse"},
                                       {"Rectangle", "rect"},
                                       {"Coins arrondis", "rounded"},
                                       {"Dégradé linéaire", "linear"}})
        m_maskShape->addItem(label, QString(shape));
    // The codes are cast to Compositing in commitStyle() and matched against int(compositing) in
    // refresh(), so they must equal the enum's values; the order of the entries is free apart from
    // the first, which reset() selects.
    for (const auto& [label, code] :
         {std::pair{"Normal", 0}, {"Remplacer", 1}, {"Additif", 2}, {"Multiplier", 3}, {"Écran", 4}, {"Différence", 5}})
        m_compositing->addItem(label, code);
    m_shadowColor = kShadowColor;
    m_glowColor = kGlowColor;
    inspector::setColorButton(m_shadowButton, m_shadowColor);
    inspector::setColorButton(m_glowButton, m_glowColor);

    const LayoutOptions rows{.spacing = 4, .margins = Margins(8, 16, 8, 8)};
    const auto box = [&](const QString& title, std::initializer_list<FormRow> content) {
        return inspector::makeGroupBox(title, form(content, rows));
    };
    auto* content =
        panel(column({box("Opacité", {{"", row({grow(m_opacity), m_opacityLabel})}}),
                      box("Ombre (Drop Shadow)", {{"", m_shadow},
                                                  {"Couleur", m_shadowButton},
                                                  {"Offset X", m_shadowX},
                                                  {"Offset Y", m_shadowY},
                                                  {"Flou", m_shadowBlur}}),
                      box("Lueur (Glow)", {{"", m_glow}, {"Couleur", m_glowButton}, {"Rayon", m_glowRadius}}),
                      box("Rétrecissement (Crop)", {{"Gauche", m_cropLeft},
                                                    {"Droite", m_cropRight},
                                                    {"Haut", m_cropTop},
                                                    {"Bas", m_cropBottom},
                                                    {"Feather", m_feather}}),
                      box("Masque (Mask)", {{"", m_mask},
                                            {"Forme", m_maskShape},
                                            {"Rayon", m_maskRadius},
                                            {"Adoucissement", m_maskSoftness},
                                            {"Angle", m_maskAngle},
                                            {"", m_maskInvert}}),
                      box("Retournement & Composition", {{"", m_flipH}, {"", m_flipV}, {"Mode", m_compositing}}),
                      box("Inclinaison (Skew)", {{"Cisaillement X", m_skewX}, {"Cisaillement Y", m_skewY}}),
                      box("Réflexion", {{"", m_reflection}}), stretch()},
                     {.spacing = 8, .margins = 8}));
    setLayout(column({scrollPage(content)}, {.margins = 0}));

    // The setters in refresh() and reset() fire the same signals as the user does. Without this
    // test, the first control loaded could commit a mix of new and old values over the object.
    const auto effects = [this] {
        if (!m_context.updating)
            commitEffects();
    };
    const auto style = [this] {
        if (!m_context.updating)
            commitStyle();
    };
    connect(m_opacity, &QSlider::valueChanged, this, [this, effects](int value) {
        // The label is set ahead of the guarded commit, so it follows the slider even while the
        // panel is loading.
        m_opacityLabel->setText(QString("%1%").arg(value));
        effects();
    });
    // The two flip boxes are left out on purpose of this loop: they belong to the object's style
    // and are connected to the style handler below.
    for (QCheckBox* check : {m_shadow, m_glow, m_mask, m_maskInvert, m_reflection})
        connect(check, &QCheckBox::toggled, this, effects);
    for (QSpinBox* spin : {m_shadowX, m_shadowY, m_shadowBlur, m_glowRadius, m_maskRadius, m_maskAngle})
        connect(spin, &QSpinBox::valueChanged, this, effects);
    for (QSlider* s : {m_cropLeft, m_cropRight, m_cropTop, m_cropBottom, m_feather, m_maskSoftness})
        connect(s, &QSlider::valueChanged, this, effects);
    connect(m_maskShape, &QComboBox::currentIndexChanged, this, effects);
    for (QDoubleSpinBox* spin : {m_skewX, m_skewY})
        connect(spin, &QDoubleSpinBox::valueChanged, this, effects);
    connect(m_shadowButton, &QPushButton::clicked, this, [this, effects] {
        // The colour lives in the member, not in a widget that commitEffects() could read, so the
        // picker must be done with it before the commit runs.
        inspector::pickColor(m_context.panel, m_shadowButton, m_shadowColor);
        effects();
    });
    connect(m_glowButton, &QPushButton::clicked, this, [this, effects] {
        inspector::pickColor(m_context.panel, m_glowButton, m_glowColor);
        effects();
    });
    connect(m_flipH, &QCheckBox::toggled, this, style);
    connect(m_flipV, &QCheckBox::toggled, this, style);
    connect(m_compositing, &QComboBox::currentIndexChanged, this, style);
}

// Loads the controls one by one, which emits their change signals on the way, so the context's
// updating flag must be set during the call.
void EffectsTab::refresh(const DesignerObject& object)
{
    const Shown s = read(object.effects);
    m_opacity->setValue(s.opacity);
    // The text is taken from the slider and not from s.opacity, because the slider limits the
    // value: a stored alpha of 1.5 reads as 150 but shows as 100%.
    m_opacityLabel->setText(QString("%1%").arg(m_opacity->value()));
    m_shadow->setChecked(s.shadow);
    m_shadowColor = s.shadowColor;
    inspector::setColorButton(m_shadowButton, m_shadowColor);
    m_shadowX->setValue(s.shadowX);
    m_shadowY->setValue(s.shadowY);
    m_shadowBlur->setValue(s.shadowBlur);
    m_glow->setChecked(s.glow);
    m_glowColor = s.glowColor;
    inspector::setColorButton(m_glowButton, m_glowColor);
    m_glowRadius->setValue(s.glowRadius);
    m_cropLeft->setValue(s.cropLeft);
    m_cropRight->setValue(s.cropRight);
    m_cropTop->setValue(s.cropTop);
    m_cropBottom->setValue(s.cropBottom);
    m_feather->setValue(s.feather);
    m_mask->setChecked(s.mask);
    inspector::selectData(m_maskShape, s.maskShape);
    m_maskRadius->setValue(s.maskRadius);
    // The slider ends at 100, so a stored softness of 150 shows as 100, and the next commit writes
    // that 100 into the object.
    m_maskSoftness->setValue(std::min(s.maskSoftness, 100));
    m_maskAngle->setValue(s.maskAngle);
    m_maskInvert->setChecked(s.maskInvert);
    m_flipH->setChecked(object.style.flipH);
    m_flipV->setChecked(object.style.flipV);
    inspector::selectData(m_compositing, int(object.style.compositing));
    m_skewX->setValue(s.skewX);
    m_skewY->setValue(s.skewY);
    m_reflection->setChecked(s.reflection);
}

// Touches only the widgets and the two colour members, so it works without a selected object. Its
// setters emit signals just as those in refresh() do.
void EffectsTab::reset()
{
    m_opacity->setValue(100);
    m_opacityLabel->setText("100%");
    for (QCheckBox* check : {m_shadow, m_glow, m_mask, m_maskInvert, m_flipH, m_flipV, m_reflection})
        check->setChecked(false);
    for (QSpinBox* spin : {m_shadowX, m_shadowY, m_shadowBlur, m_glowRadius, m_maskAngle})
        spin->setValue(0);
    for (QSlider* s : {m_cropLeft, m_cropRight, m_cropTop, m_cropBottom, m_feather, m_maskSoftness})
        s->setValue(0);
    m_skewX->setValue(0);
    m_skewY->setValue(0);
    m_maskShape->setCurrentIndex(0);
    m_compositing->setCurrentIndex(0);
    // The members must be restored along with the buttons, since a later commit takes the colours
    // from the members.
    m_shadowColor = kShadowColor;
    m_glowColor = kGlowColor;
    inspector::setColorButton(m_shadowButton, m_shadowColor);
    inspector::setColorButton(m_glowButton, m_glowColor);
}

// Writes all the effects whichever control changed. This keeps the handlers simple, but the
// controls must therefore hold the object's current values before a commit.
void EffectsTab::commitEffects()
{
    if (!m_context.canEdit())
        return;
    // The dereference relies on canEdit() being false when nothing is selected.
    DesignerObject& object = *m_context.selectedObject();
    const double alpha = m_opacity->value() / 100.0;
    // Full opacity has no effect to apply, so its entry is kept but disabled. A slider at 29 gives
    // 0.29 enabled, which percent() turns back into 29.
    upsertEffect(DesignerEffectKind::Opacity, {{"alpha", alpha}}, alpha < 1.0);
    upsertEffect(DesignerEffectKind::Shadow,
                 {{"ox", m_shadowX->value()},
                  {"oy", m_shadowY->value()},
                  {"blur", m_shadowBlur->value()},
                  {"color", m_shadowColor.name(QColor::HexArgb)}},
                 m_shadow->isChecked());
    upsertEffect(DesignerEffectKind::Glow,
                 {{"radius", m_glowRadius->value()}, {"color", m_glowColor.name(QColor::HexArgb)}},
                 m_glow->isChecked());
    // Crop has no checkbox, so it counts as enabled once a side or the feather is above zero. Skew
    // below is decided likewise, but with a test for non-zero, as shear can be negative.
    const bool cropped = m_cropLeft->value() > 0 || m_cropRight->value() > 0 || m_cropTop->value() > 0 ||
                         m_cropBottom->value() > 0 || m_feather->value() > 0;
    upsertEffect(DesignerEffectKind::Crop,
                 {{"left", m_cropLeft->value() / 100.0},
                  {"right", m_cropRight->value() / 100.0},
                  {"top", m_cropTop->value() / 100.0},
                  {"bottom", m_cropBottom->value() / 100.0},
                  {"feather", m_feather->value()}},
                 cropped);
    upsertEffect(DesignerEffectKind::Mask,
                 {{"shape", m_maskShape->currentData().toString()},
                  {"radius", m_maskRadius->value()},
                  {"softEdge", m_maskSoftness->value()},
                  {"angle", m_maskAngle->value()},
                  {"invert", m_maskInvert->isChecked()}},
                 m_mask->isChecked());
    upsertEffect(DesignerEffectKind::Skew, {{"sx", m_skewX->value()}, {"sy", m_skewY->value()}},
                 m_skewX->value() != 0 || m_skewY->value() != 0);
    // No control sets these two numbers, so each commit writes the same pair and only the enabled
    // flag varies.
    upsertEffect(DesignerEffectKind::Reflection, {{"heightRatio", 0.5}, {"fadeStart", 0.3}}, m_reflection->isChecked());
    // Reported once, after the last entry, so that listeners do not see a half-written effect
    // list.
    m_context.objectChanged(object);
}

// Changes the list without reporting it, so a caller must follow up with objectChanged(). An
// effect that is switched off is kept as a disabled entry, which is how its parameters survive.
void EffectsTab::upsertEffect(DesignerEffectKind kind, const QJsonObject& params, bool enabled)
{
    DesignerObject* object = m_context.selectedObject();
    if (!object)
        return;
    const auto found = std::find_if(object->effects.begin(), object->effects.end(),
                                    [kind](const EffectSpec& effect) { return effect.kind == kind; });
    if (found == object->effects.end()) {
        // On an object with no effects, the order of the calls in commitEffects() becomes the
        // order of the list.
        object->effects.push_back({.kind = kind, .enabled = enabled, .params = params});
        return;
    }
    // The entry keeps its place in the list, but its parameters are replaced as a whole: a key
    // that the new set lacks is dropped.
    found->params = params;
    found->enabled = enabled;
}

void EffectsTab::commitStyle()
{
    if (!m_context.canEdit())
        return;
    DesignerObject& object = *m_context.selectedObject();
    object.style.flipH = m_flipH->isChecked();
    object.style.flipV = m_flipV->isChecked();
    // The cast takes the item's data and not its index, which is why each entry carries its code.
    object.style.compositing = Compositing(m_compositing->currentData().toInt());
    m_context.objectChanged(object);
}

} // namespace sorvane::designer
