/*
 * Runs the designer window as if it were a blocking dialog and moves templates between it and
 * DesignerSource inputs. Both entry points take a window from the DesignerDesk, wait in a nested
 * event loop until it closes, and stop there if it was not accepted. An accepted template is
 * copied out of the window, then becomes a new input or replaces the one in an existing input. The
 * window outlives its closing, which is why its state can still be read after the wait.
 */
#include "app/inputs/DesignerInputs.h"

#include "core/Logger.h"
#include "designer/editor/DesignerWindow.h"
#include "designer/model/DesignerState.h"
#include "designer/runtime/DesignerSource.h"
#include "engine/SourceRegistry.h"
#include "studio/Production.h"
#include "widgets/Layout.h"
#include "widgets/Prompts.h"

#include <QEventLoop>
#include <QPointer>

namespace sorvane {
namespace {

using designer::DesignerTemplate;
using designer::DesignerWindow;

/// Editor and input never share a template: it crosses over as a copy made through its file form.
std::unique_ptr<DesignerTemplate> copyOf(const DesignerTemplate& document)
{
    // Gives null when the file form cannot be read back, so callers must test the result before
    // they use it.
    auto copy = std::make_unique<DesignerTemplate>();
    return copy->fromJson(document.toJson()) ? std::move(copy) : nullptr;
}

/// Shows the window and waits, the program running on meanwhile, until it closes. True when it was accepted.
bool runUntilClosed(DesignerWindow& window)
{
    // The loop is also the connection's context object, so the connection ends with this call and
    // cannot touch the captured locals later. A window that is used again therefore does not
    // gather old connections.
    QEventLoop loop;
    bool accepted = false;
    QObject::connect(&window, &DesignerWindow::editorClosed, &loop, [&](bool wasAccepted) {
        accepted = wasAccepted;
        loop.quit();
    });
    window.show();
    window.raise();
    window.activateWindow();
    loop.exec();
    return accepted;
}

} // namespace

void DesignerDesk::prepare()
{
    // The QPointer turns null if the window is destroyed, in which case the next use makes
    // another.
    if (!m_window)
        m_window = new DesignerWindow(&m_owner);
}

DesignerWindow& DesignerDesk::fresh(std::unique_ptr<DesignerTemplate> document)
{
    // A window made here already starts on a template of its own, so a null document needs no
    // work. One that was used before still holds the last session and has to go through startOver,
    // even with a null document.
    if (!m_window) {
        m_window = new DesignerWindow(&m_owner);
        if (document)
            m_window->state()->replaceTemplate(std::move(document));
    } else {
        m_window->startOver(std::move(document));
        centreOver(*m_window, m_owner);
    }
    return *m_window;
}

void addDesignerInput(Production& production, DesignerDesk& desk)
{
    if (!production.isRunning())
        return;
    QWidget* parent = &desk.owner();
    DesignerWindow& window = desk.fresh(nullptr);
    if (!runUntilClosed(window))
        return;
    std::unique_ptr<DesignerTemplate> document = copyOf(*window.state()->currentTemplate());
    if (!document) {
        prompt::warning(parent, "Designer", "Impossible de copier le template vers le runtime.");
        return;
    }
    // Read before the document is moved into the source below. A template without a name gets one
    // with a number, such as "Designer 12".
    std::string name = document->meta.name.toStdString();
    if (name.empty())
        name = "Designer " + std::to_string(production.registry().nextId());
    const SourceId id = production.registry().nextId();
    auto source = std::make_shared<designer::DesignerSource>(id, name, std::move(document));
    // The picture has to be taken from the window before its next use, when fresh replaces the
    // scene.
    source->setSnapshot(window.renderSceneImage());
    source->setCategory("Designer");
    production.addSourceAsScene(source);
    Logger::get()->info("DesignerSource added (id={}, name={})", id, name);
}

void editDesignerInput(Production& production, SourceId id, DesignerDesk& desk)
{
    // This shared pointer keeps the input alive through the nested loop, during which the program
    // runs on and may remove it.
    const auto source = std::dynamic_pointer_cast<designer::DesignerSource>(production.registry().source(id));
    if (!source)
        return;
    QWidget* parent = &desk.owner();
    std::unique_ptr<DesignerTemplate> original = source->cloneTemplate();
    if (!original) {
        prompt::warning(parent, "Designer", "Impossible de cloner le template pour édition.");
        return;
    }
    // The window works on the clone. The input keeps its own template until setTemplate, so a
    // cancelled edit or a failed copy leaves it as it was.
    DesignerWindow& window = desk.fresh(std::move(original));
    if (!runUntilClosed(window))
        return;
    std::unique_ptr<DesignerTemplate> edited = copyOf(*window.state()->currentTemplate());
    if (!edited) {
        prompt::warning(parent, "Designer", "Impossible de copier le template modifié vers le runtime.");
        return;
    }
    source->setTemplate(std::move(edited));
    Logger::get()->info("DesignerSource (id={}) updated with edited template", id);
}

} // namespace sorvane
