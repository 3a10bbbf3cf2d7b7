/*
 * Keeps a list of title elements and draws it in two ways: as one whole image, and as one movable
 * picture item per element. Both go through the same painting code, so what the operator drags
 * looks like what is rendered. A change to the list or the canvas size rebuilds every item, which
 * keeps items and elements paired by index. Dragging moves only the items, and the mouse release
 * writes their positions back to the elements.
 */
#include "titles/TitleCanvas.h"

#include "core/ImageFile.h"
#include "core/Painting.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <span>

namespace sorvane {
namespace {

constexpr int kIdKey = 0;

// Stays at the largest int, because going past it would be undefined for a signed number.
int idAfter(int id)
{
    return id == std::numeric_limits<int>::max() ? id : id + 1;
}

void paintShape(QPainter& painter, const TitleElement& element)
{
    // A QPen of width 0 still draws a line one pixel wide, so an element without a border needs
    // NoPen.
    const bool hasBorder = element.borderWidth > 0 && element.borderColor.alpha() > 0;
    painter.setPen(hasBorder ? QPen(element.borderColor, element.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(element.fillColor);
    if (element.type == TitleElementType::Ellipse)
        painter.drawEllipse(element.rect);
    else
        painter.drawRect(element.rect);
}

void paintText(QPainter& painter, const TitleElement& element)
{
    painter.fillRect(element.rect, element.fillColor);
    painter.setFont(QFont(installedFontFamily(element.fontFamily), element.fontSize,
                          element.bold ? QFont::Bold : QFont::Normal, element.italic));
    painter.setPen(element.textColor);
    // The text keeps 8 units clear at the sides and 4 at top and bottom: a box of 200 by 50 leaves
    // it 184 by 42.
    painter.drawText(element.rect.adjusted(8, 4, -8, -4), element.alignment | Qt::AlignVCenter | Qt::TextWordWrap,
                     element.text);
}

/// What @p elements show inside @p area of the canvas.
QImage paintArea(std::span<const TitleElement> elements, const QRectF& area)
{
    QImage image = makeCanvas({int(area.width()), int(area.height())});
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Elements are placed in canvas coordinates. For an area that starts at (300, 200), this
    // brings that point to the image's corner.
    painter.translate(-area.topLeft());
    for (const TitleElement& element : elements)
        TitleCanvas::paintElement(painter, element);
    painter.end();
    return image;
}

} // namespace

TitleCanvas::TitleCanvas(int width, int height, QObject* parent) : QGraphicsScene(parent)
{
    setBackgroundBrush(QColor(128, 128, 128));
    // Without an index the scene has none to keep up to date while items are dragged or rebuilt.
    setItemIndexMethod(NoIndex);
    setCanvasSize(width, height);
}

void TitleCanvas::setCanvasSize(int width, int height)
{
    m_size = {width, height};
    setSceneRect(0, 0, width, height);
    rebuildScene();
}

const TitleElement* TitleCanvas::findElement(int id) const
{
    const auto found = std::ranges::find(m_elements, id, &TitleElement::id);
    return found == m_elements.end() ? nullptr : &*found;
}

int TitleCanvas::addElement(TitleElement element)
{
    // The element takes the current number, whatever id it came with, and the counter moves on.
    element.id = std::exchange(m_nextId, idAfter(m_nextId));
    m_elements.push_back(std::move(element));
    rebuildScene();
    return m_elements.back().id;
}

void TitleCanvas::deleteElement(int id)
{
    if (const auto found = std::ranges::find(m_elements, id, &TitleElement::id); found != m_elements.end()) {
        m_elements.erase(found);
        rebuildScene();
    }
}

void TitleCanvas::updateElement(const TitleElement& element)
{
    if (const auto found = std::ranges::find(m_elements, element.id, &TitleElement::id); found != m_elements.end()) {
        *found = element;
        rebuildScene();
    }
}

void TitleCanvas::loadElements(const QJsonArray& array)
{
    m_elements.clear();
    m_nextId = 1;
    for (const QJsonValue value : array) {
        m_elements.push_back(titleElementFromJson(value.toObject()));
        // Ids from the file are kept, and the counter ends above the highest: 3, 7 and 5 leave it
        // at 8. Negative ids leave it at 1.
        m_nextId = std::max(m_nextId, idAfter(m_elements.back().id));
    }
    rebuildScene();
}

QJsonArray TitleCanvas::elementsToJson() const
{
    QJsonArray array;
    for (const TitleElement& element : m_elements)
        array.append(titleElementToJson(element));
    return array;
}

QImage TitleCanvas::renderToImage() const
{
    return paintArea(m_elements, sceneRect()).convertToFormat(QImage::Format_RGBA8888);
}

void TitleCanvas::paintElement(QPainter& painter, const TitleElement& element)
{
    // Opacity, pen, brush and font set for one element must not reach the next.
    painter.save();
    painter.setOpacity(element.opacity);
    switch (element.type) {
    case TitleElementType::Rect:
    case TitleElementType::Ellipse:
        paintShape(painter, element);
        break;
    case TitleElementType::Image:
        // The picture is stretched to fill the rectangle, whatever its own proportions.
        painter.drawImage(element.rect, readImageFile(element.imagePath));
        break;
    // Every type not named above is drawn as a text box.
    default:
        paintText(painter, element);
    }
    painter.restore();
}

void TitleCanvas::rebuildScene()
{
    // Deleting an item also takes it out of the scene. Item pointers and the operator's selection
    // therefore do not outlive a change to the list.
    qDeleteAll(m_items);
    m_items.clear();
    for (const TitleElement& element : m_elements)
        m_items.push_back(addItemFor(element));
    update();
}

QGraphicsItem* TitleCanvas::addItemFor(const TitleElement& element)
{
    // A file may give any rectangle. Of one that is larger than the canvas, only what lies on it gets a picture.
    const QRectF whole = element.rect.normalized();
    const bool isOversized = whole.width() > canvasW() || whole.height() > canvasH();
    // On a canvas of 1920 by 1080, an element at (-100, 50) of 4000 by 100 gets a picture of 1920
    // by 100 that starts at (0, 50).
    const QRectF area = isOversized ? whole & sceneRect() : whole;

    QGraphicsPixmapItem* item = addPixmap(QPixmap::fromImage(paintArea({&element, 1}, area)));
    // The item's position is the element's own corner even when its picture starts elsewhere,
    // since the mouse release compares the two. The offset makes up the difference, (100, 0) in
    // that example.
    item->setPos(element.rect.topLeft());
    item->setOffset(area.topLeft() - element.rect.topLeft());
    // The whole rectangle can be grabbed, its transparent parts too.
    item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    item->setData(kIdKey, element.id);
    return item;
}

void TitleCanvas::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class selects the item and starts the drag, so it has to see the event first.
    QGraphicsScene::mousePressEvent(event);
    // Searches from the last element back, so that where two overlap the one drawn on top is
    // reported.
    const auto hit = std::find_if(m_elements.rbegin(), m_elements.rend(), [event](const TitleElement& element) {
        return element.rect.contains(event->scenePos());
    });
    emit elementSelected(hit == m_elements.rend() ? kNoElement : hit->id);
}

void TitleCanvas::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    bool moved = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Compared before the next line makes both equal. Every item is checked, because a drag
        // moves all selected ones together. Only the corner moves, the size stays.
        moved |= m_elements[i].rect.topLeft() != m_items[i]->pos();
        m_elements[i].rect.moveTopLeft(m_items[i]->pos());
    }
    if (moved)
        emit elementsMoved();
}

} // namespace sorvane
