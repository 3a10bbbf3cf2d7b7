/*
 * Declares the dialog that manages data sources through a DataSourceManager, which it uses but
 * does not own. The slots react to the buttons and the list, and the build methods are called
 * during construction only.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace sorvane {

class DataSourceManager;

/// Adds, removes, reloads and shows the data sources. GUI thread only.
class DataSourceDialog : public QDialog {
    Q_OBJECT

public:
    explicit DataSourceDialog(DataSourceManager* manager, QWidget* parent = nullptr);

private slots:
    void onAddSource();
    void onRemoveSource();
    void onSourceSelected(const QString& name);
    void onRefresh();

private:
    void buildUi();
    QWidget* buildSourcePanel();
    QGroupBox* buildAddForm();
    QLayout* buildPreviewPanel();

    void browse();
    void refreshList();
    void showPreview(const QString& name);
    QString currentName() const;

    // Used without a null check, and must outlive the dialog.
    DataSourceManager* m_manager;
    QListWidget* m_list;
    QLineEdit* m_name;
    QLineEdit* m_path;
    QComboBox* m_type;
    // Seconds between reloads, with 0 shown as "Off".
    QSpinBox* m_refreshSeconds;
    QGroupBox* m_addForm;
    QLabel* m_caption;
    QTableWidget* m_table;
};

} // namespace sorvane
