/*
 * Builds the title designer's ribbon and its vertical tool rail from two static tables of
 * commands. Each table entry pairs its texts with a TitleCommand, and the button made from it
 * calls the caller's handler with that command. The buttons hold their own copies of the handler,
 * so nothing here keeps state or carries out a command. In the ribbon the handler reaches the
 * first tab only; the other tabs are built without it. To offer another command on both surfaces,
 * add it to both tables.
 */
#include "titles/editor/TitleTools.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QFrame>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace sorvane {
namespace {

using enum TitleCommand;

struct Tool {
    QString icon;
    QString label;
    QString toolTip;
    TitleCommand command;

    // Puts the icon on its own line above the label, as in "💾" over "Enregistrer". The icons are
    // characters, not image files, so a button needs only a text to show both.
    QString text() const { return icon + '\n' + label; }
};

struct ToolGroup {
    QString caption;
    std::vector<Tool> tools;
    QString accent; ///< Picks the rail's hover colour in the style sheet.
};

// These groups leave out the accent, which then stays an empty string; makeRibbonGroup() does not
// read it.
const ToolGroup kRibbonGroups[] = {
    {"Insérer",
     {{"🅳", "Texte", "Ajouter du texte", AddText},
      {"⬛", "Rectangle", "Ajouter un rectangle", AddRect},
      {"⬤", "Ellipse", "Ajouter une ellipse", AddEllipse},
      {"🖼", "Image", "Importer une image", AddImage}}},
    {"Édition", {{"🗑", "Supprimer", "Supprimer l'élément sélectionné", Delete}}},
    {"Modèle", {{"💾", "Enregistrer", "Enregistrer le modèle", Save}, {"📂", "Ouvrir", "Charger un modèle", Load}}},
    {"Prévisualisation", {{"👁", "Aperçu", "Prévisualiser le titre", Preview}}},
};

// Covers the same eight commands as kRibbonGroups, under labels of its own. The keys named in the
// tool tips are plain text, so editing them here changes no key binding.
const ToolGroup kRailSections[] = {
    {"INSÉRER",
     {{"🅳", "Texte", "Ajouter un bloc de texte", AddText},
      {"■", "Rect", "Ajouter un rectangle", AddRect},
      {"●", "Ellipse", "Ajouter une ellipse", AddEllipse},
      {"🖼", "Image", "Importer une image", AddImage}},
     "insert"},
    {"ÉDITION", {{"🗑", "Suppr.", "Supprimer la sélection (Suppr)", Delete}}, "edit"},
    {"MODÈLE",
     {{"💾", "Save", "Enregistrer le modèle (Ctrl+S)", Save}, {"📂", "Ouvrir", "Charger un modèle (Ctrl+O)", Load}},
     "file"},
    {"APERÇU", {{"▶", "Play", "Lancer la prévisualisation (Espace)", Preview}}, "preview"},
};

// The "role" property is what a style sheet can select on, for example QLabel[role="tabCaption"].
// It is set before the label is first shown, because Qt does not re-evaluate such selectors by
// itself when a property changes later.
QLabel* caption(const QString& text, const char* role)
{
    auto* label = new QLabel(text);
    label->setProperty("role", role);
    return label;
}

QToolButton* makeRibbonButton(const Tool& tool, const TitleCommandHandler& run)
{
    auto* button = new QToolButton;
    button->setText(tool.text());
    button->setToolTip(tool.toolTip);
    button->setMinimumSize(48, 64);
    // The handler is captured by value, so it may outlive the reference passed in. Naming the
    // button as context ends the connection when the button is destroyed.
    QObject::connect(button, &QToolButton::clicked, button, [run, command = tool.command] { run(command); });
    return button;
}

// Stacks the row of buttons over the group's caption and closes the group with a vertical line on
// its right, which the last group gets too.
QLayout* makeRibbonGroup(const ToolGroup& group, const TitleCommandHandler& run)
{
    QHBoxLayout* buttons = row({}, {.spacing = 4});
    for (const Tool& tool : group.tools)
        buttons->addWidget(makeRibbonButton(tool, run), 0, Qt::AlignHCenter);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setProperty("role", "divider");
    const auto name = aligned(caption(group.caption, "groupCaption"), Qt::AlignHCenter);
    return row({column({grow(buttons), name}, {.spacing = 2, .margins = Margins(8, 4, 8, 4)}), line});
}

QWidget* buildHomeTab(const TitleCommandHandler& run)
{
    QHBoxLayout* groups = row({}, {.spacing = 0, .margins = Margins(8, 0, 8, 0)});
    for (const ToolGroup& group : kRibbonGroups)
        groups->addLayout(makeRibbonGroup(group, run));
    // Takes up the spare width, so that the groups stay packed at the left.
    groups->addStretch();
    return panel(groups);
}

// Lays out a caption followed by the extras from left to right. QLabel recognises the markup in
// the caption by itself, so a literal "<" in the text has to be escaped. Without extras the tab
// holds just the caption.
QWidget* captionTab(const QString& richText, std::initializer_list<QWidget*> extras = {})
{
    QHBoxLayout* layout = row({caption(richText, "tabCaption")}, {.spacing = 8, .margins = Margins(12, 10, 12, 10)});
    for (QWidget* extra : extras)
        layout->addWidget(extra);
    layout->addStretch();
    return panel(layout);
}

QPushButton* makeStyleButton(const QString& name, const QString& background, const QString& textColor)
{
    QPushButton* preset = button(name);
    preset->setProperty("role", "stylePreset");
    preset->setMinimumSize(120, 60);
    // Both placeholders are filled in one call: "#1a4a8a" and "#ffffff" give "QPushButton {
    // background: #1a4a8a; color: #ffffff; }". A style sheet set on the widget itself wins over
    // conflicting rules inherited from its parents.
    preset->setStyleSheet(QString("QPushButton { background: %1; color: %2; }").arg(background, textColor));
    return preset;
}

QWidget* buildStylesTab()
{
    return captionTab("<b>Galerie de styles prédéfinis</b><br><span style='color:#8a8a95'>Cliquez sur un preset pour "
                      "l'appliquer à l'élément sélectionné (à venir).</span>",
                      {
                          makeStyleButton("Lower Third Bleu", "#1a4a8a", "#ffffff"),
                          makeStyleButton("Lower Third Rouge", "#a02020", "#ffffff"),
                          makeStyleButton("Bandeau Sport", "#0a8a3a", "#ffffff"),
                          makeStyleButton("Breaking News", "#cc0000", "#ffff00"),
                      });
}

QWidget* buildFormatTab()
{
    return captionTab("<b>Format avancé</b><br><span style='color:#8a8a95'>Position, taille, rotation, alignement."
                      "</span><br><span style='color:#8a8a95'>Utilisez le panneau Propriétés à droite pour les "
                      "réglages détaillés.</span>");
}

QWidget* buildEffectsTab()
{
    return captionTab("<b>Effets visuels</b> — ombre, lueur, reflet, biseau, masquage.<br>"
                      "<span style='color:#8a8a95'>Fonctionnalités avancées à venir.</span>");
}

QWidget* buildAnimationsTab()
{
    return captionTab("<b>Animations d'entrée et de sortie</b><br><span style='color:#8a8a95'>Réglez les transitions "
                      "In/Out et leur durée dans la barre du bas.</span>");
}

QWidget* buildDataTab()
{
    return captionTab("<b>Sources de données</b> — lier le texte à des fichiers CSV, RSS, JSON ou à des champs Sorvane "
                      "dynamiques.<br><span style='color:#8a8a95'>Intégration data binding à venir.</span>");
}

void addToolRailAction(QToolBar* rail, const Tool& tool, const QString& accent, const TitleCommandHandler& run)
{
    QAction* action = rail->addAction(tool.text(), rail, [run, command = tool.command] { run(command); });
    action->setToolTip(tool.toolTip);
    // A QAction is not a widget and cannot be matched by a style sheet, so the accent goes on the
    // button that the tool bar created for it. That button exists only once the action has been
    // added, hence the order.
    rail->widgetForAction(action)->setProperty("accent", accent);
}

void addToolRailSection(QToolBar* rail, const ToolGroup& section, const TitleCommandHandler& run)
{
    // Separators, captions and tools all count as actions of the tool bar, so the list is empty
    // only before the first section. Four sections therefore get three separators.
    if (!rail->actions().isEmpty())
        rail->addSeparator();
    QLabel* name = caption(section.caption, "railCaption");
    name->setAlignment(Qt::AlignCenter);
    rail->addWidget(name);
    for (const Tool& tool : section.tools)
        addToolRailAction(rail, tool, section.accent, run);
}

} // namespace

// The ribbon is returned without a parent, so the caller has to put it in a layout or otherwise
// take ownership.
QTabWidget* buildRibbon(const TitleCommandHandler& run)
{
    auto* ribbon = new QTabWidget;
    ribbon->setObjectName("ribbon");
    // The fixed vertical policy holds the ribbon at its preferred height and leaves extra height
    // to its neighbours.
    ribbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ribbon->addTab(buildHomeTab(run), "Accueil");
    ribbon->addTab(buildStylesTab(), "Styles");
    ribbon->addTab(buildFormatTab(), "Format");
    ribbon->addTab(buildEffectsTab(), "Effets");
    ribbon->addTab(buildAnimationsTab(), "Animations");
    ribbon->addTab(buildDataTab(), "Données");
    return ribbon;
}

// Returned without a parent, like the ribbon. The sections appear from top to bottom in the order
// of kRailSections.
QToolBar* buildToolRail(const TitleCommandHandler& run)
{
    auto* rail = new QToolBar;
    rail->setOrientation(Qt::Vertical);
    rail->setFixedWidth(76);
    // The icon is already part of the text, so the buttons show text alone.
    rail->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rail->setMovable(false);
    rail->setFloatable(false);
    for (const ToolGroup& section : kRailSections)
        addToolRailSection(rail, section, run);
    return rail;
}

} // namespace sorvane
