/*
 * Shows the built-in templates as painted cards and lets the user narrow them by category and
 * search text, then pick one. The constructor builds the widgets, fills both lists from the
 * catalogue and shows an empty preview. Selecting a card turns the id stored in its item into
 * m_selectedEntry, which drives the preview and the apply button; the filters only hide cards.
 * Applying or double-clicking accepts the dialog, after which the caller reads selectedEntry().
 * Cancelling leaves that pointer as it was, so the dialog's result has to be checked first.
 */
#include "designer/editor/TemplateGalleryDialog.h"

#include "designer/catalogue/PremiumCatalogue.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

namespace sorvane::designer {
namespace {

// The logical card size, shared by the list's icons and the pixmap. paintCardPixmap() also holds
// numbers that follow from it, such as the 160 high strip and the 279 by 159 border, so they have
// to change together.
constexpr QSize kCardSize{280, 160};
const QString kAllCategories = "✨ Tous les modèles";

QFrame* frame(const char* name, QLayout* layout)
{
    auto* result = new QFrame;
    result->setObjectName(name);
    result->setLayout(layout);
    return result;
}

QLabel* named(QLabel* label, const char* name, bool wrap = false)
{
    label->setObjectName(name);
    label->setWordWrap(wrap);
    return label;
}

QFont cardFont(int pixels, int weight = QFont::Normal)
{
    QFont font("Segoe UI");
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

TemplateGalleryDialog::TemplateGalleryDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Galerie de modèles premium");
    setModal(true);
    resize(1040, 640);
    setMinimumSize(880, 560);
    buildUi();
    setStyleSheet(theme::styleSheet("designer-gallery"));
    populate();
    showDetails();
}

void TemplateGalleryDialog::buildUi()
{
    setObjectName("templateGalleryRoot");
    m_search = new QLineEdit;
    m_search->setObjectName("gallerySearch");
    m_search->setPlaceholderText("🔍  Rechercher un modèle...");
    m_search->setClearButtonEnabled(true);
    m_search->setFixedSize(260, 34);

    m_categories = new QListWidget;
    m_categories->setObjectName("galleryCategories");
    m_categories->setFixedWidth(160);
    m_categories->setFocusPolicy(Qt::NoFocus);

    m_cards = new QListWidget;
    m_cards->setObjectName("galleryCards");
    m_cards->setViewMode(QListView::IconMode);
    m_cards->setMovement(QListView::Static);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setSpacing(10);
    m_cards->setIconSize(kCardSize);
    m_cards->setGridSize({300, 210});
    m_cards->setWordWrap(true);
    m_cards->setUniformItemSizes(false);
    m_cards->setFlow(QListView::LeftToRight);
    m_cards->setSelectionMode(QAbstractItemView::SingleSelection);

    m_category = named(plainLabel(), "previewCat", true);
    m_name = named(plainLabel(), "previewName", true);
    m_description = named(plainLabel(), "previewDesc", true);
    QFrame* details = frame("galleryPreview", column({named(plainLabel("APERÇU"), "previewHeader"), m_category, m_name,
                                                      m_description, stretch(),
                                                      named(plainLabel("Double-cliquez sur une carte pour "
                                                                       "l'appliquer immédiatement."),
                                                            "previewHint", true)},
                                                     {.spacing = 10, .margins = 16}));
    details->setFixedWidth(240);

    m_cancel = button("Annuler", this, &QDialog::reject);
    m_cancel->setObjectName("secondaryBtn");
    m_cancel->setFixedHeight(36);
    m_apply = button("✓  Appliquer le modèle", this, &TemplateGalleryDialog::onApply);
    m_apply->setObjectName("primaryBtn");
    m_apply->setFixedHeight(36);
    m_apply->setDefault(true);
    m_apply->setEnabled(false);

    QFrame* header = frame(
        "galleryHeader",
        row({column({named(plainLabel("✨ Modèles premium"), "galleryTitle"),
                     named(plainLabel("Choisissez un modèle ultra-moderne prêt à être édité"), "gallerySubtitle")},
                    {.spacing = 2, .margins = 0}),
             stretch(), m_search},
            {.spacing = 14, .margins = Margins(24, 10, 24, 10)}));
    header->setFixedHeight(68);
    QFrame* footer =
        frame("galleryFooter",
              row({named(plainLabel(QString("%1 modèles disponibles").arg(premiumTemplateCatalogue().size())),
                         "galleryCount"),
                   stretch(), m_cancel, m_apply},
                  {.spacing = 10, .margins = Margins(24, 10, 24, 10)}));
    footer->setFixedHeight(58);
    QFrame* centre = frame("galleryCentral", row({m_categories, grow(m_cards), details},
                                                 {.spacing = 12, .margins = Margins(16, 12, 16, 12)}));
    setLayout(column({header, grow(centre), footer}, {.spacing = 0, .margins = 0}));

    connect(m_cards, &QListWidget::itemSelectionChanged, this, &TemplateGalleryDialog::onSelectionChanged);
    connect(m_cards, &QListWidget::itemDoubleClicked, this, &TemplateGalleryDialog::onItemDoubleClicked);
    connect(m_search, &QLineEdit::textChanged, this, &TemplateGalleryDialog::onFilterChanged);
    // The current item is null when the list loses it, for instance on a clear; the filter then
    // stays as it is.
    connect(m_categories, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (current)
            onCategoryFilter(current->data(kCategoryRole).toString());
    });
}

void TemplateGalleryDialog::populate()
{
    m_categories->clear();
    auto* all = new QListWidgetItem(kAllCategories, m_categories);
    // The first row stores a null string, which applyFilter() takes as no category limit; the
    // other rows store the category itself.
    all->setData(kCategoryRole, QString());
    all->setSizeHint({140, 34});
    for (const QString& category : premiumTemplateCategories()) {
        auto* item = new QListWidgetItem(category, m_categories);
        item->setData(kCategoryRole, category);
        item->setSizeHint({140, 34});
    }
    // This already reaches onCategoryFilter() through the connection made in buildUi(). The cards
    // come afterwards, so on the first fill it only sets the filter over an empty list.
    m_categories->setCurrentRow(0);
    m_cards->clear();
    for (const PremiumTemplateEntry& entry : premiumTemplateCatalogue())
        paintCard(entry);
}

// Measures with the font and the width that paintCardPixmap() uses for the name, 18 pixels bold
// and 240 wide. If one side changed alone, the name would be clipped or shortened too early.
QString TemplateGalleryDialog::cardName(const QString& name)
{
    return QFontMetrics(cardFont(18, 700)).elidedText(name, Qt::ElideRight, kCardNameWidth);
}

QPixmap TemplateGalleryDialog::paintCardPixmap(const PremiumTemplateEntry& entry)
{
    // Twice the card size with a pixel ratio of 2: the pixmap holds 560 by 320 pixels, yet the
    // painter works in 280 by 160 units. The ratio has to be set before the painter starts.
    QPixmap pixmap(kCardSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF card(QPointF(0, 0), kCardSize);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);

    QLinearGradient background(card.topLeft(), card.bottomRight());
    background.setColorAt(0, entry.gradientStart);
    background.setColorAt(1, entry.gradientEnd);
    painter.fillPath(shape, background);

    QPainterPath strip;
    strip.addRoundedRect(QRectF(0, 0, 8, 160), 4, 4);
    QPainterPath squareEdge;
    // Covers x 6 to 8 over the full height, so the united strip has rounded corners on the left
    // and a straight right edge.
    squareEdge.addRect(QRectF(6, 0, 2, 160));
    painter.fillPath(strip.united(squareEdge), entry.accentColor);

    QRadialGradient sheen(QPointF(30, 20), 120);
    sheen.setColorAt(0, QColor(255, 255, 255, 40));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(shape, sheen);

    painter.setPen(QColor(232, 232, 242));
    painter.setFont(cardFont(18, 700));
    painter.drawText(QRectF(22, 18, 240, 30), Qt::AlignLeft | Qt::AlignVCenter, cardName(entry.name));
    painter.setPen(QColor(200, 205, 220, 220));
    painter.setFont(cardFont(12));
    painter.drawText(QRectF(22, 50, 240, 40), Qt::AlignLeft | Qt::TextWordWrap, entry.description);
    QFont categoryFont = cardFont(10, 700);
    categoryFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    painter.setPen(entry.accentColor);
    painter.setFont(categoryFont);
    painter.drawText(QRectF(22, 130, 236, 20), Qt::AlignRight | Qt::AlignVCenter, entry.category.toUpper());

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // The pen is 1 wide and centred on the outline, so the half unit inset puts it on 0 to 1 at
    // the left and 279 to 280 at the right, wholly inside the pixmap.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 279, 159), 10, 10);
    return pixmap;
}

// Passing m_cards to the item's constructor appends the card and gives the list ownership. The
// item text is the full name, which applyFilter() searches even where the picture shows a
// shortened one.
void TemplateGalleryDialog::paintCard(const PremiumTemplateEntry& entry)
{
    auto* item = new QListWidgetItem(QIcon(paintCardPixmap(entry)), entry.name, m_cards);
    item->setData(kIdRole, entry.id);
    item->setData(kCategoryRole, entry.category);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The tooltip is rich text, so the catalogue's strings are escaped. One arg() call with three
    // values fills the places in a single pass, so a %2 inside a name is not replaced.
    item->setToolTip(
        QString("<b>%1</b><br/><span style='color:#b0b0c0;'>%2</span><br/><br/><i>%3</i>")
            .arg(entry.name.toHtmlEscaped(), entry.description.toHtmlEscaped(), entry.category.toHtmlEscaped()));
    item->setHidden(false);
}

void TemplateGalleryDialog::showDetails()
{
    if (m_selectedEntry) {
        m_category->setText(m_selectedEntry->category.toUpper());
        m_name->setText(m_selectedEntry->name);
        m_description->setText(m_selectedEntry->description);
        m_category->setStyleSheet(QString("color: %1; font-size: 10px; font-weight: bold; letter-spacing: 1.6px;")
                                      .arg(m_selectedEntry->accentColor.name(QColor::HexRgb)));
    } else {
        m_category->setText("—");
        m_name->setText("Aucun modèle sélectionné");
        m_description->setText("Cliquez sur une carte pour voir son aperçu.");
    }
}

// Single selection gives at most one item. An empty selection, or an id for which the lookup gives
// null, disables the apply button and brings back the placeholder texts.
void TemplateGalleryDialog::onSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_cards->selectedItems();
    m_selectedEntry =
        selected.isEmpty() ? nullptr : findPremiumTemplate(selected.constFirst()->data(kIdRole).toString());
    m_apply->setEnabled(m_selectedEntry != nullptr);
    showDetails();
}

// Looks the entry up from the clicked item itself rather than relying on the selection signal.
// With no entry found the dialog stays open.
void TemplateGalleryDialog::onItemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    m_selectedEntry = findPremiumTemplate(item->data(kIdRole).toString());
    if (m_selectedEntry)
        accept();
}

void TemplateGalleryDialog::onApply()
{
    if (m_selectedEntry)
        accept();
}

// Trimming makes a text of spaces count as no search, so the whole category shows again.
void TemplateGalleryDialog::onFilterChanged(const QString& text)
{
    m_searchText = text.trimmed();
    applyFilter();
}

void TemplateGalleryDialog::onCategoryFilter(const QString& category)
{
    m_categoryFilter = category;
    applyFilter();
}

// A card shows when it passes both filters, and an empty filter passes everything. The category
// must match exactly, while the search ignores case and looks in the name and the category, not
// the description. With the category Sport and the search news, a card News in the category Info
// is hidden.
void TemplateGalleryDialog::applyFilter()
{
    for (int i = 0; i < m_cards->count(); ++i) {
        QListWidgetItem* card = m_cards->item(i);
        const QString category = card->data(kCategoryRole).toString();
        const bool inCategory = m_categoryFilter.isEmpty() || category == m_categoryFilter;
        const bool matches = m_searchText.isEmpty() || card->text().contains(m_searchText, Qt::CaseInsensitive) ||
                             category.contains(m_searchText, Qt::CaseInsensitive);
        card->setHidden(!(inCategory && matches));
    }
}

} // namespace sorvane::designer
