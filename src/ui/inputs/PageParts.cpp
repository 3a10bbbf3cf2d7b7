/*
 * Holds the small builders that the input pages share, so that spacing and the storage of paths
 * stay uniform.
 */
#include "ui/inputs/PageParts.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace sorvane {

QVBoxLayout* pageColumn(std::initializer_list<LayoutItem> items)
{
    return column(items, {.spacing = 10, .margins = 0});
}

QLineEdit* textField(const QString& placeholder, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setPlaceholderText(placeholder);
    return field;
}

QListWidgetItem* appendPathEntry(QListWidget& list, const QString& path)
{
    auto* entry = new QListWidgetItem(QFileInfo(path).fileName(), &list);
    entry->setData(Qt::UserRole, path);
    entry->setToolTip(path);
    return entry;
}

// An entry that never had a path stored, such as a notice, gives an empty string.
QString pathOf(const QListWidgetItem& entry)
{
    return entry.data(Qt::UserRole).toString();
}

} // namespace sorvane
