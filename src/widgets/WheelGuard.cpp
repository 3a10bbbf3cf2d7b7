/*
 * Filters the application's events and decides for each guarded control whether a turn of the
 * wheel may reach it. The decision rests on two dynamic properties kept on the control itself: one
 * says that the operator chose it, the other that the press which gave it the focus is still to
 * come. Focus events set both, a press updates them, and a wheel event reads the first.
 */
#include "widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <optional>

namespace sorvane {
namespace {

constexpr char kGuarded[] = "wheelGuarded";
constexpr char kChosen[] = "wheelChosen";
constexpr char kPressChooses[] = "wheelPressChooses";

bool holdsAValue(const QObject* object)
{
    return qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object) ||
           (qobject_cast<const QAbstractSlider*>(object) && !qobject_cast<const QScrollBar*>(object)) ||
           object->property(kGuarded).toBool();
}

/// Whether the operator chose the control: a window's first focus, or its return, is none of their doing.
std::optional<bool> chosenBy(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // Null leaves the earlier choice standing: a chosen control keeps the wheel after a switch
        // to another window and back, and one never chosen stays unchosen.
        return std::nullopt;
    default:
        return false;
    }
}

bool isOnHandle(const QSlider& slider, QPoint point)
{
    // QSlider fills such an option itself in a protected method, so it is filled here from the
    // public getters.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    // An ordinary vertical slider gives true, as its minimum is at the bottom; an ordinary
    // horizontal one gives true only in a right-to-left layout.
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).contains(point);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::Wheel && type != QEvent::FocusIn && type != QEvent::FocusOut &&
            type != QEvent::MouseButtonPress)
            return false;
        if (!watched->isWidgetType() || !holdsAValue(watched))
            return false;
        auto* control = static_cast<QWidget*>(watched);
        switch (type) {
        case QEvent::Polish:
            // The wheel alone would give it the focus before the guard could tell.
            if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (const std::optional<bool> chosen = chosenBy(static_cast<QFocusEvent*>(event)->reason())) {
                control->setProperty(kChosen, type == QEvent::FocusIn && *chosen);
                // The press that gave the focus follows.
                control->setProperty(kPressChooses,
                                     type == QEvent::FocusIn &&
                                         static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
            }
            return false;
        case QEvent::MouseButtonPress:
            return onPress(*control, *static_cast<QMouseEvent*>(event));
        default:
            break;
        }
        if (control->hasFocus() && control->property(kChosen).toBool())
            return false;
        // Ignored, the wheel goes on to the widgets that hold this one.
        event->ignore();
        // True keeps the event from the control itself.
        return true;
    }

private:
    /// A click chooses the control. Beside a slider's handle it would also move the slider a page: the click that
    /// chooses it does not.
    static bool onPress(QWidget& control, const QMouseEvent& press)
    {
        // The focus event comes before the press. On a fresh slider it sets both properties, so
        // this press counts as choosing; the flag is then cleared, and a second press beside the
        // handle moves the slider. A slider reached with Tab was chosen already, so its first
        // press goes through at once.
        const bool choosing = control.property(kPressChooses).toBool() || !control.property(kChosen).toBool();
        control.setProperty(kPressChooses, false);
        if (!control.hasFocus())
            return false;
        control.setProperty(kChosen, true);
        const auto* slider = qobject_cast<const QSlider*>(&control);
        return choosing && slider && press.button() == Qt::LeftButton &&
               !isOnHandle(*slider, press.position().toPoint());
    }
};

} // namespace

void guardWheelUntilFocused()
{
    // The guard is the application's child and dies with it; the pointer then turns null, so a
    // later application gets a new guard.
    static QPointer<WheelGuard> installed;
    if (!qApp || installed)
        return;
    installed = new WheelGuard(qApp);
    qApp->installEventFilter(installed);
}

void guardWheel(QWidget& control)
{
    // Mark the control before it is first shown, since the filter narrows a wheel-focus policy at
    // the Polish event.
    control.setProperty(kGuarded, true);
}

} // namespace sorvane
