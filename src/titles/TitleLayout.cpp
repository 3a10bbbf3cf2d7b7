/*
 * Keeps the ordered elements of a title and paints them with QPainter. Lookups, updates and
 * deletions go by id and act on the first match, while painting follows list order, so later
 * elements cover earlier ones. A full render goes through paintArea() like a partial one, and
 * paintElement() picks the drawing for each type. New ids come from a counter that loading moves
 * past the ids in the file.
 */
#include "titles/TitleLayout.h"

#include "core/ImageFile.h"
#include "core/Painting.h"

#include <QPainter>

#include <algorithm>
#include <limits>
#include <span>

namespace sorvane {
namespace {

int idAfter(int id)
{
    // Saturates, because signed overflow is undefined: 7 gives 8, but 2147483647 gives itself.
    return id == std::numeric_limits<int>::max() ? id : id + 1;
}

void paintShape(QPainter& painter, const TitleElement& element)
{
    // A QPen of width 0 still draws a one-pixel line, so a shape without a border needs Qt::NoPen.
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
    // The default box of 400 by 80 leaves the text 384 by 72 to wrap in, while the fill above
    // covers the whole box.
    painter.drawText(element.rect.adjusted(8, 4, -8, -4), element.alignment | Qt::AlignVCenter | Qt::TextWordWrap,
                     element.text);
}

} // namespace

const TitleElement* TitleLayout::findElement(int id) const
{
    const auto found = std::ranges::find(m_elements, id, &TitleElement::id);
    return found == m_elements.end() ? nullptr : &*found;
}

int TitleLayout::addElement(TitleElement element)
{
    element.id = std::exchange(m_nextId, idAfter(m_nextId));
    m_elements.push_back(std::move(element));
    return m_elements.back().id;
}

bool TitleLayout::deleteElement(int id)
{
    const auto found = std::ranges::find(m_elements, id, &TitleElement::id);
    if (found == m_elements.end())
        return false;
    m_elements.erase(found);
    return true;
}

bool TitleLayout::updateElement(const TitleElement& element)
{
    const auto found = std::ranges::find(m_elements, element.id, &TitleElement::id);
    if (found == m_elements.end())
        return false;
    *found = element;
    return true;
}

bool TitleLayout::moveElement(size_t index, QPointF topLeft)
{
    QRectF& rect = m_elements.at(index).rect;
    if (rect.topLeft() == topLeft)
        return false;
    rect.moveTopLeft(topLeft);
    return true;
}

void TitleLayout::loadElements(const QJsonArray& array)
{
    m_elements.clear();
    m_nextId = 1;
    for (const QJsonValue value : array) {
        m_elements.push_back(titleElementFromJson(value.toObject()));
        // File ids 3, 7 and 5 leave the counter at 8, so the next added element repeats none of
        // them.
        m_nextId = std::max(m_nextId, idAfter(m_elements.back().id));
    }
}

QJsonArray TitleLayout::elementsToJson() const
{
    QJsonArray array;
    for (const TitleElement& element : m_elements)
        array.append(titleElementToJson(element));
    return array;
}

QImage TitleLayout::renderToImage() const
{
    return paintArea(m_elements, QRectF(QPointF(), m_size)).convertToFormat(QImage::Format_RGBA8888);
}

QImage TitleLayout::paintArea(std::span<const TitleElement> elements, const QRectF& area)
{
    QImage image = makeCanvas({int(area.width()), int(area.height())});
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The area's corner becomes pixel (0, 0): with the area at x 100, an element at x 120 lands at
    // 20.
    painter.translate(-area.topLeft());
    for (const TitleElement& element : elements)
        paintElement(painter, element);
    // The painter must let go of the image here, as its destructor runs only after the return
    // value is made.
    painter.end();
    return image;
}

void TitleLayout::paintElement(QPainter& painter, const TitleElement& element)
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
        painter.drawImage(element.rect, readImageFile(element.imagePath));
        break;
    default:
        paintText(painter, element);
    }
    painter.restore();
}

} // namespace sorvane
