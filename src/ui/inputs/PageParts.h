#pragma once

#include "widgets/Layout.h"

#include <QString>

#include <initializer_list>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

/// What the pages of InputSelectDialog have in common. GUI thread only.
namespace sorvane {

QVBoxLayout* pageColumn(std::initializer_list<LayoutItem> items);

QLineEdit* textField(const QString& placeholder, const QString& text = {});

/// Appends an entry that shows the last part of @p path and keeps the whole of it, for pathOf() and as its tool tip.
QListWidgetItem* appendPathEntry(QListWidget& list, const QString& path);
QString pathOf(const QListWidgetItem& entry);

} // namespace sorvane
