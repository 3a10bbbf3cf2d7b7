/*
 * Builds the camera tab: a row of speeds, a grid of preset cells and the GO and Cut buttons, which
 * drive one VirtualSetSource. A click on a cell only selects it; GO or a double click then moves
 * the camera there over currentDurationMs(), and Cut jumps at once. A right click opens the
 * preset's editor. A timer reads the camera's state back from the source to restyle the cells.
 */
#include "virtualsets/panels/VirtualSetCameraTab.h"

#include "virtualsets/VirtualSetSource.h"
#include "virtualsets/panels/DurationSpin.h"
#include "virtualsets/panels/VirtualSetPreviewWidget.h"
#include "virtualsets/panels/VirtualSetZoomEditor.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>

namespace sorvane {
namespace {

// Indexed by the button ids of the speed row, so the order must match kSpeedButtons. The last
// entry is only the custom duration's starting value and fallback.
constexpr int kSpeedDurations[] = {200, 500, 1000, 4000};
constexpr int kCustomSpeed = 3;
constexpr std::chrono::milliseconds kStyleInterval{100};

struct SpeedButton {
    const char* text;
    const char* tooltip;
};

constexpr SpeedButton kSpeedButtons[] = {
    {"F", "Rapide — 200 ms"},
    {"M", "Moyen — 500 ms"},
    {"S", "Lent — 1000 ms"},
    {"C", "Personnalisé — utiliser la minuterie à droite pour définir la durée."},
};

} // namespace

ClickableThumb::ClickableThumb(int index, QWidget* parent) : QPushButton(parent), m_index(index)
{
    setFlat(true);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setObjectName("presetThumb");
}

VirtualSetCameraTab::VirtualSetCameraTab(VirtualSetSource* source) : m_source(source)
{
    auto* goButton = button("GO", this, &VirtualSetCameraTab::animateToSelected);
    goButton->setObjectName("goButton");
    goButton->setToolTip("Animer vers le préréglage sélectionné avec la vitesse F/M/S/C\net la transition Pellora "
                         "globale active (Ctrl+N).");
    auto* cutButton = button("Cut", this, &VirtualSetCameraTab::cutToSelected);
    cutButton->setObjectName("cutButton");
    cutButton->setToolTip("Accrochage instantané sur le préréglage sélectionné (aucune animation).");
    for (QPushButton* action : {goButton, cutButton})
        action->setFixedHeight(28);
    QLabel* hint = plainLabel("Clic droit sur un préréglage pour modifier zoom / panoramique / rotation");
    hint->setObjectName("presetHint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    setLayout(column(
        {buildSpeedRow(), buildPresetGrid(), row({grow(goButton), grow(cutButton)}, {.spacing = 4}), hint, stretch()},
        {.spacing = 6, .margins = 6}));
    // Cells are counted from 0 here, while selectZoom() and the preset editor count from 1, hence
    // the + 1 at those calls.
    m_selectedPreset = m_source ? std::clamp(m_source->currentPreset(), 0, kPresetCells - 1) : 0;
    styleCell();

    // Moves advance in the source and can end without any event in this tab, so the cells follow
    // by polling; a coarse timer is exact enough for a highlight.
    m_styleTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_styleTimer, &QTimer::timeout, this, &VirtualSetCameraTab::styleCell);
    m_styleTimer.start(kStyleInterval);
}

void VirtualSetCameraTab::fitNumbers()
{
    for (QLabel* number : m_numbers) {
        // The number labels sit in no layout that would size them. Polishing first applies the
        // style sheet's font, so that adjustSize() measures the text as it will be drawn.
        number->ensurePolished();
        number->adjustSize();
    }
}

QWidget* VirtualSetCameraTab::buildSpeedRow()
{
    m_speedButtons = new QButtonGroup(this);
    m_speedButtons->setExclusive(true);
    QHBoxLayout* speeds = row({}, {.spacing = 3, .margins = 0});
    for (int mode = 0; mode < int(std::size(kSpeedButtons)); ++mode) {
        QPushButton* speed = button(kSpeedButtons[mode].text);
        speed->setObjectName("speedButton");
        speed->setToolTip(kSpeedButtons[mode].tooltip);
        speed->setCheckable(true);
        speed->setFixedSize(28, 26);
        m_speedButtons->addButton(speed, mode);
        speeds->addWidget(speed);
    }
    // Checking a button from code emits no idClicked, so setSpeedMode() does not run here.
    m_speedButtons->button(1)->setChecked(true);
    connect(m_speedButtons, &QButtonGroup::idClicked, this, &VirtualSetCameraTab::setSpeedMode);

    m_duration = new DurationSpin;
    // The range must come before the value: a spin box starts with a maximum of 99, which would
    // cut 4000 down.
    m_duration->setRange(100, 3600000);
    m_duration->setSingleStep(100);
    m_duration->setValue(kSpeedDurations[kCustomSpeed]);
    m_duration->setAlignment(Qt::AlignCenter);
    m_duration->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_duration->setFixedWidth(56);
    m_duration->setToolTip("Durée personnalisée (mm:ss).\nUtilisée par la vitesse C (Custom). Accepte "
                           "«\u00a0mm:ss\u00a0» ou millisecondes.");
    speeds->addSpacing(6);
    speeds->addWidget(m_duration);
    speeds->addStretch();
    return panel(speeds);
}

QWidget* VirtualSetCameraTab::buildPresetGrid()
{
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kPresetCells; ++i) {
        auto* cell = new QFrame;
        cell->setObjectName("presetCell");
        cell->setProperty("presetIndex", i);
        cell->setFixedSize(82, 48);
        auto* preview = new VirtualSetPreviewWidget(m_source, VirtualSetPreviewWidget::Preset);
        preview->setShowBadge(false);
        preview->setTickInterval(0);
        preview->setPresetIndex(i + 1);
        preview->setFixedSize(78, 44);
        preview->setCursor(Qt::PointingHandCursor);
        cell->setLayout(column({preview}, {.spacing = 0, .margins = 2}));

        QLabel* number = plainLabel(QString::number(i + 1));
        number->setObjectName("presetNumber");
        number->setParent(cell);
        number->move(2, 2);
        number->raise();
        m_numbers[size_t(i)] = number;

        // Stacked last, over the preview and the number, so that the mouse reaches the thumb
        // anywhere on the cell. The event filter adds the double click and the right button, which
        // clicked() does not tell apart.
        auto* thumb = new ClickableThumb(i, cell);
        thumb->setGeometry(cell->rect());
        thumb->raise();
        thumb->installEventFilter(this);
        connect(thumb, &QPushButton::clicked, this, [this, i] { selectPreset(i); });
        connect(thumb, &QPushButton::released, thumb, [thumb, cell] { thumb->setGeometry(cell->rect()); });

        m_cells[size_t(i)] = cell;
        m_previews[size_t(i)] = preview;
        m_thumbs[size_t(i)] = thumb;
        grid->addWidget(cell, i / 4, i % 4);
    }
    return panel(grid);
}

// Leaves the camera where it is. Styling at once spares the wait for the next timer tick.
void VirtualSetCameraTab::selectPreset(int index)
{
    m_selectedPreset = std::clamp(index, 0, kPresetCells - 1);
    styleCell();
}

void VirtualSetCameraTab::animateToSelected()
{
    if (m_source)
        m_source->selectZoom(m_selectedPreset + 1, currentDurationMs());
}

void VirtualSetCameraTab::cutToSelected()
{
    if (m_source)
        m_source->selectZoomNow(m_selectedPreset + 1);
}

void VirtualSetCameraTab::selectAndGo(int index)
{
    selectPreset(index);
    animateToSelected();
}

void VirtualSetCameraTab::setSpeedMode(int mode)
{
    m_speedMode = std::clamp(mode, 0, kCustomSpeed);
    if (!m_duration)
        return;
    // The custom speed keeps whatever the field shows, so switching from F to C starts at 200 ms.
    if (m_speedMode == kCustomSpeed) {
        m_duration->setEnabled(true);
        return;
    }
    // Showing a fixed duration must not reach listeners as if the user had edited the field.
    const QSignalBlocker quiet(m_duration);
    m_duration->setValue(kSpeedDurations[m_speedMode]);
    m_duration->setEnabled(false);
}

// Fixed speeds read the table, not the field, and modes outside it are held to its ends: -1 gives
// 200.
int VirtualSetCameraTab::currentDurationMs() const
{
    if (m_speedMode == kCustomSpeed)
        return m_duration ? m_duration->value() : kSpeedDurations[kCustomSpeed];
    if (m_speedMode < 0)
        return kSpeedDurations[0];
    return kSpeedDurations[std::min(m_speedMode, kCustomSpeed)];
}

void VirtualSetCameraTab::styleCell()
{
    if (!m_source)
        return;
    const int current = m_source->currentPreset();
    const int target = m_source->targetPreset();
    const bool moving = m_source->moveProgress() < 1 && current != target;
    for (int i = 0; i < kPresetCells; ++i) {
        // The camera's states win over the selection. Moving from cell 1 to cell 4 with cell 6
        // selected gives leaving, target and selected; if cell 4 is the selected one, it still
        // reads target.
        QString state = "idle";
        if (moving && i == target)
            state = "target";
        else if (moving && i == current)
            state = "leaving";
        else if (!moving && i == current)
            state = "current";
        else if (i == m_selectedPreset)
            state = "selected";
        if (QFrame* cell = m_cells[size_t(i)])
            theme::setStyleState(cell, "cellState", state);
    }
}

bool VirtualSetCameraTab::eventFilter(QObject* watched, QEvent* event)
{
    const auto thumb = std::find(m_thumbs.begin(), m_thumbs.end(), watched);
    if (thumb == m_thumbs.end())
        return QWidget::eventFilter(watched, event);
    const int index = int(thumb - m_thumbs.begin());
    // Null for anything but a mouse event. Each condition below tests the type first, so the
    // pointer is used only when the cast succeeded.
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    // The first click of the pair has already selected the cell. Returning true keeps the button
    // from taking the second press as another click.
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
        selectAndGo(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        selectPreset(index);
        editPreset(index);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VirtualSetCameraTab::editPreset(int index)
{
    if (!m_source)
        return;
    VirtualSetZoomEditor editor(m_source, index + 1, this);
    // exec() returns only once the editor closes, but its event loop keeps the style timer
    // running. The previews are repainted afterwards, as the preset may now look different.
    editor.exec();
    for (VirtualSetPreviewWidget* preview : m_previews)
        preview->update();
}

} // namespace sorvane
