/*
 * Paints an object's image again only when something it was made from has changed. imageOf()
 * gathers those inputs into a Look and compares it with the one kept beside the image; on a
 * difference it paints, applies the effects and stores both. Entries stay until clear() or
 * forgetObjectsNotIn() drops them.
 */
#include "designer/runtime/ObjectCache.h"

#include "designer/model/DesignerTemplate.h"
#include "designer/runtime/TimeVariables.h"
#include "designer/runtime/effects/EffectsEngine.h"
#include "designer/runtime/paint/ObjectImage.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sorvane::designer {
namespace {

/// Everything that an object's image depends on.
struct Look {
    ObjectKind kind = ObjectKind::Text;
    QSize size;
    TextStyle style;
    std::vector<EffectSpec> effects;
    QJsonObject ownFields;
    QString shownText;
    int64_t tickerOffset = 0;
    qint64 pictureKey = 0;

    // A field added above joins the comparison by itself. An input that the painting reads but no
    // field covers would leave an old image on show.
    bool operator==(const Look&) const = default;
};

Look lookOf(const DesignerObject& object, QSize size, const RenderState* state, PictureLoader& pictures)
{
    Look look{.kind = object.kind, .size = size, .style = object.style, .ownFields = object.extraJson()};
    std::ranges::copy_if(object.effects, std::back_inserter(look.effects), isRasterEffect);
    // The expanded text is compared, not the written one, so "${time}" keeps its image while it
    // reads 10:41 and is painted again at 10:42.
    if (const auto* textual = dynamic_cast<const TextualObject*>(&object))
        look.shownText = expandTimeVariables(textual->text);
    if (const auto* image = dynamic_cast<const ImageObject*>(&object))
        look.pictureKey = pictures.pictureFor(*image, state).cacheKey();
    if (state)
        look.tickerOffset = state->tickerOffset(object.id);
    return look;
}

} // namespace

struct ObjectCache::Entry {
    Look look;
    QImage image;
    PaintMemory memory;
};

ObjectCache::ObjectCache() = default;
ObjectCache::~ObjectCache() = default;

QImage ObjectCache::imageOf(const DesignerObject& object, QSize size, const RenderState* state)
{
    std::unique_ptr<Entry>& entry = m_entries[object.id];
    if (!entry)
        entry = std::make_unique<Entry>();

    // A new entry holds the default QSize of -1 by -1, so the first request with a real box
    // differs and is painted.
    if (Look look = lookOf(object, size, state, entry->memory.picture); look != entry->look) {
        entry->image = renderObjectImage(object, size.width(), size.height(), state, &entry->memory);
        EffectsEngine::instance().applyEffects(entry->image, look.effects);
        entry->look = std::move(look);
    }
    return entry->image;
}

void ObjectCache::clear()
{
    m_entries.clear();
}

void ObjectCache::forgetObjectsNotIn(const DesignerTemplate& document)
{
    std::erase_if(m_entries, [&](const auto& entry) { return !document.findObject(entry.first); });
}

} // namespace sorvane::designer
