#include "ui/properties/UnboundPages.h"

#include "ui/properties/InputContext.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>

#include <span>

namespace sorvane::unbound {
namespace {

struct ColorSetting {
    const char* name;
    int min;
    int max;
    int value;
    const char* suffix;
};

constexpr ColorSetting kBasicAdjustments[] = {
    {"Luminosité", -100, 100, 0, ""}, {"Contraste", -100, 100, 0, ""}, {"Saturation", -100, 100, 0, ""},
    {"Teinte", -180, 180, 0, "°"},    {"Gamma", 10, 300, 100, "%"},
};
constexpr ColorSetting kWhiteBalance[] = {
    {"Température", 3200, 9500, 6500, " K"},
    {"Teinte (WB)", -100, 100, 0, ""},
};

constexpr const char* kTriggerEvents[] = {"Envoyé en Program", "Retiré du Program", "Envoyé en Preview",
                                          "Début de lecture",  "Fin de lecture",    "Sortie de transition",
                                          "Mute audio",        "Unmute audio"};
constexpr const char* kTriggerActions[] = {"Lancer la lecture",   "Mettre en pause",    "Activer/désactiver le mute",
                                           "Basculer un overlay", "Exécuter une macro", "Changer de scène"};

struct TallyTile {
    const char* text;
    const char* background;
    const char* color;
};
constexpr TallyTile kTallyTiles[] = {
    {"PROGRAM", "#cc3333", "#ffffff"}, {"PREVIEW", "#d07000", "#ffffff"}, {"INACTIF", "#3a3f4b", "#e8eaed"}};

QWidget* pageOf(const QString& title, const QString& hint, std::initializer_list<LayoutItem> groups)
{
    QVBoxLayout* layout =
        column({page::smallTitle(title), hintLabel(hint)}, {.spacing = 14, .margins = Margins(24, 20, 24, 20)});
    layout->setAlignment(Qt::AlignTop);
    for (const LayoutItem& item : groups)
        item.widget ? layout->addWidget(item.widget) : layout->addLayout(item.layout);
    layout->addStretch();
    return panel(layout);
}

QGridLayout* grid()
{
    auto* layout = new QGridLayout;
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(10);
    layout->setContentsMargins(16, 18, 16, 14);
    return layout;
}

QFormLayout* settingsForm(std::initializer_list<FormRow> rows)
{
    QFormLayout* layout = form(rows, {.spacing = 10, .margins = Margins(16, 18, 16, 14)});
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

QCheckBox* check(const QString& text, bool checked)
{
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    return box;
}

QComboBox* choices(std::span<const char* const> texts)
{
    QStringList items;
    for (const char* text : texts)
        items.append(text);
    return comboBox(items);
}

/// The sliders only show their own value, and "Réinit" puts them back where they opened.
QGroupBox* colorGroup(const QString& title, std::span<const ColorSetting> settings, bool withReset)
{
    QGridLayout* layout = grid();
    int line = 0;
    for (const ColorSetting& setting : settings) {
        QLabel* name = plainLabel(setting.name);
        name->setMinimumWidth(120);
        QSlider* bar = slider(setting.min, setting.max, setting.value);
        QLabel* value = hintLabel();
        value->setWordWrap(false);
        value->setMinimumWidth(56);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const auto show = [value, suffix = QString(setting.suffix)](int v) {
            value->setText(QString::number(v) + suffix);
        };
        show(setting.value);
        QObject::connect(bar, &QSlider::valueChanged, value, show);
        layout->addWidget(name, line, 0);
        layout->addWidget(bar, line, 1);
        layout->addWidget(value, line, 2);
        if (withReset) {
            QPushButton* reset = button("Réinit");
            reset->setFixedWidth(70);
            QObject::connect(reset, &QPushButton::clicked, bar,
                             [bar, opening = setting.value] { bar->setValue(opening); });
            layout->addWidget(reset, line, 3);
        }
        ++line;
    }
    return group(title, layout);
}

} // namespace

QWidget* colorPage()
{
    return pageOf("Réglages colorimétriques", "Ajustements appliqués après décodage, avant composition.",
                  {colorGroup("Ajustements de base", kBasicAdjustments, true),
                   colorGroup("Balance des blancs", kWhiteBalance, false)});
}

QWidget* effectsPage()
{
    QLabel* icon = plainLabel("✨");
    icon->setStyleSheet("font-size: 28px; background: transparent;");
    QPushButton* add = primary(button("+ Ajouter un effet"));
    add->setMinimumWidth(180);
    add->setCursor(Qt::PointingHandCursor);
    QLabel* library =
        hintLabel("Bibliothèque : Chroma Key, Luma Key, Correction colorimétrique, LUT, Flou, Net, Désentrelacement.");
    library->setAlignment(Qt::AlignCenter);
    auto* empty = new QFrame;
    empty->setObjectName("emptyEffects");
    QVBoxLayout* layout = column({aligned(icon, Qt::AlignHCenter),
                                  aligned(plainLabel("Aucun effet n'est actif sur cette source."), Qt::AlignHCenter),
                                  library, row({stretch(), add, stretch()})},
                                 {.spacing = 10, .margins = Margins(24, 28, 24, 28)});
    layout->setAlignment(Qt::AlignCenter);
    empty->setLayout(layout);
    return pageOf("Chaîne d'effets", "Ajoutez des effets appliqués dans l'ordre à cette entrée.", {empty});
}

QWidget* triggersPage()
{
    QGridLayout* fresh = grid();
    fresh->addWidget(plainLabel("Événement :"), 0, 0);
    fresh->addWidget(choices(kTriggerEvents), 0, 1, 1, 2);
    fresh->addWidget(plainLabel("Action :"), 1, 0);
    fresh->addWidget(choices(kTriggerActions), 1, 1, 1, 2);
    auto* target = new QLineEdit;
    target->setPlaceholderText("Exemple : entrée 2, overlay 1, macro « Jingle »");
    fresh->addWidget(plainLabel("Cible :"), 2, 0);
    fresh->addWidget(target, 2, 1);
    fresh->addWidget(primary(button("+ Ajouter")), 2, 2);

    QLabel* none = hintLabel("Aucun déclencheur configuré pour cette entrée.");
    none->setAlignment(Qt::AlignCenter);
    return pageOf("Déclencheurs", "Associez un événement à une action exécutée automatiquement par cette entrée.",
                  {group("Nouveau déclencheur", fresh),
                   group("Déclencheurs actifs", column({none}, {.spacing = 6, .margins = Margins(16, 18, 16, 14)}))});
}

QWidget* tallyPage()
{
    QHBoxLayout* tiles = row({}, {.spacing = 16, .margins = Margins(16, 20, 16, 18)});
    for (const TallyTile& tile : kTallyTiles) {
        QLabel* label = plainLabel(tile.text);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(120);
        label->setFixedHeight(56);
        label->setStyleSheet(QString("background: %1; color: %2;border-radius: 8px; font-size: 13px; "
                                     "font-weight: 700;letter-spacing: 0.5px;")
                                 .arg(tile.background, tile.color));
        tiles->addWidget(label);
    }
    tiles->addStretch();

    QFormLayout* pins = form({{"Broche Program", spinBox({.min = 1, .max = 40, .value = 17})},
                              {"Broche Preview", spinBox({.min = 1, .max = 40, .value = 18})}},
                             {.spacing = 8});
    pins->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pageOf("Tally & Lumières",
                  "Informe l'opérateur et les dispositifs connectés (GPIO, réseau, DMX) de l'état à l'antenne de cette "
                  "entrée.",
                  {group("Aperçu des états", tiles),
                   group("Sorties tally", column({check("Activer la sortie GPIO", true), pins,
                                                  check("Diffusion tally réseau (UDP)", false),
                                                  check("Sortie lumière studio (DMX)", false)},
                                                 {.spacing = 10, .margins = Margins(16, 18, 16, 14)}))});
}

QWidget* advancedPage()
{
    QPushButton* reset = button("Réinitialiser aux valeurs par défaut");
    reset->setMaximumWidth(320);
    return pageOf(
        "Paramètres avancés", "Réservé aux opérateurs expérimentés — impacte latence et mémoire.",
        {group("Performance",
               settingsForm({{"Taille de tampon", spinBox({.min = 1, .max = 10, .value = 3, .suffix = " images"})},
                             {" ", check("Accélération matérielle (GPU)", true)},
                             {" ", check("Mode faible latence", false)},
                             {"Priorité thread", comboBox({"Normale", "Haute", "Temps réel"})}})),
         group("Affichage dans Sorvane",
               settingsForm({{" ", check("Générer les vignettes", true)},
                             {"Fréquence vignettes", spinBox({.min = 1, .max = 30, .value = 5, .suffix = " ips"})},
                             {" ", check("Exposer en sortie secondaire", false)}})),
         group("Diagnostic", column({check("Journalisation verbeuse pour cette source", false), reset},
                                    {.spacing = 8, .margins = Margins(16, 18, 16, 14)}))});
}

} // namespace sorvane::unbound
