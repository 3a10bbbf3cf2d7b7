/*
 * Builds the properties window of one input: a list of page names on the left, and on the right a
 * header above a stack of pages. One table pairs each name with a function that makes its page,
 * and a single loop over it fills both the list and the stack, so a row's number is also its
 * page's index. The pages are made once, at construction, and get the dialog's own context object
 * by reference. That is why the destructor deletes them before the context goes.
 */
#include "ui/properties/InputPropertiesDialog.h"

#include "ui/properties/AudioPage.h"
#include "ui/properties/ChromaKeyPage.h"
#include "ui/properties/GeneralPage.h"
#include "ui/properties/LayersPage.h"
#include "ui/properties/PositionPage.h"
#include "ui/properties/SourcePropertiesPage.h"
#include "ui/properties/UnboundPages.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QListWidget>
#include <QStackedWidget>

#include <functional>

namespace sorvane {
namespace {

struct PageEntry {
    const char* label;
    std::function<QWidget*(const InputContext&)> build;
};

// Wraps a page's constructor in a function, so that it can stand in the table beside the lambdas
// for pages that take no context.
template <typename Page>
QWidget* make(const InputContext& context)
{
    return new Page(context);
}

// The order here is the order on screen and the index in both widgets: "Général" is 0, "Couches"
// is 7. Moving an entry moves the row and its page together.
const PageEntry kPages[] = {
    {"Général", make<GeneralPage>},
    {"Propriétés", make<SourcePropertiesPage>},
    {"Réglage couleur", [](const InputContext&) { return unbound::colorPage(); }},
    {"Clé couleur", make<ChromaKeyPage>},
    {"Effets", [](const InputContext&) { return unbound::effectsPage(); }},
    {"Position", make<PositionPage>},
    {"Audio", make<AudioPage>},
    {"Couches", make<LayersPage>},
    {"Déclencheurs", [](const InputContext&) { return unbound::triggersPage(); }},
    {"Tally & Lumières", [](const InputContext&) { return unbound::tallyPage(); }},
    {"Avancé", [](const InputContext&) { return unbound::advancedPage(); }},
};

constexpr QSize kMinimumSize{900, 600};
constexpr QSize kInitialSize{1100, 820};
constexpr int kListWidth = 210;
constexpr int kRowHeight = 38;
constexpr int kHeaderHeight = 48;

} // namespace

// m_context must be filled before buildUi() runs, and must be the member rather than a temporary:
// LayersPage, for one, keeps a reference to it.
InputPropertiesDialog::InputPropertiesDialog(SourceId inputId, SourceRegistry* sources, AudioEngine* audioEngine,
                                             ChromaKeyManager* chromaKeys, InputContext::ScenesProvider scenesProvider,
                                             QWidget* parent)
    : QDialog(parent), m_context{inputId, sources, audioEngine, chromaKeys, std::move(scenesProvider)}
{
    // Both values go through one arg() call, so a "%1" inside the input's name stays plain text.
    setWindowTitle(
        QString("Input: %1 %2").arg(QString::number(inputId), QString::fromStdString(m_context.info().name)));
    setMinimumSize(kMinimumSize);
    resizeWithinScreen(*this, kInitialSize);
    if (parent)
        centreOver(*this, *parent);
    buildUi();
}

// The pages go first, while the context that their handlers use still exists: a field that loses its focus on the
// way out still sends its edit.
InputPropertiesDialog::~InputPropertiesDialog()
{
    delete m_pageStack;
}

void InputPropertiesDialog::buildUi()
{
    setStyleSheet(theme::styleSheet("input-properties"));

    m_pageList = named("tabList", new QListWidget);
    m_pageList->setFixedWidth(kListWidth);
    m_pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageStack = new QStackedWidget;
    for (const PageEntry& entry : kPages) {
        auto* item = new QListWidgetItem(entry.label, m_pageList);
        item->setSizeHint({kListWidth, kRowHeight});
        QWidget* page = entry.build(m_context);
        page->setObjectName("pagePanel");
        // A plain QWidget subclass paints its style sheet's background only with this attribute.
        page->setAttribute(Qt::WA_StyledBackground);
        // The stack becomes the page's parent here, so deleting the stack deletes the pages.
        m_pageStack->addWidget(page);
    }
    // Selecting the row before the connection exists loses nothing, because the stack already
    // shows its first page, index 0.
    m_pageList->setCurrentRow(0);
    connect(m_pageList, &QListWidget::currentRowChanged, m_pageStack, &QStackedWidget::setCurrentIndex);

    QWidget* right =
        named("pagePanel", panel(column({buildHeader(), grow(m_pageStack)}, {.spacing = 0, .margins = 0})));
    right->setAttribute(Qt::WA_StyledBackground);
    setLayout(row({m_pageList, grow(right)}, {.spacing = 0, .margins = 0}));
}

QWidget* InputPropertiesDialog::buildHeader()
{
    // Asked once: the header keeps the name that the input had when the dialog was built.
    const auto source = m_context.source();
    QLabel* name = named("headerName", plainLabel(source ? source->displayName() : "Inconnu"));
    QLabel* badge = named("headerBadge", plainLabel(QString("ID %1").arg(m_context.inputId)));
    QWidget* header =
        named("header", panel(row({aligned(name, Qt::AlignVCenter), aligned(badge, Qt::AlignVCenter), stretch()},
                                  {.spacing = 10, .margins = Margins(20, 0, 20, 0)})));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(kHeaderHeight);
    return header;
}

} // namespace sorvane
