/*
 * Shows the data sources of a DataSourceManager in a list, with a form for adding files and a
 * table that previews the selected source. The dialog keeps no copy of the data: the text of the
 * current list item is the key with which each action looks its source up in the manager. A
 * selection leads through onSourceSelected() to showPreview(), and so does the manager's
 * anyDataChanged signal when it names the selected source. Adding and removing change the manager
 * first and then fill the list again from its names.
 */
#include "titles/editor/DataSourceDialog.h"

#include "titles/data/DataSourceManager.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

namespace sorvane {
namespace {

// Limits the table only. A source of 5000 rows shows 200 of them, while the caption still says
// 5000.
constexpr int kMaxPreviewRows = 200;
constexpr auto kNoSelection = "Select a source to preview";

QPushButton* narrow(QPushButton* button, int width, const QString& toolTip = {})
{
    button->setFixedWidth(width);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

// buildAddForm() runs in the initializer list and uses the name, path, type and refresh fields, so
// these must be declared before m_addForm in the class.
DataSourceDialog::DataSourceDialog(DataSourceManager* manager, QWidget* parent)
    : QDialog(parent),
      m_manager(manager),
      m_list(new QListWidget),
      m_name(new QLineEdit),
      m_path(new QLineEdit),
      m_type(comboBox({"CSV", "JSON", "XML", "RSS", "Google Sheets (CSV)"})),
      m_refreshSeconds(spinBox({.max = 3600})),
      m_addForm(buildAddForm()),
      m_caption(plainLabel(kNoSelection)),
      m_table(new QTableWidget)
{
    setWindowTitle("Data Sources");
    setMinimumSize(900, 560);
    buildUi();
    refreshList();

    connect(m_list, &QListWidget::currentTextChanged, this, &DataSourceDialog::onSourceSelected);
    connect(manager, &DataSourceManager::anyDataChanged, this, [this](const QString& name) {
        if (name == currentName())
            showPreview(name);
    });
}

void DataSourceDialog::buildUi()
{
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    setLayout(row({buildSourcePanel(), line, grow(buildPreviewPanel())}));
    m_addForm->hide();
}

QWidget* DataSourceDialog::buildSourcePanel()
{
    // Tests isHidden() and not isVisible(), since the latter is also false while the dialog itself
    // is not on screen.
    const auto toggleForm = [this] { m_addForm->setVisible(m_addForm->isHidden()); };
    QLayout* actions = row({
        narrow(button("+", this, toggleForm), 32, "Add data source"),
        narrow(button("-", this, &DataSourceDialog::onRemoveSource), 32, "Remove selected"),
        narrow(button("R", this, &DataSourceDialog::onRefresh), 32, "Refresh selected"),
        stretch(),
    });
    QWidget* sources = panel(column({plainLabel("Data Sources:"), grow(m_list), actions, m_addForm}, {.margins = 0}));
    sources->setFixedWidth(280);
    return sources;
}

QGroupBox* DataSourceDialog::buildAddForm()
{
    m_name->setPlaceholderText("e.g. scores");
    m_path->setPlaceholderText("path/to/file.csv");
    // Qt shows this text in place of the number while the box stands at its minimum.
    m_refreshSeconds->setSpecialValueText("Off");
    QLayout* fields = form({
        {"Name:", m_name},
        {"File:", row({m_path, narrow(button("...", this, &DataSourceDialog::browse), 32)})},
        {"Type:", m_type},
        {"Refresh (s):", m_refreshSeconds},
        {{}, button("Add", this, &DataSourceDialog::onAddSource)},
    });
    return group("Add Source", fields);
}

QLayout* DataSourceDialog::buildPreviewPanel()
{
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    QPushButton* close = button("Close", this, &QDialog::reject);
    return column({m_caption, grow(m_table), row({stretch(), close})}, {.margins = Margins(4, 0, 0, 0)});
}

void DataSourceDialog::browse()
{
    const QString path =
        prompt::openFile(this, "Select Data File", {}, "Data Files (*.csv *.json *.xml *.rss *.txt);;All Files (*)");
    // An empty path leaves what was typed before.
    if (!path.isEmpty())
        m_path->setText(path);
}

void DataSourceDialog::onAddSource()
{
    const QString name = m_name->text().trimmed();
    const QString path = m_path->text().trimmed();
    // Both early returns leave the form open and filled, so that the entry can be corrected.
    if (name.isEmpty() || path.isEmpty())
        return prompt::warning(this, "Incomplete", "Name and file path are required.");
    // The index is cast straight to the enum, so the order of the entries in m_type must follow
    // that of DataSourceType: "XML" is entry 2 and becomes DataSourceType(2).
    if (!m_manager->addSource(name, path, DataSourceType(m_type->currentIndex())))
        return prompt::critical(this, "Open Failed", "Could not read data from:\n" + path);

    m_manager->source(name)->setRefreshInterval(m_refreshSeconds->value());
    m_addForm->hide();
    m_name->clear();
    m_path->clear();
    m_refreshSeconds->setValue(0);
    refreshList();
}

void DataSourceDialog::onRemoveSource()
{
    if (!m_list->currentItem())
        return;
    // The name has to be read before refreshList() clears the list, and the current item with it.
    m_manager->removeSource(currentName());
    refreshList();
    // Emptied by hand, because onSourceSelected() ignores the empty name that a cleared list
    // reports.
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_caption->setText(kNoSelection);
}

void DataSourceDialog::onSourceSelected(const QString& name)
{
    if (!name.isEmpty())
        showPreview(name);
}

void DataSourceDialog::onRefresh()
{
    if (DataSource* source = m_manager->source(currentName()))
        source->load();
}

void DataSourceDialog::refreshList()
{
    m_list->clear();
    m_list->addItems(m_manager->names());
}

void DataSourceDialog::showPreview(const QString& name)
{
    const DataSource* source = m_manager->source(name);
    if (!source)
        return;
    // The arg() overload with several strings replaces all places in one pass, so a source name
    // that contains "%2" stays as it is.
    m_caption->setText(QString("Source: %1  |  %2 rows, %3 columns")
                           .arg(name, QString::number(source->rowCount()), QString::number(source->columnCount())));
    // The columns must exist before they are labelled, as the table ignores labels beyond its
    // column count.
    m_table->setColumnCount(source->columnCount());
    m_table->setHorizontalHeaderLabels(source->headers());
    m_table->setRowCount(std::min(source->rowCount(), kMaxPreviewRows));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // The table owns its items and deletes the old one when a cell is set again.
        for (int column = 0; column < m_table->columnCount(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(source->cell(row, column)));
    }
    m_table->resizeColumnsToContents();
}

// Empty when no item is current.
QString DataSourceDialog::currentName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

} // namespace sorvane
