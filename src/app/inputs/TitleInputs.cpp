/*
 * Runs the title designer and copies its result into a title input, either a new one that is then
 * added to the production or an existing one. Both paths share one canvas size and one copying
 * step, which must run after the designer was accepted and before it goes out of scope.
 */
#include "app/inputs/TitleInputs.h"

#include "core/Logger.h"
#include "engine/SourceRegistry.h"
#include "studio/Production.h"
#include "titles/TitleSource.h"
#include "titles/editor/TitleDesigner.h"

namespace sorvane {
namespace {

constexpr QSize kTitleSize{1920, 1080};

void takeResult(const TitleDesigner& designer, TitleSource& title)
{
    title.setImage(designer.resultImage());
    title.setProperty("inAnim", designer.inAnim());
    title.setProperty("outAnim", designer.outAnim());
    title.setProperty("durationMs", designer.durationMs());
}

} // namespace

void addTitleInput(Production& production, QWidget* parent)
{
    if (!production.isRunning())
        return;
    TitleDesigner designer(kTitleSize.width(), kTitleSize.height(), parent);
    if (designer.exec() != QDialog::Accepted)
        return;

    // The id is taken only after the designer was accepted, so a cancelled title uses none.
    const SourceId id = production.registry().nextId();
    const auto title =
        std::make_shared<TitleSource>(id, "Title " + std::to_string(id), kTitleSize.width(), kTitleSize.height());
    // Filled before it is added, so that the production receives a finished title.
    takeResult(designer, *title);
    title->setCategory("Title");
    production.addSourceAsScene(title);
    Logger::get()->info("TitleSource added (id={})", id);
}

void editTitleInput(TitleSource& title, QWidget* parent)
{
    TitleDesigner designer(kTitleSize.width(), kTitleSize.height(), parent);
    if (designer.exec() != QDialog::Accepted)
        return;
    // Overwrites the picture and the animation settings in place; the input keeps its id and its
    // scenes. The caller must keep the title alive while the designer is open.
    takeResult(designer, title);
    Logger::get()->info("TitleSource re-edited (id={})", title.id());
}

} // namespace sorvane
