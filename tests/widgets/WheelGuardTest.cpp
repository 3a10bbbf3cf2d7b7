#include "support/Process.h"
#include "support/Wait.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace sorvane {
namespace {

/// One notch of the real mouse wheel, away from the operator, over the middle of @p widget. It comes from the X server,
/// so it travels up through the widgets under the pointer as the operator's does.
void turnWheelOver(const QWidget& widget)
{
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    test::run("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "5"});
}

/// A page taller than its window, as the properties pages are on a laptop's screen, with a control of each kind.
TEST(WheelGuard, ScrollsThePageUntilTheControlUnderThePointerHasTheFocus)
{
    auto* elsewhere = new QPushButton("Ailleurs");
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(-180, 180);
    auto* spinBox = new QSpinBox;
    spinBox->setRange(0, 100);
    spinBox->setValue(50);
    auto* comboBox = new QComboBox;
    comboBox->addItems({"Vert", "Bleu", "Rouge"});
    comboBox->setCurrentIndex(1);
    QScrollArea* page =
        scrollPage(panel(column({elsewhere, gap(300), slider, gap(300), spinBox, gap(300), comboBox, gap(3000)})));
    page->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    page->setGeometry(40, 40, 400, 300);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    const QScrollBar& scroll = *page->verticalScrollBar();

    const std::tuple<const char*, QWidget*, std::function<int()>> controls[] = {
        {"slider", slider, [&] { return slider->value(); }},
        {"spin box", spinBox, [&] { return spinBox->value(); }},
        {"combo box", comboBox, [&] { return comboBox->currentIndex(); }},
    };
    for (const auto& [name, control, value] : controls) {
        page->ensureWidgetVisible(control, 0, 100);
        elsewhere->setFocus();
        const int before = value();
        const int scrolledTo = scroll.value();
        turnWheelOver(*control);
        EXPECT_TRUE(test::waitFor([&] { return scroll.value() > scrolledTo; }, std::chrono::seconds(10))) << name;
        EXPECT_EQ(value(), before) << name;
        EXPECT_FALSE(control->hasFocus()) << name;

        page->ensureWidgetVisible(control, 0, 100);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << name;
        turnWheelOver(*control);
        EXPECT_TRUE(test::waitFor([&] { return value() != before; }, std::chrono::seconds(10))) << name;
    }
    delete page;
}

} // namespace
} // namespace sorvane
