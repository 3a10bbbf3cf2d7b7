/*
 * Stacks a heading and three clocks in a column and passes the clocks' changes on through one
 * signal of the panel.
 */
#include "app/monitors/ProductionClocksPanel.h"

#include "app/monitors/ClockWidget.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

namespace sorvane {
namespace {

constexpr int kClockCount = 3;
constexpr QSize kInitialSize{300, 520};

} // namespace

ProductionClocksPanel::ProductionClocksPanel(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Production Clocks");
    setObjectName("productionClocks");
    // Without this attribute a subclass of QWidget does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("production-clocks"));
    setMinimumSize(280, 480);

    QLabel* heading = plainLabel(windowTitle());
    heading->setObjectName("heading");
    QVBoxLayout* layout = column({heading}, {.spacing = 6, .margins = 8});
    for (int index = 0; index < kClockCount; ++index) {
        auto* clock = new ClockWidget(index);
        connect(clock, &ClockWidget::clockValueChanged, this, &ProductionClocksPanel::clockValueChanged);
        layout->addWidget(clock);
    }
    layout->addStretch();
    setLayout(layout);
}

QSize ProductionClocksPanel::sizeHint() const
{
    // Takes the larger value in each direction: a layout that asks for 260×600 gets 300×600.
    return QWidget::sizeHint().expandedTo(kInitialSize);
}

} // namespace sorvane
