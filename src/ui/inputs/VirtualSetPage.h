#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace sorvane {

class FileField;

/// The page of InputSelectDialog on which the folder of a virtual set is chosen. GUI thread only.
class VirtualSetPage : public QWidget {
    Q_OBJECT

public:
    /// Offers the sets found in the usual places.
    explicit VirtualSetPage(QWidget* parent = nullptr);

    /// Offers these folders in the list instead.
    void showSets(const QStringList& folders);

    /// Trimmed.
    QString folder() const;

signals:
    /// A set was double-clicked, and is now folder().
    void setConfirmed();

private:
    QString pickFolder(const QString& current);
    bool choose(const QListWidgetItem* entry);

    FileField* m_folder;
    QListWidget* m_sets;
};

} // namespace sorvane
