#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sorvane {

struct VstPluginInfo;

/// Lets the operator pick one effect of the catalogue, by category or by a search text. GUI thread only.
class VstSelectorDialog : public QDialog {
    Q_OBJECT

public:
    explicit VstSelectorDialog(QWidget* parent = nullptr);

    /// Empty unless the dialog was accepted.
    QString selectedPluginId() const { return m_selectedPluginId; }

private slots:
    void onCategoryChanged(int) { applyFilter(); }
    void onSearchChanged(const QString&) { applyFilter(); }
    void onSelectionChanged();
    void onAccept();

private:
    void buildLayout();
    void fillCategories();
    void applyFilter();
    const VstPluginInfo* currentPlugin() const;

    QComboBox* m_category;
    QLineEdit* m_search;
    QListWidget* m_list;
    QLabel* m_description;
    QLabel* m_title;
    QPushButton* m_insert;
    QString m_selectedPluginId;
};

} // namespace sorvane
