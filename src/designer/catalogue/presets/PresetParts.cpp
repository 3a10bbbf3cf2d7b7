/*
 * Supplies the steps the builders share: reading the typed line, creating a template, adding
 * objects and animating them. The adding functions take ownership of an object and give back its
 * id, and the animation functions find the object by that id.
 */
#include "designer/catalogue/presets/PresetParts.h"

#include <QStringList>

#include <algorithm>

namespace sorvane::TitlePresets {
namespace {

constexpr char kBar = '|';

} // namespace

// Only an empty string brings the sample; typed spaces count as text and are kept.
QString textOr(const QString& typed, const QString& sample)
{
    return typed.isEmpty() ? sample : typed;
}

std::array<QString, 2> splitLines(const QString& typed, const QString& sample1, const QString& sample2)
{
    const qsizetype bar = typed.indexOf(kBar);
    // A missing bar (-1) and a leading bar (0) both fail this test. "|B" is then shown whole, bar
    // included, as the first line above the second sample.
    if (bar > 0)
        return {typed.first(bar).trimmed(), typed.sliced(bar + 1).trimmed()};
    return {textOr(typed, sample1), sample2};
}

std::array<QString, 3> splitSegments(const QString& typed, const QString& sample1, const QString& sample2,
                                     const QString& sample3)
{
    std::array segments{sample1, sample2, sample3};
    // Splitting an empty string yields one empty part, which would blank the first sample, so this
    // case returns early.
    if (typed.isEmpty())
        return segments;
    const QStringList parts = typed.split(kBar);
    // The smaller count is the limit: missing parts keep their samples and parts after the third
    // are ignored. "A||C" gives "A", a blank and "C".
    for (size_t i = 0; i < std::min(segments.size(), size_t(parts.size())); ++i)
        segments[i] = parts[qsizetype(i)].trimmed();
    return segments;
}

void initTemplate(DesignerTemplate& document, const QString& name)
{
    document.meta.name = name;
    document.meta.author = "Sorvane Title Preset";
}

TemplatePtr newPreset(const QString& name)
{
    auto document = std::make_unique<DesignerTemplate>();
    initTemplate(*document, name);
    return document;
}

int addObject(DesignerTemplate& document, const QString& layerName, ObjectPtr object)
{
    const designer::DesignerLayer* layer = document.addObjectAsNewLayer(std::move(object), layerName);
    // The id is read through the layer, because the pointer passed in has been moved from.
    return layer ? layer->object->id : 0;
}

int addNamedObject(DesignerTemplate& document, const QString& name, ObjectPtr object)
{
    // This dereferences the object, so unlike addObject it must not be given an empty pointer.
    object->name = name;
    return addObject(document, name, std::move(object));
}

ObjectPtr rotated(double degrees, ObjectPtr object)
{
    object->transform.rotation = degrees;
    return object;
}

ObjectPtr backed(ObjectPtr text)
{
    // The colour is read from a default TextStyle, so it follows any change to that default.
    text->style.fillColor = designer::TextStyle().fillColor;
    return text;
}

void addZoomFade(DesignerTemplate& document, int objectId, double scaleFrom, Timing timing, EasingType easing)
{
    animate(document, objectId, AnimationKind::ZoomFade, timing, easing).scaleFrom = scaleFrom;
}

void addBounce(DesignerTemplate& document, int objectId, Direction8 direction, double distance, Timing timing)
{
    // The easing is fixed here, so callers choose only direction, distance and timing.
    designer::Transition& transition = animate(document, objectId, AnimationKind::Bounce, timing, EasingType::Bounce);
    transition.direction = direction;
    transition.distance = distance;
}

void addRevealEast(DesignerTemplate& document, int objectId, Timing timing, EasingType easing)
{
    addReveal(document, objectId, E, timing, easing);
}

} // namespace sorvane::TitlePresets
