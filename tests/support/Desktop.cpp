/*
 * Changes and queries the X display through the xcb connection that Qt already holds. SmallScreen
 * writes the work area onto the root window itself, while WindowManager runs openbox with margins
 * that leave the same room; both wait until QScreen reports the result. The end of a WindowManager
 * goes through a SmallScreen of full size, so both share one way back to the whole screen.
 * Stacking is read from a root property that a window manager has to maintain.
 */
#include "support/Desktop.h"

#include "support/Process.h"
#include "support/Wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include <xcb/xcb.h>

namespace sorvane::test {
namespace {

// Null, with a failed expectation, when Qt does not run on X11, so callers have to check it. The
// connection belongs to Qt and must not be closed here.
xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    EXPECT_NE(x11, nullptr) << "the tests need an X display";
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* display)
{
    return xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
}

// The server creates the atom when the name is new, so XCB_ATOM_NONE comes back only when the
// request itself fails.
xcb_atom_t atom(xcb_connection_t* display, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(display, xcb_intern_atom(display, false, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

constexpr char kWorkArea[] = "_NET_WORKAREA";

bool hasProperty(xcb_connection_t* display, const char* name)
{
    // One 32-bit unit is enough, as only the type of the reply matters: the server answers with
    // type none for a property that does not exist.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(display, false, root(display), atom(display, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display, cookie, nullptr), &std::free);
    return reply && reply->type != XCB_ATOM_NONE;
}

/// What the window manager reads: margins that keep windows in the room at the top left.
QByteArray openboxSettings(QSize screen, QSize room)
{
    // The margins are what the room leaves over: a room of 1280x720 on a 1920x1080 screen gives a
    // bottom margin of 360 and a right margin of 640.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><left>0</left><bottom>%1</bottom><right>%2</right></margins>
</openbox_config>
)")
        .arg(QString::number(screen.height() - room.height()), QString::number(screen.width() - room.width()))
        .toUtf8();
}

} // namespace

SmallScreen::SmallScreen(QSize room)
{
    xcb_connection_t* display = connection();
    if (!display)
        return;
    // Left, top, width and height, in the order that _NET_WORKAREA lists them for a desktop.
    const std::array<uint32_t, 4> area{0, 0, uint32_t(room.width()), uint32_t(room.height())};
    xcb_change_property(display, XCB_PROP_MODE_REPLACE, root(display), atom(display, kWorkArea), XCB_ATOM_CARDINAL, 32,
                        uint32_t(area.size()), area.data());
    // xcb buffers requests, so the change is sent off before the wait for its effect.
    xcb_flush(display);
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::primaryScreen()->availableGeometry().size() == room; }));
}

SmallScreen::~SmallScreen()
{
    xcb_connection_t* display = connection();
    if (!display)
        return;
    // With the property gone, the available area grows back to the full geometry, which the wait
    // below confirms.
    xcb_delete_property(display, root(display), atom(display, kWorkArea));
    xcb_flush(display);
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_TRUE(waitFor([&] { return screen->availableGeometry() == screen->geometry(); }));
}

WindowManager::WindowManager(QSize room) : m_process(std::make_unique<ChildProcess>())
{
    xcb_connection_t* display = connection();
    const QScreen* screen = QGuiApplication::primaryScreen();
    QFile settings(m_folder.filePath("rc.xml"));
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write(openboxSettings(screen->size(), room)) > 0);
    // Closing writes out buffered data, so openbox finds the complete file when it starts.
    settings.close();
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start("openbox", {"--sm-disable", "--config-file", settings.fileName()});
    EXPECT_TRUE(m_process->waitForStarted()) << "openbox is one of the test packages";
    // A process that did not start fails at once instead of using up the wait. After that, both
    // signs are needed: the check property shows that a window manager has announced itself, and
    // the geometry shows that the application has taken in its margins.
    EXPECT_TRUE(m_process->state() == QProcess::Running && waitFor([&] {
                    return display && hasProperty(display, "_NET_SUPPORTING_WM_CHECK") &&
                           screen->availableGeometry() == QRect(QPoint(), room);
                }));
}

WindowManager::~WindowManager()
{
    // Stopped first, so that openbox can't write its work area again after the cleanup below.
    m_process->stop();
    // What the window manager leaves of its work area is replaced and taken away, so the application sees it go.
    const SmallScreen whole(QGuiApplication::primaryScreen()->size());
}

void askToClose(WId window)
{
    xcb_connection_t* display = connection();
    if (!display)
        return;
    // A WM_PROTOCOLS message carries the protocol in its first data word and a timestamp in the
    // second; the other words stay zero.
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = xcb_window_t(window);
    close.type = atom(display, "WM_PROTOCOLS");
    close.data.data32[0] = atom(display, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers to the client that created the window,
    // whichever events that client selected. This is how the request reaches another program.
    xcb_send_event(display, false, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&close));
    xcb_flush(display);
}

bool stacksAbove(WId upper, WId lower)
{
    xcb_connection_t* display = connection();
    if (!display)
        return false;
    // Bottom first.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        display, false, root(display), atom(display, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display, cookie, nullptr), &std::free);
    // A missing property comes back with format 0 and so counts as not stacked.
    if (!reply || reply->format != 32)
        return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make three windows.
    const std::span stack(windows, size_t(xcb_get_property_value_length(reply.get())) / sizeof(xcb_window_t));
    const auto upperAt = std::ranges::find(stack, xcb_window_t(upper));
    const auto lowerAt = std::ranges::find(stack, xcb_window_t(lower));
    // The list runs from bottom to top, so the later position is the higher window. A window that
    // is not listed, or one compared with itself, gives false.
    return upperAt != stack.end() && lowerAt != stack.end() && upperAt > lowerAt;
}

} // namespace sorvane::test
