/*
 * Builds the two modal editors for ticker and clock inputs. Each function creates its fields, lays
 * them out in a shared dialog frame and runs it; only after OK are the values read back and
 * written to the input. The fields are made without a parent and are adopted by the dialog through
 * its layout, so they live until the function returns. The input is held by reference throughout,
 * and the caller must keep it alive while the dialog's event loop runs.
 */
#include "app/inputs/TickerAndClockEditors.h"

#include "core/Colors.h"
#include "core/Logger.h"
#include "sources/ClockSource.h"
#include "sources/TickerSource.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace sorvane {
namespace {

constexpr QSize kSwatchSize{80, 28};
constexpr int kButtonWidth = 100;

// The alpha argument decides whether the colour prompt lets the operator change the opacity: the
// editors allow it for backgrounds and not for text.
ColorButton* colorField(const QColor& color, const QString& promptTitle, prompt::Alpha alpha)
{
    auto* field = new ColorButton(color, promptTitle, alpha);
    field->setFixedSize(kSwatchSize);
    return field;
}

/// The frame that both editors share: their fields above "Annuler" and "OK".
class EditorDialog : public QDialog {
public:
    EditorDialog(const QString& title, QSize size, QLayout* fields, QWidget* parent) : QDialog(parent)
    {
        QPushButton* cancel = button("Annuler", this, &QDialog::reject);
        QPushButton* ok = button("OK", this, &QDialog::accept);
        ok->setObjectName("ok");
        // Enter in a single-line field accepts the dialog; in the ticker's multi-line text it
        // starts a new line instead.
        ok->setDefault(true);
        for (QPushButton* choice : {cancel, ok})
            choice->setMinimumWidth(kButtonWidth);

        setWindowTitle(title);
        setStyleSheet(theme::styleSheet("input-editor"));
        // Setting the layout hands the fields over to this dialog, which destroys them with
        // itself.
        setLayout(column({grow(fields), row({stretch(), cancel, ok})}, {.spacing = 10, .margins = 16}));
        resize(size);
    }
};

} // namespace

void showTickerEditor(TickerSource& ticker, QWidget* parent)
{
    auto* text = new QPlainTextEdit(ticker.text());
    text->setMinimumHeight(80);
    // A spin box holds only values within its range. A ticker with a speed of 40 would open at 30,
    // and OK would then write 30 back.
    QSpinBox* speed = spinBox({.min = 0, .max = 30, .value = ticker.scrollSpeed(), .suffix = " px/frame"});
    QSpinBox* fontSize = spinBox({.min = 12, .max = 200, .value = ticker.fontSize(), .suffix = " pt"});
    QSpinBox* bandHeight = spinBox({.min = 20, .max = 400, .value = ticker.bandHeight(), .suffix = " px"});
    QSpinBox* bandY = spinBox({.min = 0, .max = 1000, .value = ticker.bandY(), .suffix = " px"});
    ColorButton* textColor = colorField(ticker.textColor(), "Couleur du texte", prompt::Alpha::Opaque);
    ColorButton* bandColor = colorField(ticker.bgColor(), "Couleur de fond", prompt::Alpha::Editable);

    QLayout* fields = form(
        {
            {"Texte défilant", text},
            {"Vitesse de défilement", speed},
            {"Taille de police", fontSize},
            {"Hauteur de la bande", bandHeight},
            {"Distance du bas", bandY},
            {"Couleur du texte", textColor},
            {"Couleur de la bande", bandColor},
        },
        {.spacing = 8});
    EditorDialog dialog("Éditer le ticker (annonce défilante)", {640, 360}, fields, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // The dialog is closed but still in scope, so its fields can be read here.
    ticker.setText(text->toPlainText());
    ticker.setScrollSpeed(speed->value());
    ticker.setFontSize(fontSize->value());
    ticker.setBandHeight(bandHeight->value());
    ticker.setBandY(bandY->value());
    ticker.setTextColor(textColor->color());
    ticker.setBgColor(bandColor->color());
    Logger::get()->info("TickerSource edited (id={})", ticker.id());
}

void showClockEditor(ClockSource& clock, QWidget* parent)
{
    // The second argument of each entry is the key that is stored in the clock, so the French
    // labels can change without touching the stored mode.
    auto* mode = new QComboBox;
    mode->addItem("Heure courante", "clock");
    mode->addItem("Minuteur", "timer");
    mode->addItem("Compte à rebours", "countdown");
    auto* format = new QLineEdit("HH:mm:ss");
    format->setToolTip("Format Qt : HH:mm:ss, hh:mm AP, dd/MM/yyyy, etc.");
    QSpinBox* seconds = spinBox({.min = 1, .max = 86400, .value = 60, .suffix = " s"});
    auto* fontFamily = new QLineEdit("Courier New");
    QSpinBox* fontSize = spinBox({.min = 12, .max = 300, .value = 48, .suffix = " pt"});
    ColorButton* textColor = colorField(Qt::white, "Couleur du texte", prompt::Alpha::Opaque);
    // An alpha of 0 makes the default background fully transparent.
    ColorButton* background = colorField(QColor(0, 0, 0, 0), "Couleur de fond", prompt::Alpha::Editable);
    QPushButton* restart = button("Réinit / Redémarrer le minuteur");
    restart->setObjectName("restart");
    // Acts on the clock at once, without waiting for OK.
    QObject::connect(restart, &QPushButton::clicked, restart, [&clock] { clock.reset(); });

    QLayout* fields = form(
        {
            {"Mode", mode},
            {"Format", format},
            {"Durée (compte à rebours)", seconds},
            {"Police", fontFamily},
            {"Taille", fontSize},
            {"Couleur du texte", textColor},
            {"Couleur de fond", background},
        },
        {.spacing = 8});
    EditorDialog dialog("Éditer l'horloge", {480, 360}, column({grow(fields), restart}), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;

    clock.setProperty("mode", mode->currentData().toString());
    clock.setProperty("formatString", format->text());
    // The field counts seconds and the clock takes milliseconds: the default of 60 becomes 60000,
    // and the upper limit of 86400, one day, becomes 86400000.
    clock.setProperty("durationMs", qint64(seconds->value()) * 1000);
    clock.setProperty("fontFamily", fontFamily->text());
    clock.setProperty("fontSize", fontSize->value());
    // The name has the form "#rrggbb" and carries no alpha, which is enough for a colour picked as
    // opaque. The background can be translucent and goes through colorToText() instead.
    clock.setProperty("textColor", textColor->color().name());
    clock.setProperty("bgColor", colorToText(background->color()));
    Logger::get()->info("ClockSource edited (id={})", clock.id());
}

} // namespace sorvane
