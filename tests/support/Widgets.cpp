/*
 * Finds widgets by the text an operator reads and works them with clicks, triggers and mouse
 * events. A missing button or action fails the test with its text.
 */
#include "support/Widgets.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace sorvane::test {

QSlider* sliderBeside(const QWidget& parent, const QString& label)
{
    auto* name = findByText<QLabel>(parent, label);
    if (!name)
        return nullptr;
    QLayout* top = name->parentWidget()->layout();
    QList<QLayout*> layouts = top->findChildren<QLayout*>();
    // indexOf() sees only a layout's own items, and findChildren() leaves out the top layout
    // itself, so that one is put in front.
    layouts.prepend(top);
    for (QLayout* each : layouts) {
        if (const int index = each->indexOf(name); index >= 0)
            return qobject_cast<QSlider*>(each->itemAt(index + 1)->widget());
    }
    return nullptr;
}

void click(const QWidget& parent, const QString& buttonText)
{
    auto* button = findByText<QAbstractButton>(parent, buttonText);
    ASSERT_TRUE(button) << "No button reads " << buttonText.toStdString();
    button->click();
}

void trigger(const QWidget& parent, const QString& actionText)
{
    auto* action = findByText<QAction>(parent, actionText);
    ASSERT_TRUE(action) << "No action reads " << actionText.toStdString();
    action->trigger();
}

void drag(QWidget& widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    constexpr int kSteps = 4;
    QTest::mousePress(&widget, Qt::LeftButton, modifiers, from);
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target: a move of
        // 100 goes 25, 50, 75, 100.
        const QPoint at = from + (to - from) * step / kSteps;
        // A move has no button of its own; the held one goes in the buttons argument.
        QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&widget, &move);
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, modifiers, to);
}

} // namespace sorvane::test
