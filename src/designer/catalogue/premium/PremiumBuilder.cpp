/*
 * Turns short chained calls into template data. A Composer puts an object on a new layer and
 * returns a Placed, which holds references to the document and that object. Effects, rotation and
 * bindings are then written into the object, while entrances are recorded in the document under
 * the object's id. PremiumBuilder owns the document until finish() passes it on, so handles must
 * not outlive the template.
 */
#include "designer/catalogue/premium/PremiumBuilder.h"

#include "core/Colors.h"

namespace sorvane::designer::vocabulary {
namespace {

void setPremiumMeta(DesignerTemplate& document, const QString& name, const QString& description)
{
    document.meta.name = name;
    document.meta.description = description;
    document.meta.author = "Sorvane Designer";
}

} // namespace

EffectSpec makeShadowEffect(const QColor& color, double ox, double oy, double blur)
{
    return {DesignerEffectKind::Shadow, true, {{"ox", ox}, {"oy", oy}, {"blur", blur}, {"color", colorToText(color)}}};
}

// Appends without looking for an earlier shadow, so two calls leave two shadows on the object, in
// call order.
void addShadowEffect(DesignerObject* object, const QColor& color, double oy, double blur)
{
    if (object)
        object->effects.push_back(makeShadowEffect(color, 0, oy, blur));
}

void addGlowEffect(DesignerObject* object, const QColor& color, double radius)
{
    if (object)
        object->effects.push_back(
            {DesignerEffectKind::Glow, true, {{"radius", radius}, {"color", colorToText(color)}}});
}

const Placed& Placed::shadow(const QColor& color, double drop, double blur) const
{
    addShadowEffect(&m_object, color, drop, blur);
    return *this;
}

const Placed& Placed::glow(const QColor& color, double radius) const
{
    addGlowEffect(&m_object, color, radius);
    return *this;
}

const Placed& Placed::rotate(double degrees) const
{
    m_object.transform.rotation = degrees;
    return *this;
}

const Placed& Placed::bind(const QString& property, const QString& expression) const
{
    m_object.bindings.insert(property, expression);
    return *this;
}

const Placed& Placed::fade(Timing timing) const
{
    addFade(m_document, m_object.id, delayed(timing));
    return *this;
}

const Placed& Placed::fly(Direction8 direction, double distance, Timing timing) const
{
    addFly(m_document, m_object.id, direction, distance, delayed(timing));
    return *this;
}

// animate() returns a reference to the stored transition, so the starting scale is set in place
// after the transition has been added.
const Placed& Placed::zoom(double scaleFrom, Timing timing) const
{
    animate(m_document, m_object.id, AnimationKind::Zoom, delayed(timing), EasingType::CubicOut).scaleFrom = scaleFrom;
    return *this;
}

const Placed& Placed::reveal(Direction8 direction, Timing timing) const
{
    addReveal(m_document, m_object.id, direction, delayed(timing), EasingType::EaseInOut);
    return *this;
}

// The timing goes in without delayed(), so a group's base delay has no effect here, unlike on the
// entrances.
const Placed& Placed::shiftFill(Direction8 direction, int period, double rate) const
{
    Transition& transition = animate(m_document, m_object.id, AnimationKind::FillOffset, {period, 0},
                                     EasingType::Linear, StoryboardKind::Continuous);
    transition.direction = direction;
    transition.continuousRate = rate;
    return *this;
}

// The new Composer writes to the same document but inherits neither tag nor delay: group("A",
// 100).group("B", 50) waits 50, not 150.
Composer Composer::group(const QString& tag, int baseDelay) const
{
    Composer composer(m_document);
    composer.m_tag = tag;
    composer.m_baseDelay = baseDelay;
    return composer;
}

// Replaces every "%1" in a copy of the name, so "Badge %1" under tag "A" becomes "Badge A";
// without a tag the marker is simply removed. The object must not be null, and its name is set
// before ownership moves to the document.
Placed Composer::addLayer(const QString& name, ObjectPtr object) const
{
    object->name = QString(name).replace("%1", m_tag);
    return {m_document, *m_document.addObjectAsNewLayer(std::move(object))->object, m_baseDelay};
}

Placed Composer::addRectLayer(const QString& name, const QRectF& box, const QColor& fill, int radius) const
{
    return addLayer(name, rect(box, fill, radius));
}

Placed Composer::addEllipseLayer(const QString& name, const QRectF& box, const QColor& fill, const Border& border) const
{
    return addLayer(name, ellipse(box, fill, border));
}

Placed Composer::addTextLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                              const Lettering& lettering) const
{
    return addLayer(name, label(text, box, color, lettering));
}

Placed Composer::addBoldTextLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                                  const Lettering& lettering) const
{
    return addTextLayer(name, text, box, color, lettering.bold());
}

Placed Composer::addTickerLayer(const QString& name, const QString& text, const QRectF& box, const QColor& color,
                                const Lettering& lettering, int speed) const
{
    return addLayer(name, ticker(text, box, color, lettering, speed));
}

void Composer::addFeedField(const QString& name, const QString& initial, const QString& address,
                            const QString& path) const
{
    m_document.schema.push_back({
        .name = name,
        .defaultValue = initial,
        .sourceKind = DataSourceKind::HttpFeed,
        .sourceRef = address,
        .sourcePath = path,
    });
}

// The base class needs a document before m_result exists. The delegated constructor therefore
// binds Composer to the template first and then moves the pointer into m_result; the template
// itself stays at its address, so the reference holds.
PremiumBuilder::PremiumBuilder(const QString& name, const QString& description)
    : PremiumBuilder(std::make_unique<DesignerTemplate>())
{
    setPremiumMeta(*m_result, name, description);
}

PremiumBuilder::PremiumBuilder(std::unique_ptr<DesignerTemplate> document)
    : Composer(*document), m_result(std::move(document))
{
}

// Must be the last call on the builder: it leaves m_result null, and both entrance() and a second
// finish() would dereference it. Copying the creation time makes a fresh template carry equal
// created and modified times.
std::unique_ptr<DesignerTemplate> PremiumBuilder::finish()
{
    m_result->meta.modified = m_result->meta.created;
    return std::move(m_result);
}

} // namespace sorvane::designer::vocabulary
