#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace sorvane::designer {

struct PremiumTemplateEntry;

/// Picks one of the built-in templates. It builds nothing: the caller runs the chosen entry's builder.
/// GUI thread only.
class TemplateGalleryDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kCategoryRole = Qt::UserRole + 2;

    explicit TemplateGalleryDialog(QWidget* parent = nullptr);

    /// An entry of the catalogue, which outlives the dialog; null when nothing is chosen.
    const PremiumTemplateEntry* selectedEntry() const { return m_selectedEntry; }

    QListWidget* cards() const { return m_cards; }
    QListWidget* categories() const { return m_categories; }

    /// The card's picture: the entry's colours with its name, description and category.
    static QPixmap paintCardPixmap(const PremiumTemplateEntry& entry);
    /// The name as the card shows it: cut short with "…" where it is too long, since the card's tooltip and
    /// caption give it whole.
    static QString cardName(const QString& name);
    static constexpr int kCardNameWidth = 240;

public slots:
    void onSelectionChanged();
    void onItemDoubleClicked(QListWidgetItem* item);
    void onApply();
    void onFilterChanged(const QString& text);
    void onCategoryFilter(const QString& category);

private:
    void buildUi();
    void populate();
    void paintCard(const PremiumTemplateEntry& entry);
    void showDetails();
    void applyFilter();

    QLineEdit* m_search = nullptr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_cards = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_category = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    const PremiumTemplateEntry* m_selectedEntry = nullptr;
    QString m_categoryFilter;
    QString m_searchText;
};

} // namespace sorvane::designer
