#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

/// Working a window the way an operator does.
namespace sorvane::test {

/// The child of @p parent, a button, label or action for example, with exactly this text. Visible ones come first.
template <typename Child>
Child* findByText(const QObject& parent, const QString& text)
{
    Child* found = nullptr;
    for (Child* child : parent.findChildren<Child*>()) {
        if (child->text() == text && (!found || (child->isVisible() && !found->isVisible())))
            found = child;
    }
    return found;
}

/// The slider that follows the label with this text in its row; null when there is none.
QSlider* sliderBeside(const QWidget& parent, const QString& label);

/// Clicks the button with this text; fails the test when there is none.
void click(const QWidget& parent, const QString& buttonText);

/// Triggers the menu or tool-bar action with this text; fails the test when there is none.
void trigger(const QWidget& parent, const QString& actionText);

/// Presses the left button at @p from, moves to @p to in a few steps and releases it there.
void drag(QWidget& widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});

/// Runs @p operate once on the next modal dialog or pop-up menu of this type, from inside its exec().
/// @p operate must close it. Keep the result alive until then.
template <typename Window>
[[nodiscard]] std::unique_ptr<QTimer> whenOpened(std::function<void(Window&)> operate)
{
    auto watch = std::make_unique<QTimer>();
    QObject::connect(watch.get(), &QTimer::timeout, [timer = watch.get(), operate = std::move(operate)] {
        for (QWidget* candidate : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
            if (auto* window = dynamic_cast<Window*>(candidate)) {
                timer->stop();
                return operate(*window);
            }
        }
    });
    watch->start(2);
    return watch;
}

} // namespace sorvane::test
