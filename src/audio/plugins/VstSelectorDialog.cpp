/*
 * Builds a modal chooser over the plug-in catalogue and hands back the id of the effect picked.
 * The constructor fills the category box before connecting signals, then runs the filter once so
 * that the list starts populated. Each change of category or search text rebuilds the list, and
 * selecting its first row refreshes the title, the description and the insert button through the
 * selection signal. List items carry the plug-in id, and the plug-in is looked up again when
 * needed. Accepting stores that id, which the caller reads after the dialog closes.
 */
#include "audio/plugins/VstSelectorDialog.h"

#include "audio/plugins/VstPluginCatalog.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include <algorithm>

namespace sorvane {
namespace {

// Must differ from the integer value of each plug-in category, since it shares the combo box data
// with them.
constexpr int kAllCategories = -1;
constexpr QSize kSwatchSize{8, 24};

bool matches(const VstPluginInfo& plugin, int category, const QString& lowerCaseSearch)
{
    if (category != kAllCategories && category != int(plugin.category))
        return false;
    // One text containing the search is enough. A blank search is contained in each text, so it
    // filters nothing out.
    const QStringList texts{plugin.name, plugin.vendor, plugin.type, VstPluginCatalog::categoryName(plugin.category)};
    return std::ranges::any_of(texts, [&](const QString& text) { return text.toLower().contains(lowerCaseSearch); });
}

QListWidgetItem* listItem(const VstPluginInfo& plugin)
{
    QPixmap swatch(kSwatchSize);
    swatch.fill(QColor(plugin.colour));
    // The two-argument arg() fills both places in one pass, so a percent sequence inside a name is
    // not taken for a placeholder.
    auto* item = new QListWidgetItem(swatch, QString("%1  —  %2").arg(plugin.name, plugin.type));
    item->setData(Qt::UserRole, plugin.id);
    return item;
}

} // namespace

VstSelectorDialog::VstSelectorDialog(QWidget* parent)
    : QDialog(parent),
      m_category(new QComboBox),
      m_search(new QLineEdit),
      m_list(new QListWidget),
      m_description(named("description", plainLabel("Cliquez sur un plugin dans la liste pour voir sa description."))),
      m_title(named("title", plainLabel("Aucun plugin sélectionné"))),
      m_insert(named("insert", button("Insérer", this, &VstSelectorDialog::onAccept)))
{
    setWindowTitle("Ajouter un effet VST");
    setModal(true);
    setStyleSheet(theme::styleSheet("vst-selector"));
    buildLayout();
    resize(560, 480);
    // Adding the first entry changes the combo box's current index, which would run the filter
    // early if the signals were connected already.
    fillCategories();

    connect(m_category, &QComboBox::currentIndexChanged, this, &VstSelectorDialog::onCategoryChanged);
    connect(m_search, &QLineEdit::textChanged, this, &VstSelectorDialog::onSearchChanged);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &VstSelectorDialog::onSelectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &VstSelectorDialog::onAccept);
    applyFilter();
}

void VstSelectorDialog::buildLayout()
{
    m_search->setPlaceholderText("Nom, vendor, mot-clé...");
    m_list->setSpacing(2);
    m_list->setIconSize(kSwatchSize);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    m_description->setAlignment(Qt::AlignTop);

    auto* rule = named("rule", new QFrame);
    rule->setFixedHeight(1);
    auto* infoBox = named("infoBox", new QFrame);
    infoBox->setLayout(column({m_title, m_description}, {.spacing = 4, .margins = Margins(10, 8, 10, 8)}));

    setLayout(column(
        {
            new QLabel("<span style='font-size:14pt; font-weight:bold; color:#f5c63d;'>Effets VST disponibles</span>"),
            new QLabel("<span style='color:#aab1c2;'>Choisissez un plugin à insérer dans la chaîne d'effets.</span>"),
            rule,
            row({named("caption", plainLabel("Catégorie :")), grow(m_category),
                 named("caption", plainLabel("Recherche :")), grow(m_search, 2)},
                {.spacing = 8}),
            grow(m_list),
            infoBox,
            row({stretch(), button("Annuler", this, &QDialog::reject), m_insert}),
        },
        {.spacing = 8, .margins = 12}));
    m_insert->setDefault(true);
}

void VstSelectorDialog::fillCategories()
{
    m_category->addItem("Toutes", kAllCategories);
    for (const VstPluginInfo& plugin : VstPluginCatalog::instance()) {
        // Adds a category once, at its first plug-in: categories met in the order 3, 1, 3 give the
        // entries 3 and 1.
        if (m_category->findData(int(plugin.category)) < 0)
            m_category->addItem(VstPluginCatalog::categoryName(plugin.category), int(plugin.category));
    }
}

void VstSelectorDialog::applyFilter()
{
    const int category = m_category->currentData().toInt();
    const QString search = m_search->text().trimmed().toLower();

    m_list->clear();
    for (const VstPluginInfo& plugin : VstPluginCatalog::instance()) {
        if (matches(plugin, category, search))
            m_list->addItem(listItem(plugin));
    }
    // A rebuild drops the earlier choice, and the first match becomes current. With no match there
    // is no current item, and the button ends up disabled.
    m_list->setCurrentRow(0);
    // clear() reports the lost selection while the old item is still the current one.
    m_insert->setEnabled(m_list->count() > 0);
}

const VstPluginInfo* VstSelectorDialog::currentPlugin() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? VstPluginCatalog::find(item->data(Qt::UserRole).toString()) : nullptr;
}

void VstSelectorDialog::onSelectionChanged()
{
    const VstPluginInfo* plugin = currentPlugin();
    m_insert->setEnabled(plugin != nullptr);
    if (!plugin)
        return;
    m_title->setText(
        QString("%1 — %2 · %3").arg(plugin->name, plugin->vendor, VstPluginCatalog::categoryName(plugin->category)));
    m_description->setText(plugin->description);
}

void VstSelectorDialog::onAccept()
{
    if (const VstPluginInfo* plugin = currentPlugin()) {
        // Stored before accept(), whose signals may run code that reads the id. With no current
        // plug-in the dialog stays open.
        m_selectedPluginId = plugin->id;
        accept();
    }
}

} // namespace sorvane
