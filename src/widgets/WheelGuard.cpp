#include "widgets/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace sorvane {
namespace {

bool holdsAValue(const QObject* object)
{
    return qobject_cast<const QAbstractSpinBox*>(object) || qobject_cast<const QComboBox*>(object) ||
           (qobject_cast<const QAbstractSlider*>(object) && !qobject_cast<const QScrollBar*>(object));
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
            return false;
        if (!holdsAValue(watched))
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Polish) {
            // The wheel alone would give it the focus before the guard could tell.
            if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (control->hasFocus())
            return false;
        // Ignored, the wheel goes on to the widgets that hold this one.
        event->ignore();
        return true;
    }
};

} // namespace

void guardWheelUntilFocused()
{
    static QPointer<WheelGuard> installed;
    if (!qApp || installed)
        return;
    installed = new WheelGuard(qApp);
    qApp->installEventFilter(installed);
}

} // namespace sorvane
