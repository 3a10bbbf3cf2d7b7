/*
 * Shows an insert chain as a card of rows, one for each slot whose effect the catalogue knows, and
 * turns clicks into signals. The card reads the attached list through a pointer and never changes
 * it: the receiver of a signal edits the list and then calls setPlugins, which throws the rows
 * away and builds new ones. Each row keeps the index it was built with, so rows left standing
 * after an insertion or removal would report the wrong slot.
 */
#include "audio/mixer/VstInsertChainWidget.h"

#include "audio/mixer/MixerControls.h"
#include "audio/plugins/VstPluginCatalog.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

namespace sorvane {
namespace {

QLabel* richLabel(const QString& markup, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(markup);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(alignment);
    return label;
}

QLabel* emptyChainHint()
{
    QLabel* hint = richLabel("<span style='color:#aab1c2; font-size:9pt;'>Aucun effet inséré.<br>"
                             "« + Ajouter VST » ouvre la bibliothèque.</span>");
    hint->setWordWrap(true);
    return named("emptyChain", hint);
}

} // namespace

// m_rows is created empty before the body runs, because the body places it inside the scrolled
// list. The stretch below it there keeps a short chain at the top.
VstInsertChainWidget::VstInsertChainWidget(const QString& title, QWidget* parent)
    : QFrame(parent), m_rows(column({}, {.spacing = 3, .margins = 0}))
{
    setObjectName("vstChainCard");
    setStyleSheet(theme::styleSheet("vst-chain"));
    setMinimumWidth(220);
    setMaximumWidth(320);

    QPushButton* add = mixer::key({.name = "addEffect", .text = "+ Ajouter VST", .height = 28});
    connect(add, &QPushButton::clicked, this, &VstInsertChainWidget::addRequested);
    QWidget* list = named("slotList", panel(column({m_rows, stretch()}, {.spacing = 0, .margins = 0})));

    setLayout(column(
        {
            richLabel(
                QString(
                    "<span style='color:#f5c63d; font-size:10pt; font-weight:bold; letter-spacing:1.5px;'>%1</span>")
                    .arg(title.toHtmlEscaped())),
            richLabel("<span style='color:#aab1c2; font-size:8pt;'>Compresseur • EQ • Limiteur</span>"),
            grow(named("slotArea", scrollPage(list))),
            add,
        },
        {.spacing = 6, .margins = 8}));
}

// The list is not copied, so it must stay alive while it is attached. Null detaches it and leaves
// the card without rows or hint.
void VstInsertChainWidget::attachPlugins(const QList<InsertSlot>* plugins)
{
    m_plugins = plugins;
    setPlugins();
}

void VstInsertChainWidget::setPlugins()
{
    clearLayout(m_rows);
    if (!m_plugins)
        return;
    if (m_plugins->isEmpty())
        m_rows->addWidget(emptyChainHint());
    // The index counts slots, not visible rows. If the middle one of three slots is not in the
    // catalogue, the two rows shown report 0 and 2, which are still the right places in the list.
    for (int index = 0; index < m_plugins->size(); ++index) {
        const InsertSlot& slot = m_plugins->at(index);
        if (const VstPluginInfo* plugin = VstPluginCatalog::find(slot.pluginId))
            m_rows->addWidget(createRow(index, *plugin, slot.bypassed));
    }
}

QWidget* VstInsertChainWidget::createRow(int index, const VstPluginInfo& plugin, bool bypassed)
{
    // The three texts go in with a single arg call, so a percent sign followed by a digit inside
    // one of them is not taken for a placeholder.
    QLabel* label = richLabel(QString("<span style='color:%1; font-size:9pt; font-weight:bold;'>%2</span><br>"
                                      "<span style='color:#aab1c2; font-size:7pt;'>%3</span>")
                                  .arg(plugin.colour, plugin.name, plugin.type),
                              Qt::AlignLeft | Qt::AlignVCenter);
    // In a narrow card a long name gives way, so that the buttons stay in view.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    QPushButton* edit =
        mixer::key({.name = "edit", .text = "EDIT", .toolTip = "Ouvrir l'éditeur officiel du plugin", .width = 40});
    QPushButton* bypass = mixer::key({.name = "bypass",
                                      .text = "BYP",
                                      .toolTip = "Bypass : désactive l'effet sans le retirer",
                                      .width = 34,
                                      .checkable = true});
    QPushButton* remove = mixer::key({.name = "remove", .text = "✕", .toolTip = "Retirer l'effet", .width = 20});
    // Set before the signal is connected, so that building a row for a bypassed slot does not
    // report a toggle nobody made.
    bypass->setChecked(bypassed);
    connect(edit, &QPushButton::clicked, this, [this, index] { emit editRequested(index); });
    connect(bypass, &QPushButton::toggled, this, [this, index](bool on) { emit bypassToggled(index, on); });
    connect(remove, &QPushButton::clicked, this, [this, index] { emit removeRequested(index); });

    auto* slotRow = named("vstSlot", new QFrame);
    // The sheet is a template that receives the effect's colour, so each row carries its own copy.
    slotRow->setStyleSheet(theme::styleSheet("vst-slot").arg(plugin.colour));
    slotRow->setLayout(row({grow(label), edit, bypass, remove}, {.spacing = 4, .margins = Margins(6, 4, 4, 4)}));
    return slotRow;
}

} // namespace sorvane
