/*
 * Connects a set of controls with the look of one TitleElement. The owner fills them with
 * loadElementProperties(), is told of each change by propertyChanged(), and then collects all
 * values with applyProperties(). The signal carries no data, so the controls, and m_fontFamily for
 * the font, must be up to date before it is emitted.
 */
#include "titles/editor/TitlePropertiesPanel.h"

#include "core/Painting.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/SliderRow.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>

#include <algorithm>

namespace sorvane {
namespace {

// Indexed by the entry chosen in m_alignment, so the order here, in that list and in
// alignmentIndex() must agree.
constexpr int kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// Flags may be combined: AlignRight with AlignVCenter gives 2. Without a centre or right flag the
// answer is 0, left.
int alignmentIndex(int flags)
{
    if (flags & Qt::AlignHCenter)
        return 1;
    return flags & Qt::AlignRight ? 2 : 0;
}

void styleColorButton(ColorButton* button, const QColor& color)
{
    button->setColor(color);
    // Writes the alpha on the button when the colour is not opaque: 200 gives "A:200", 255 gives
    // no text.
    button->setText(color.alpha() < 255 ? QString("A:%1").arg(color.alpha()) : QString());
}

ColorButton* colorButton(const QString& promptTitle)
{
    auto* button = new ColorButton({}, promptTitle);
    button->setObjectName("colorBtn");
    button->setMinimumHeight(28);
    return button;
}

QLabel* sectionHeader(const QString& text)
{
    QLabel* label = plainLabel(text);
    label->setObjectName("sectionHeader");
    return label;
}

QLayout* labelled(const QString& text, QWidget* control)
{
    QLabel* label = plainLabel(text);
    // A common minimum width lines up the controls of successive rows.
    label->setMinimumWidth(80);
    return row({label, grow(control)}, {.spacing = 6});
}

} // namespace

TitlePropertiesPanel::TitlePropertiesPanel(QWidget* parent)
    : QGroupBox("Propriétés", parent),
      m_text(new QLineEdit),
      m_font(new QFontComboBox),
      m_fontSize(spinBox({.min = 6, .max = 400, .suffix = " pt"})),
      m_bold(new QCheckBox("Gras")),
      m_italic(new QCheckBox("Italique")),
      m_alignment(comboBox({"⬅  Gauche", "↔  Centre", "➡  Droite"})),
      m_textColor(colorButton("Couleur du texte")),
      m_fillColor(colorButton("Couleur de remplissage")),
      m_borderColor(colorButton("Couleur de la bordure")),
      m_borderWidth(spinBox({.max = 20, .suffix = " px"})),
      m_opacity(new SliderRow({.format = [](int percent) { return QString("%1%").arg(percent); }, .valueWidth = 48}))
{
    m_text->setPlaceholderText("Entrez votre texte...");
    // Lets the panel decide the width, which a long font name would otherwise stretch.
    m_font->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_fontSize->setMinimumWidth(80);
    setLayout(buildLayout());
    connectSignals();
    // Starts with the values of a default element.
    loadElementProperties({});
}

QLayout* TitlePropertiesPanel::buildLayout()
{
    return column(
        {
            sectionHeader("✍  Texte"),
            m_text,
            m_font,
            row({m_fontSize, m_bold, m_italic}, {.spacing = 8}),
            labelled("Alignement", m_alignment),
            labelled("Couleur", m_textColor),
            sectionHeader("🎨  Fond et bordure"),
            labelled("Remplissage", m_fillColor),
            labelled("Bordure", m_borderColor),
            labelled("Épaisseur", m_borderWidth),
            sectionHeader("🌗  Opacité"),
            m_opacity,
            stretch(),
        },
        {.spacing = 8, .margins = Margins(14, 4, 14, 14)});
}

void TitlePropertiesPanel::connectSignals()
{
    // The signals are connected directly to propertyChanged(), and their arguments are dropped.
    const auto changed = &TitlePropertiesPanel::propertyChanged;
    connect(m_text, &QLineEdit::textChanged, this, changed);
    connect(m_fontSize, &QSpinBox::valueChanged, this, changed);
    connect(m_bold, &QCheckBox::toggled, this, changed);
    connect(m_italic, &QCheckBox::toggled, this, changed);
    connect(m_alignment, &QComboBox::currentIndexChanged, this, changed);
    connect(m_borderWidth, &QSpinBox::valueChanged, this, changed);
    connect(m_opacity, &SliderRow::valueChanged, this, changed);
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // Must come before the signal, because applyProperties() takes the family from here and
        // not from the font list.
        m_fontFamily = font.family();
        emit propertyChanged();
    });
    for (ColorButton* button : {m_textColor, m_fillColor, m_borderColor}) {
        connect(button, &ColorButton::colorPicked, this, [this, button](const QColor& color) {
            // The button has to hold the new colour before the signal, as applyProperties() reads
            // it from there.
            styleColorButton(button, color);
            emit propertyChanged();
        });
    }
}

void TitlePropertiesPanel::loadElementProperties(const TitleElement& element)
{
    // Silences the panel only. The controls still emit and the connected lambdas still run, but
    // the propertyChanged() that follows reaches nobody. Otherwise a half-filled panel would be
    // written back into the element.
    const QSignalBlocker loadingProperties(this);
    m_text->setText(element.text);
    m_font->setCurrentFont(QFont(installedFontFamily(element.fontFamily)));
    // Must follow setCurrentFont(), whose signal may just have stored the substitute's name in
    // m_fontFamily.
    m_fontFamily = element.fontFamily;
    m_fontSize->setValue(element.fontSize);
    m_bold->setChecked(element.bold);
    m_italic->setChecked(element.italic);
    m_alignment->setCurrentIndex(alignmentIndex(element.alignment));
    styleColorButton(m_textColor, element.textColor);
    styleColorButton(m_fillColor, element.fillColor);
    styleColorButton(m_borderColor, element.borderColor);
    m_borderWidth->setValue(element.borderWidth);
    // Opacity is a fraction in the element and a whole percentage here: 0.356 shows as 36, and 1.5
    // is clamped to 100. applyProperties() would then write 0.36 and 1.0.
    m_opacity->showValue(qRound(std::clamp(element.opacity, 0.0, 1.0) * 100));
}

void TitlePropertiesPanel::applyProperties(TitleElement& element) const
{
    element.text = m_text->text();
    element.fontFamily = m_fontFamily;
    element.fontSize = m_fontSize->value();
    element.bold = m_bold->isChecked();
    element.italic = m_italic->isChecked();
    // The index lies within 0 to 2, since the list has three entries and alignmentIndex() returns
    // no other value.
    element.alignment = kAlignments[m_alignment->currentIndex()];
    element.textColor = m_textColor->color();
    element.fillColor = m_fillColor->color();
    element.borderColor = m_borderColor->color();
    element.borderWidth = m_borderWidth->value();
    element.opacity = m_opacity->value() / 100.0;
}

} // namespace sorvane
