/*
 * Presents a TitleLayout as movable pictures in a graphics scene and writes dragged positions back
 * to it. Edits go to m_layout first, after which rebuildScene() replaces all element items. This
 * keeps m_items parallel to the elements, and mouseReleaseEvent() relies on that when it matches
 * them by index.
 */
#include "titles/editor/TitleCanvas.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>

#include <algorithm>

namespace sorvane {
namespace {

constexpr int kIdKey = 0;

} // namespace

TitleCanvas::TitleCanvas(int width, int height, QObject* parent) : QGraphicsScene(parent), m_layout(width, height)
{
    setBackgroundBrush(QColor(128, 128, 128));
    setItemIndexMethod(NoIndex);
    setCanvasSize(width, height);
}

void TitleCanvas::setCanvasSize(int width, int height)
{
    m_layout.setSize(width, height);
    setSceneRect(0, 0, width, height);
    rebuildScene();
}

int TitleCanvas::addElement(TitleElement element)
{
    const int id = m_layout.addElement(std::move(element));
    rebuildScene();
    return id;
}

void TitleCanvas::deleteElement(int id)
{
    if (m_layout.deleteElement(id))
        rebuildScene();
}

void TitleCanvas::updateElement(const TitleElement& element)
{
    if (m_layout.updateElement(element))
        rebuildScene();
}

void TitleCanvas::loadElements(const QJsonArray& array)
{
    m_layout.loadElements(array);
    rebuildScene();
}

void TitleCanvas::rebuildScene()
{
    // Deleting an item also takes it out of the scene. QGraphicsScene::clear() would remove items
    // that others have added too, such as a backdrop.
    qDeleteAll(m_items);
    m_items.clear();
    for (const TitleElement& element : m_layout.elements())
        m_items.push_back(addItemFor(element));
    update();
}

QGraphicsItem* TitleCanvas::addItemFor(const TitleElement& element)
{
    // A file may give any rectangle. Of one that is larger than the canvas, only what lies on it gets a picture.
    const QRectF whole = element.rect.normalized();
    const bool isOversized = whole.width() > canvasW() || whole.height() > canvasH();
    const QRectF area = isOversized ? whole & sceneRect() : whole;

    QGraphicsPixmapItem* item = addPixmap(QPixmap::fromImage(TitleLayout::paintArea({&element, 1}, area)));
    item->setPos(element.rect.topLeft());
    // Keeps pos() equal to the element's corner even when the picture is clipped. On a canvas 1920
    // wide, an element from x = -500 with width 3000 gets a picture from 0 to 1920: position -500,
    // offset 500.
    item->setOffset(area.topLeft() - element.rect.topLeft());
    // Makes transparent parts of the picture react to the mouse as well.
    item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    item->setData(kIdKey, element.id);
    return item;
}

void TitleCanvas::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    const std::vector<TitleElement>& elements = m_layout.elements();
    // Searched from the back, since later elements lie on top.
    const auto hit = std::find_if(elements.rbegin(), elements.rend(), [event](const TitleElement& element) {
        return element.rect.contains(event->scenePos());
    });
    emit elementSelected(hit == elements.rend() ? kNoElement : hit->id);
}

void TitleCanvas::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    bool moved = false;
    // The |= does not short-circuit, so each item of a dragged group is stored.
    for (size_t i = 0; i < m_items.size(); ++i)
        moved |= m_layout.moveElement(i, m_items[i]->pos());
    if (moved)
        emit elementsMoved();
}

} // namespace sorvane
