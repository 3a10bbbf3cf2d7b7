#pragma once

#include <QGraphicsItem>

#include <memory>

namespace sorvane::designer {

class DesignerObject;
class ObjectCache;
struct RenderState;

/// One object on the designer canvas. It sits at the object's position, turned about its anchor; animated
/// position, turn and scale come on top as the item's own transform. GUI thread only.
class GraphicsDesignerItem : public QGraphicsItem {
public:
    GraphicsDesignerItem(const DesignerObject* object, QGraphicsItem* parent = nullptr);
    ~GraphicsDesignerItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /// Both may be null. The scene owns what they point to.
    void setRenderState(const RenderState* state) { m_renderState = state; }
    void setCache(ObjectCache* cache) { m_cache = cache; }

    const DesignerObject* object() const { return m_object; }

    /// Takes the object's placement, animated values included, and repaints.
    void syncFromObject();

    /// While a handle drag resizes the object, it is shown as @p atStart stretched to the new box: painting it
    /// afresh at every step would cost its effects each time. An empty pointer ends that.
    void setResizeStart(std::unique_ptr<DesignerObject> atStart);

private:
    const DesignerObject* m_object;
    const RenderState* m_renderState = nullptr;
    ObjectCache* m_cache = nullptr;
    std::unique_ptr<DesignerObject> m_resizeStart;
};

} // namespace sorvane::designer
