/*
 * Lists the layers of one scene and edits that scene directly. The constructor picks the scene and
 * builds the fixed widgets; rebuildLayerList() then fills in the rows and the list of inputs that
 * can join. An edit changes the scene first and calls rebuildLayerList() afterwards, so what is
 * shown is read back from the scene and not tracked here. Rows count from 1 at the front, while
 * the scene's indexes count from 0 at the back: index = layer count - row number.
 */
#include "ui/properties/LayersPage.h"

#include "engine/SourceRegistry.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <ranges>

namespace sorvane {
namespace {

constexpr QSize kRowButtonSize{28, 24};

// The front is tested first, so a lone layer, row 1 of 1, gets the front's green and not the
// back's amber. Rows in between are grey.
QString badgeColor(int rowNumber, int count)
{
    if (rowNumber == 1)
        return "#22c55e";
    return rowNumber == count ? "#f59e0b" : "#4a5161";
}

QString placeSuffix(int rowNumber, int count)
{
    if (rowNumber == 1)
        return " (premier plan)";
    return rowNumber == count ? " (arrière-plan)" : "";
}

QPushButton* rowButton(const QString& text, const QString& tip, bool enabled)
{
    QPushButton* result = button(text);
    result->setFixedSize(kRowButtonSize);
    result->setToolTip(tip);
    result->setEnabled(enabled);
    result->setProperty("role", "small");
    return result;
}

} // namespace

LayersPage::LayersPage(const InputContext& context) : m_context(context)
{
    QVBoxLayout* content = page::scrolled(this);
    content->addWidget(page::title("Couches (compositing multi-entrées)"));
    QLabel* explanation = page::richLabel(
        "Empilez plusieurs entrées dans la même scène pour les composer ensemble. <b style='color:#e8eaed'>Couche 1 = "
        "premier plan</b> (au-dessus), couche N = arrière-plan (en dessous). Combinez avec le Chroma Key pour incruster "
        "un sujet sur un fond.",
        {}, "caption");
    explanation->setWordWrap(true);
    content->addWidget(explanation);

    // Chosen once and kept: the page stays on this scene even after the input's own layer has been
    // removed from it.
    m_scene = firstLayerShowing(context.scenes(), context.inputId).scene;
    // Without a scene the page ends here, and m_rows, m_group and m_addList stay null. This is why
    // rebuildLayerList() and addSelectedInput() test m_scene first.
    if (!m_scene) {
        content->addWidget(
            page::notice("Cette source n'est pas placée dans une scène — ajoutez-la d'abord à Preview ou Program."));
        content->addStretch();
        return;
    }

    m_rows = column({}, {.spacing = 4});
    m_group = group({}, m_rows);
    m_group->setProperty("role", "plain");
    m_addList = new QComboBox;
    m_addList->setMinimumWidth(220);
    QPushButton* behind = button("➕  En arrière-plan", this, [this] { addSelectedInput(End::Back); });
    behind->setToolTip("Ajouter cette entrée DERRIÈRE l'entrée courante (arrière-plan)");
    behind->setProperty("role", "addBehind");
    QPushButton* front = button("➕  Au premier plan", this, [this] { addSelectedInput(End::Front); });
    front->setToolTip("Ajouter cette entrée DEVANT l'entrée courante (premier plan)");
    front->setProperty("role", "addFront");
    for (QPushButton* each : {behind, front})
        each->setCursor(Qt::PointingHandCursor);

    content->addWidget(m_group);
    content->addLayout(
        row({plainLabel("Ajouter une entrée à cette scène :"), grow(m_addList), behind, front}, {.spacing = 6}));
    rebuildLayerList();
    content->addStretch();
}

void LayersPage::rebuildLayerList()
{
    if (!m_scene)
        return;
    clearLayout(m_rows);
    const int count = m_scene->layerCount();
    // A group box title reads "&" as a shortcut mark, so the scene's name is escaped. One arg()
    // call for both values keeps a "%2" in that name from being replaced by the count.
    m_group->setTitle(QString("Couches actives dans la scène « %1 » — %2 couche(s)")
                          .arg(escapeMnemonics(QString::fromStdString(m_scene->name())), QString::number(count)));
    // Walks the scene from its last index down. With 3 layers, row 1 shows index 2, the front, and
    // row 3 shows index 0, the back. A null layer leaves out its row without shifting the numbers
    // of the others.
    for (int rowNumber = 1; rowNumber <= count; ++rowNumber) {
        if (const auto layer = m_scene->layerAt(count - rowNumber))
            m_rows->addLayout(layerRow(rowNumber, count, *layer));
    }
    // A layer that joined or left changes which inputs can still be offered, so this list is
    // refilled together with the rows.
    fillAddList();
}

QLayout* LayersPage::layerRow(int rowNumber, int count, const Layer& layer)
{
    const int index = count - rowNumber;
    const auto source = m_context.sources ? m_context.sources->source(layer.sourceId) : nullptr;
    // A layer can outlast its input; its row then shows the source's number instead of a name.
    const QString name = source ? source->displayName() : QString::number(layer.sourceId);

    QLabel* badge = page::richLabel(QString("<b>%1</b>").arg(rowNumber));
    badge->setFixedWidth(26);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QString("QLabel { background: %1; color: #ffffff; border-radius: 13px; font-size: 12px; "
                                 "padding: 2px; font-weight: 700; }")
                             .arg(badgeColor(rowNumber, count)));
    QLabel* title = page::richLabel("<b style='color:#e8eaed'>%1</b><span style='color:#8a8f9a'>%2</span>",
                                    {name, placeSuffix(rowNumber, count)});
    title->setStyleSheet("color: #e8eaed; background: transparent; font-size: 12px;");

    // Row 1 cannot go further forward nor the last row further back, and a scene's only layer
    // cannot be removed from here.
    QPushButton* up = rowButton("▲", "Avancer (vers le premier plan)", rowNumber != 1);
    QPushButton* down = rowButton("▼", "Reculer (vers l'arrière-plan)", rowNumber < count);
    QPushButton* remove = rowButton("✖", "Retirer cette couche de la scène", count > 1);
    remove->setProperty("role", "removeLayer");
    // Each action rebuilds every row, so the captured index is current until the next one.
    connect(up, &QPushButton::clicked, this, [this, index] {
        // Forward means a higher index: in a scene of 3, row 2 goes from index 1 to 2 and becomes
        // row 1. The bound is read from the scene again, because the row's count dates from the
        // last rebuild.
        if (index + 1 < m_scene->layerCount())
            m_scene->moveLayer(index, index + 1);
        rebuildLayerList();
    });
    connect(down, &QPushButton::clicked, this, [this, index] {
        if (index > 0)
            m_scene->moveLayer(index, index - 1);
        rebuildLayerList();
    });
    connect(remove, &QPushButton::clicked, this, [this, index] {
        m_scene->removeLayer(index);
        rebuildLayerList();
    });
    return row({badge, grow(title), up, down, remove}, {.spacing = 6});
}

void LayersPage::fillAddList()
{
    m_addList->clear();
    if (m_context.sources) {
        for (const auto& [id, source] : *m_context.sources) {
            // An input already in the scene is not offered, so this list cannot add it a second
            // time.
            const bool shown = m_scene->layerShowing(id) != nullptr;
            if (source && source->isListed() && !shown)
                m_addList->addItem(QString::fromStdString(source->info().name), qulonglong(id));
        }
    }
    // Settled before the placeholder goes in, since that raises the count to 1. The placeholder
    // carries no data, so addSelectedInput() finds an invalid value and adds nothing.
    m_addList->setEnabled(m_addList->count() > 0);
    if (m_addList->count() == 0)
        m_addList->addItem("(toutes les entrées sont déjà dans la scène)");
}

void LayersPage::addSelectedInput(End end)
{
    if (!m_scene || m_addList->currentIndex() < 0)
        return;
    const QVariant data = m_addList->currentData();
    const SourceId id = SourceId(data.toULongLong());
    // Looked up again, because the input may have gone since the list was filled.
    const auto source =
        data.isValid() && id != kNoSource && m_context.sources ? m_context.sources->source(id) : nullptr;
    if (!source)
        return;
    m_scene->addLayer(std::make_shared<Layer>(id, source->info().name));
    // The new layer is taken to be at the last index, the front, so End::Front needs no move. For
    // the back it goes from there to 0: a third layer moves from index 2 to 0.
    if (end == End::Back && m_scene->layerCount() > 1)
        m_scene->moveLayer(m_scene->layerCount() - 1, 0);
    rebuildLayerList();
}

} // namespace sorvane
