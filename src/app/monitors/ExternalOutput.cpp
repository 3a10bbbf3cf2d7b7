/*
 * Shows the program picture in a full-screen window that exists only while the output is open. The
 * latest texture and the engine are remembered even while it is closed, so a new window can start
 * with both. Escape, a close event, the loss of the screen and toggle() all lead to close(), and
 * openChanged() follows each change.
 */
#include "app/monitors/ExternalOutput.h"

#include "app/monitors/TextureView.h"
#include "core/Logger.h"
#include "studio/Engine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

namespace sorvane {

ExternalOutput::ExternalOutput(QMainWindow& mainWindow) : m_mainWindow(mainWindow) {}

ExternalOutput::~ExternalOutput() = default;

void ExternalOutput::openOnScreen(QScreen* screen)
{
    if (!screen)
        return;
    close();

    m_window = std::make_unique<TextureView>(Qt::black);
    if (m_engine)
        m_window->readBackWith(*m_engine);
    m_window->setWindowTitle("Sorvane — Program");
    m_window->setCursor(Qt::BlankCursor);
    // Shortcuts of these menus fire only in windows that carry the actions, so the new window gets
    // them too.
    m_window->addActions(m_mainWindow.menuBar()->actions());
    m_window->installEventFilter(this);
    m_window->showTexture(m_program);
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
    m_window->showFullScreen();
    // Left open, the window would move to the operator's screen and cover the controls.
    connect(qGuiApp, &QGuiApplication::screenRemoved, window(), [this, screen](QScreen* removed) {
        if (removed == screen)
            close();
    });

    Logger::get()->info("External fullscreen output opened on '{}'", screen->name());
    emit openChanged(true);
}

void ExternalOutput::close()
{
    if (!m_window)
        return;
    // Deleted later, because one of its own events may be what closes it.
    TextureView* closing = m_window.release();
    // Drops the screenRemoved connection now, as the window itself lives on until the event loop
    // deletes it.
    qGuiApp->disconnect(closing);
    closing->hide();
    closing->deleteLater();

    Logger::get()->info("External fullscreen output closed");
    emit openChanged(false);
}

void ExternalOutput::toggle()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a second screen the first is used; without any, the null pointer makes
    // openOnScreen() do nothing.
    if (isOpen())
        close();
    else
        openOnScreen(screens.value(1, screens.value(0)));
}

void ExternalOutput::showTexture(const Texture& program)
{
    m_program = program;
    if (m_window)
        m_window->showTexture(program);
}

void ExternalOutput::readBackWith(Engine& engine)
{
    m_engine = &engine;
}

bool ExternalOutput::eventFilter(QObject* watched, QEvent* event)
{
    const bool isEscape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if (watched == window() && (isEscape || event->type() == QEvent::Close))
        close();
    // Escape is swallowed here, while a close event goes on to the window.
    return isEscape;
}

} // namespace sorvane
