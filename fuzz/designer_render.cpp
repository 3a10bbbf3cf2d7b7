// Template files as a designer input plays them: read, bound to its fields, animated in and drawn at a few moments,
// on a small canvas so that each input stays quick.

#include "designer/model/DesignerTemplate.h"
#include "designer/model/TemplateFile.h"
#include "designer/runtime/AnimationEngine.h"
#include "designer/runtime/ExpressionEvaluator.h"
#include "designer/runtime/TemplateRenderer.h"

#include <cstddef>
#include <cstdint>

using namespace sorvane;
using namespace sorvane::designer;
using namespace std::chrono_literals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DesignerTemplate document;
    if (!templateFromDocument(bytes, document))
        return 0;
    document.meta.canvasWidth = std::min(document.meta.canvasWidth, 160);
    document.meta.canvasHeight = std::min(document.meta.canvasHeight, 90);

    const std::unique_ptr<DesignerTemplate> played = document.clone();
    RenderState state;
    // A feed may name any path as a picture; a device must read as missing.
    state.fieldValues = {{"guest", QString("Camille")}, {"score", 3}, {"picture", QString("/dev/zero")}};
    ExpressionEvaluator::applyBindings(*played, state.fieldValues);

    const TimePoint start{};
    AnimationEngine animation(played.get(), [start] { return start; });
    animation.fireStoryboard(StoryboardKind::TransitionIn);
    animation.fireStoryboard(StoryboardKind::Continuous);
    ObjectCache cache;
    QImage image;
    for (const auto moment : {0ms, 250ms, 5000ms}) {
        animation.tick(start + moment, state);
        advanceTickers(*played, state);
        renderTemplate(image, *played, &state, &cache);
    }
    return 0;
}
