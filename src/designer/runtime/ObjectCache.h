#pragma once

#include "designer/model/DesignerObject.h"
#include "designer/runtime/RenderState.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <unordered_map>

namespace sorvane::designer {

class DesignerTemplate;

/// Keeps the finished image, effects included, of each object of one template. An image is painted again when the
/// object's size, style, effects or shown content differ, so nobody has to report an edit; moving, turning, scaling
/// and fading an object cost nothing here. GUI thread only.
class ObjectCache {
public:
    ObjectCache();
    ~ObjectCache();

    /// An unchanged object gives the same QImage::cacheKey() again. @p state may be null.
    QImage imageOf(const DesignerObject& object, QSize size, const RenderState* state);

    /// Frees the memory, for when the template is replaced.
    void clear();

    /// Frees the images of the objects that have left @p document, deleted or taken back by an undo.
    void forgetObjectsNotIn(const DesignerTemplate& document);

    bool holds(int objectId) const { return m_entries.contains(objectId); }

private:
    struct Entry;
    std::unordered_map<int, std::unique_ptr<Entry>> m_entries; ///< By object id.
};

} // namespace sorvane::designer
