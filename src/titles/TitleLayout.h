#pragma once

#include "titles/TitleElement.h"

#include <QImage>
#include <QJsonArray>
#include <QSize>

#include <span>

#include <vector>

class QPainter;

namespace sorvane {

/// The elements of one simple title on a canvas of fixed size, the first drawn first, and the picture they make.
/// Holds no widgets, so an input on air and the designer's scene share it. Not locked: its owner serialises calls.
class TitleLayout {
public:
    TitleLayout(int width, int height) : m_size(width, height) {}

    QSize size() const { return m_size; }
    void setSize(int width, int height) { m_size = {width, height}; }

    const std::vector<TitleElement>& elements() const { return m_elements; }

    /// The first element with this id, since a file may repeat one. Valid until the list changes.
    const TitleElement* findElement(int id) const;

    /// Gives the element the next id, and returns it.
    int addElement(TitleElement element);

    // Each is false when no element has the id, and nothing changed.
    bool deleteElement(int id);
    bool updateElement(const TitleElement& element);

    /// Puts the element at @p index at @p topLeft; false when it was there already.
    bool moveElement(size_t index, QPointF topLeft);

    void loadElements(const QJsonArray& array);
    QJsonArray elementsToJson() const;

    /// The whole title on a transparent background, as RGBA8888.
    QImage renderToImage() const;

    /// What @p elements show inside @p area of the canvas, in the format that painting is fastest in.
    static QImage paintArea(std::span<const TitleElement> elements, const QRectF& area);
    static void paintElement(QPainter& painter, const TitleElement& element);

private:
    QSize m_size;
    int m_nextId = 1;
    std::vector<TitleElement> m_elements;
};

} // namespace sorvane
