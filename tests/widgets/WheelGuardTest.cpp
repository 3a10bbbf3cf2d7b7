#include "widgets/WheelGuard.h"
#include "support/Process.h"
#include "support/Wait.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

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

/// A control of the program's own that counts the wheel's turns.
class Knob : public QWidget {
public:
    Knob()
    {
        setFixedSize(60, 60);
        setFocusPolicy(Qt::StrongFocus);
        guardWheel(*this);
    }
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++turns;
        event->accept();
    }
};

/// A page taller than its window, as the properties pages are on a laptop's screen, with a control of each kind.
TEST(WheelGuard, ScrollsThePageUntilTheControlUnderThePointerHasTheFocus)
{
    auto* elsewhere = new QPushButton("Ailleurs");
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(-180, 180);
    auto* spinBox = new QSpinBox;
    spinBox->setRange(0, 100);
    spinBox->setValue(50);
    auto* knob = new Knob;
    auto* comboBox = new QComboBox;
    comboBox->addItems({"Vert", "Bleu", "Rouge"});
    comboBox->setCurrentIndex(1);
    QScrollArea* page = scrollPage(
        panel(column({elsewhere, gap(300), slider, gap(300), knob, gap(300), spinBox, gap(300), comboBox, gap(3000)})));
    page->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    page->setGeometry(40, 40, 400, 300);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    const QScrollBar& scroll = *page->verticalScrollBar();

    const std::tuple<const char*, QWidget*, std::function<int()>> controls[] = {
        {"slider", slider, [&] { return slider->value(); }},
        {"control of our own", knob, [&] { return knob->turns; }},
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

        // The focus that an opening window hands its first control is not the operator's choice.
        control->setFocus(Qt::OtherFocusReason);
        page->ensureWidgetVisible(control, 0, 100);
        const int scrolledAgain = scroll.value();
        turnWheelOver(*control);
        EXPECT_TRUE(test::waitFor([&] { return scroll.value() > scrolledAgain; }, std::chrono::seconds(10))) << name;
        EXPECT_EQ(value(), before) << name;

        page->ensureWidgetVisible(control, 0, 100);
        elsewhere->setFocus();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << name;
        turnWheelOver(*control);
        EXPECT_TRUE(test::waitFor([&] { return value() != before; }, std::chrono::seconds(10))) << name;
    }
    delete page;
}

TEST(WheelGuard, TheClickThatGivesASliderTheWheelLeavesItsValue)
{
    QSlider slider(Qt::Vertical);
    slider.setRange(0, 1000);
    slider.setValue(750);
    slider.setFixedSize(30, 300);
    slider.show();
    slider.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&slider));
    const QPoint besideTheHandle(15, 280);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, besideTheHandle);
    EXPECT_TRUE(slider.hasFocus());
    EXPECT_EQ(slider.value(), 750);
    QTest::mouseClick(&slider, Qt::LeftButton, {}, besideTheHandle);
    EXPECT_LT(slider.value(), 750) << "once chosen, a click steps as usual";
}

} // namespace
} // namespace sorvane
