/*
 * Sits as an event filter on the preview view and its child widgets, and turns Qt mouse, wheel and
 * key events into calls on a BrowserSource. An event passes through eventFilter, which fetches the
 * current browser from the callback, maps the position to the picture through normalised and the
 * modifiers through browserModifiers, then forwards the result. While there is no browser, events
 * go on to the widgets as usual. With one, the forwarded kinds are consumed, so the widget under
 * the mouse does not see them.
 */
#include "app/inputs/BrowserPreviewInput.h"

#include "app/monitors/TextureView.h"
#include "network/BrowserSource.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace sorvane {
namespace {

int buttonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::MiddleButton:
        return 1;
    case Qt::RightButton:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// The view becomes the QObject parent and so deletes this filter with itself. findChildren covers
// the descendants that exist by now; widgets added to the view later come in through ChildAdded in
// eventFilter.
BrowserPreviewInput::BrowserPreviewInput(TextureView& view, PreviewBrowser browser)
    : QObject(&view), m_view(view), m_browser(std::move(browser))
{
    m_view.setFocusPolicy(Qt::ClickFocus);
    watch(&m_view);
    for (QWidget* child : m_view.findChildren<QWidget*>())
        watch(child);
}

void BrowserPreviewInput::watch(QObject* object)
{
    // Qt moves a filter that is already installed instead of adding it again, so watching an
    // object twice does not send an event twice. Without mouse tracking, moves would arrive only
    // while a button is held, and the page would get no hover.
    object->installEventFilter(this);
    if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setMouseTracking(true);
}

int BrowserPreviewInput::browserModifiers(Qt::KeyboardModifiers modifiers)
{
    // The flags add up as bits: Control with Shift gives 2 | 8 = 10, and no modifier gives 0.
    return (modifiers.testFlag(Qt::AltModifier) ? 1 : 0) | (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::MetaModifier) ? 4 : 0) | (modifiers.testFlag(Qt::ShiftModifier) ? 8 : 0);
}

QPointF BrowserPreviewInput::normalised(QObject* widget, QPointF position) const
{
    // Event positions are relative to the widget that received them, so a child's position is
    // first moved into the view's coordinates, the ones pictureRect uses.
    if (auto* child = qobject_cast<QWidget*>(widget); child && child != &m_view)
        position = child->mapTo(&m_view, position);
    const QRectF picture = m_view.pictureRect();
    // Avoids dividing by a zero width or height; the result is then the point (0, 0).
    if (picture.isEmpty())
        return {};
    // With a picture that starts at x = 100 and is 800 wide, x = 500 gives 0.5. Nothing is
    // clamped, so x = 20, left of the picture, gives -0.1.
    return {(position.x() - picture.left()) / picture.width(), (position.y() - picture.top()) / picture.height()};
}

bool BrowserPreviewInput::eventFilter(QObject* watched, QEvent* event)
{
    // Does not return here: ChildAdded is not a forwarded type, so the test below lets the view
    // handle it as well.
    if (event->type() == QEvent::ChildAdded && watched == &m_view)
        watch(static_cast<QChildEvent*>(event)->child());

    const auto type = event->type();
    const bool forwarded = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                           type == QEvent::MouseMove || type == QEvent::Wheel || type == QEvent::KeyPress ||
                           type == QEvent::KeyRelease;
    if (!forwarded)
        return false;
    // Asked anew for every forwarded event, because the layer may show something else by now. The
    // shared pointer keeps the browser alive until the event is dealt with.
    const std::shared_ptr<BrowserSource> browser = m_browser();
    if (!browser)
        return false;

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = normalised(watched, mouse->position());
        const int modifiers = browserModifiers(mouse->modifiers());
        if (type == QEvent::MouseButtonPress) {
            // Puts the keyboard on the view even when the press landed on a child. Key events go
            // to the widget with the focus, where this filter picks them up.
            m_view.setFocus();
            browser->mousePress(buttonIndex(mouse->button()), 1, modifiers, at.x(), at.y());
        } else {
            browser->mouseRelease(buttonIndex(mouse->button()), 1, modifiers, at.x(), at.y());
        }
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = normalised(watched, mouse->position());
        browser->mouseMove(browserModifiers(mouse->modifiers()), at.x(), at.y());
        return true;
    }
    // A wheel step with an angleDelta of 120 upwards reaches the page as -120.
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF at = normalised(watched, wheel->position());
        // The browser scrolls down for a positive delta, Qt turns the wheel away for one.
        browser->wheel(browserModifiers(wheel->modifiers()), at.x(), at.y(), -wheel->angleDelta().x(),
                       -wheel->angleDelta().y());
        return true;
    }
    // Only KeyPress and KeyRelease get here, because the test on forwarded removed the rest; the
    // cast relies on that. A type added to that test needs a case of its own.
    default: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int modifiers = browserModifiers(key->modifiers());
        if (type == QEvent::KeyPress)
            browser->keyPress(key->key(), key->text(), modifiers);
        else
            browser->keyRelease(key->key(), key->text(), modifiers);
        return true;
    }
    }
}

} // namespace sorvane
