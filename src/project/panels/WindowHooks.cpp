/*
 * Bundles the window's dialogs and its dock layout into callbacks, so that their caller needs no
 * QMainWindow.
 */
#include "project/panels/WindowHooks.h"

#include "widgets/Prompts.h"

#include <QMainWindow>

namespace sorvane {

Project::WindowHooks windowHooks(QMainWindow& window)
{
    // The callbacks run after this function has returned, so each copies this pointer instead of
    // referring to a local.
    QMainWindow* parent = &window;
    // QMainWindow restores a layout only under the version number it was saved with, so both zeros
    // must change together.
    return {
        .openFile = [parent](const QString& title, const QString& start,
                             const QString& filter) { return prompt::openFile(parent, title, start, filter); },
        .saveFile = [parent](const QString& title, const QString& start,
                             const QString& filter) { return prompt::saveFile(parent, title, start, filter); },
        .confirm = [parent](const QString& title,
                            const QString& question) { return prompt::confirm(parent, title, question); },
        .critical = [parent](const QString& title, const QString& text) { prompt::critical(parent, title, text); },
        .saveLayout = [parent] { return parent->saveState(0); },
        .restoreLayout = [parent](const QByteArray& layout) { parent->restoreState(layout, 0); },
    };
}

} // namespace sorvane
