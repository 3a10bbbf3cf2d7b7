/*
 * Builds the form for web-page inputs and carries settings between it and a BrowserSource. The
 * editing constructor delegates to the adding one, so the form is complete before loadFrom fills
 * it. OK and Cancel only close the dialog: the caller reads the getters or calls applyTo after
 * acceptance, and until then no source changes.
 */
#include "network/panels/BrowserConfigDialog.h"

#include "network/BrowserSource.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QFormLayout>

namespace sorvane {
namespace {

constexpr const char* kBlankAddress = "https://";
constexpr QSize kDefaultSize{1920, 1080};
constexpr int kDefaultFps = 30;

// The lower bound of 64 holds for both width and height; only the upper bound differs.
QSpinBox* sizeSpin(int max, int value)
{
    return spinBox({.min = 64, .max = max, .value = value, .step = 10, .suffix = " px"});
}

QPushButton* wideButton(const QString& text)
{
    QPushButton* result = button(text);
    result->setMinimumWidth(96);
    return result;
}

} // namespace

// The widgets are created without a parent; setLayout in buildUi makes them children of the
// dialog, which then deletes them.
BrowserConfigDialog::BrowserConfigDialog(QWidget* parent)
    : QDialog(parent),
      m_urlEdit(new QLineEdit(kBlankAddress)),
      m_widthSpin(sizeSpin(7680, kDefaultSize.width())),
      m_heightSpin(sizeSpin(4320, kDefaultSize.height())),
      m_engineCombo(new QComboBox),
      m_fpsSpin(spinBox({.min = 1, .max = 60, .value = kDefaultFps, .suffix = " fps"})),
      m_disableGpuCheck(new QCheckBox("Désactiver l'accélération GPU (rendu logiciel)")),
      m_cssEdit(new QPlainTextEdit),
      m_countSpin(spinBox({.min = 1, .max = 16, .value = 1})),
      m_clearButton(wideButton("Effacer")),
      m_okButton(wideButton("OK")),
      m_cancelButton(wideButton("Résilier"))
{
    setWindowTitle("Navigateur Web");
    buildUi();
    m_urlEdit->setFocus();
    m_urlEdit->setCursorPosition(int(m_urlEdit->text().size()));
}

BrowserConfigDialog::BrowserConfigDialog(BrowserSource* source, QWidget* parent) : BrowserConfigDialog(parent)
{
    setWindowTitle("Navigateur Web — Propriétés");
    loadFrom(source);
    // Hides the label along with the field. The hidden count keeps its value of 1.
    if (auto* layout = findChild<QFormLayout*>())
        layout->setRowVisible(m_countSpin, false);
}

void BrowserConfigDialog::buildUi()
{
    m_urlEdit->setMinimumWidth(420);
    m_urlEdit->setPlaceholderText("https://example.com/scoreboard.html");
    // The item's data, not its place in the list, is the engine version: the first entry carries 1
    // and the second 0. engineVersion() reads the data, while loadFrom and onClear select by
    // index.
    m_engineCombo->addItem("V115 (recommandée)", 1);
    m_engineCombo->addItem("V103", 0);
    m_cssEdit->setMinimumHeight(110);
    m_cssEdit->setStyleSheet("font-family: 'Consolas', monospace;");
    m_cssEdit->setPlaceholderText("/* CSS personnalisé appliqué à toutes les pages */\n"
                                  "body { background: transparent !important; }\n"
                                  ".ad-banner { display: none !important; }");
    m_okButton->setDefault(true);

    QFormLayout* fields = form(
        {
            {"URL :", m_urlEdit},
            {"Résolution :",
             row({plainLabel("Largeur :"), m_widthSpin, gap(18), plainLabel("Hauteur :"), m_heightSpin, stretch()})},
            {"Version du moteur :", m_engineCombo},
            {"Fréquence :", m_fpsSpin},
            {"", m_disableGpuCheck},
            {"CSS personnalisé :", m_cssEdit},
            {"Nombre :", m_countSpin},
        },
        {.spacing = 8});
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLayout(column({fields, row({m_clearButton, stretch(), m_okButton, m_cancelButton})}));

    connect(m_clearButton, &QPushButton::clicked, this, &BrowserConfigDialog::onClear);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(620, 520);
}

// Spin boxes clamp what they are given: a source 32 px wide shows as 64, and accepting the form
// then writes 64 back.
void BrowserConfigDialog::loadFrom(const BrowserSource* source)
{
    if (!source)
        return;
    m_urlEdit->setText(source->url());
    m_widthSpin->setValue(source->frameWidth());
    m_heightSpin->setValue(source->frameHeight());
    // Every version other than 1 selects the second entry, which applyTo writes back as 0.
    m_engineCombo->setCurrentIndex(source->engineVersion() == 1 ? 0 : 1);
    m_fpsSpin->setValue(source->fps());
    m_disableGpuCheck->setChecked(source->disableGpu());
    m_cssEdit->setPlainText(source->customCss());
}

// Call it after the dialog was accepted. A null source is ignored.
void BrowserConfigDialog::applyTo(BrowserSource* source) const
{
    if (!source)
        return;
    const QString address = url();
    // Compared with the trimmed text of the field, so spaces typed around the same address do not
    // count as a change.
    const bool sameAddress = address == source->url();
    source->resize(frameWidth(), frameHeight());
    source->setFps(fps());
    source->setEngineVersion(engineVersion());
    source->setDisableGpu(disableGpu());
    source->setCustomCss(customCss());
    if (!sameAddress)
        source->navigate(address);
}

// Puts back the same values that the constructors start from, so a new default must reach both
// places. It touches only the form; an edited source keeps its settings unless the form is then
// accepted.
void BrowserConfigDialog::onClear()
{
    m_urlEdit->setText(kBlankAddress);
    m_widthSpin->setValue(kDefaultSize.width());
    m_heightSpin->setValue(kDefaultSize.height());
    m_engineCombo->setCurrentIndex(0);
    m_fpsSpin->setValue(kDefaultFps);
    m_disableGpuCheck->setChecked(false);
    m_cssEdit->clear();
    m_countSpin->setValue(1);
    m_urlEdit->setFocus();
}

} // namespace sorvane
