// Only the tests reach this file: nothing in the program uses it yet.
#include "ui/scene/SourceListPanel.h"

#include "engine/SourceRegistry.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Naming.h"
#include "widgets/Theme.h"

#include <QListWidget>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace sorvane {
namespace {

// Starting, stalled and recovering share one amber, so the dot does not tell them apart; the state
// number in the tooltip does. States not named here are grey.
QColor stateColor(SourceState state)
{
    switch (state) {
    case SourceState::Active:
        return {0x50, 0xc8, 0x50};
    case SourceState::Error:
        return {0xdc, 0x3c, 0x3c};
    case SourceState::Starting:
    case SourceState::Stalled:
    case SourceState::Recovering:
        return {0xdc, 0xb4, 0x00};
    default:
        return {0x64, 0x64, 0x78};
    }
}

QIcon stateDot(SourceState state)
{
    QImage dot(10, 10, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever was in its memory, so without this the corners around the dot
    // would show stray pixels.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(stateColor(state));
    // The circle runs from 1 to 9 in an image of 10, which leaves a pixel on each side for the
    // smoothed edge.
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    // Ends the painting before the image is read for the pixmap.
    painter.end();
    return QIcon(QPixmap::fromImage(dot));
}

bool contains(const std::vector<SourceId>& ids, SourceId id)
{
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

SourceListPanel::SourceListPanel(QWidget* parent) : QWidget(parent)
{
    buildUi();
}

void SourceListPanel::buildUi()
{
    setStyleSheet(theme::styleSheet("side-panels"));
    m_list = new QListWidget;
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A drag moves entries only and the registry is not told, so an entry is known by the id it
    // carries and not by its row.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    connect(m_list, &QListWidget::customContextMenuRequested, this, &SourceListPanel::onContextMenu);
    connect(m_list, &QListWidget::itemClicked, this, &SourceListPanel::onItemClicked);
    m_addButton = named("addButton", button("+ Add Source"));
    connect(m_addButton, &QPushButton::clicked, this, &SourceListPanel::addSourceRequested);
    setLayout(column(
        {named("heading", plainLabel("SOURCES")), grow(m_list), row({grow(m_addButton)}, {.spacing = 4, .margins = 0})},
        {.spacing = 4, .margins = 4}));
}

// Builds the entries anew from a snapshot of each input's name, size and state. They start without
// tally colours, so a caller that wants the tally shown follows up with updateTallyColours().
void SourceListPanel::refresh()
{
    m_list->clear();
    // Only a missing registry brings up this entry; a registry without inputs leaves the list
    // empty.
    if (!m_registry) {
        auto* none = new QListWidgetItem("No sources", m_list);
        none->setFlags(none->flags() & ~Qt::ItemIsEnabled);
        none->setForeground(QColor(0x50, 0x50, 0x64));
        return;
    }
    for (const auto& [id, source] : *m_registry) {
        if (!source)
            continue;
        const SourceInfo info = source->info();
        const SourceState state = source->state();
        QString text = QString::fromStdString(info.name);
        // An input without a picture size shows its name alone: 1920 by 1080 adds " (1920x1080)",
        // while 0 by 0 adds nothing.
        if (info.width >= 1 && info.height >= 1)
            text += QString(" (%1x%2)").arg(info.width).arg(info.height);
        auto* item = new QListWidgetItem(stateDot(state), text, m_list);
        item->setData(Qt::UserRole, uint(id));
        item->setToolTip(QString("ID: %1  State: %2").arg(id).arg(int(state)));
    }
}

// Both lists replace the former ones whole, so each call must name every input on program and on
// preview.
void SourceListPanel::setTally(std::vector<SourceId> programIds, std::vector<SourceId> previewIds)
{
    m_programIds = std::move(programIds);
    m_previewIds = std::move(previewIds);
    updateTallyColours();
}

void SourceListPanel::updateTallyColours()
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const SourceId id = item->data(Qt::UserRole).toUInt();
        // Program is tested first, so an input that is on both shows red.
        if (contains(m_programIds, id)) {
            item->setBackground(QColor(0x3c, 0x0a, 0x0a));
            item->setForeground(QColor(0xff, 0x64, 0x64));
        } else if (contains(m_previewIds, id)) {
            item->setBackground(QColor(0x0a, 0x32, 0x14));
            item->setForeground(QColor(0x50, 0xe6, 0x6e));
        } else {
            // Set explicitly, because an entry that has left program or preview would otherwise
            // keep its former colours.
            item->setBackground(Qt::transparent);
            item->setForeground(QColor(0xc8, 0xc8, 0xd2));
        }
    }
}

void SourceListPanel::onItemClicked(QListWidgetItem* item)
{
    emit sourceSelected(item->data(Qt::UserRole).toUInt());
}

void SourceListPanel::onContextMenu(QPoint pos)
{
    QListWidgetItem* item = m_list->itemAt(pos);
    if (!item)
        return;
    QMenu menu;
    menu.addAction("Remove");
    menu.addAction("Properties");
    // exec() returns null when the menu is dismissed. The choice travels as its label, so the
    // "Remove" added above and the one compared in runContextAction() must stay the same.
    if (const QAction* chosen = menu.exec(m_list->mapToGlobal(pos)))
        runContextAction(item, chosen->text());
}

void SourceListPanel::runContextAction(QListWidgetItem* item, const QString& action)
{
    // "Properties" is offered but opens nothing.
    if (action != "Remove" || !m_registry)
        return;
    // Read before refresh(), which deletes the entry; the item must not be used after that, here
    // or in the caller.
    const SourceId id = item->data(Qt::UserRole).toUInt();
    if (const auto source = m_registry->source(id)) {
        source->stop();
        m_registry->removeSource(id);
    }
    // Sent even when the registry no longer had the input, and before the list is rebuilt.
    emit sourceRemoved(id);
    refresh();
}

} // namespace sorvane
