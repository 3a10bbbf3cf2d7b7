#pragma once

#include "titles/TitleElement.h"

#include <QGraphicsScene>
#include <QImage>
#include <QJsonArray>

#include <vector>

namespace sorvane {

/// The elements of one simple title, the first drawn first. Renders them into a picture, and shows them as items
/// that the operator can pick and drag. GUI thread only.
class TitleCanvas : public QGraphicsScene {
    Q_OBJECT

public:
    static constexpr int kNoElement = -1;

    TitleCanvas(int width, int height, QObject* parent = nullptr);

    int canvasW() const { return m_size.width(); }
    int canvasH() const { return m_size.height(); }
    void setCanvasSize(int width, int height);

    const std::vector<TitleElement>& elements() const { return m_elements; }

    /// The first element with this id, since a file may repeat one. Valid until the list changes.
    const TitleElement* findElement(int id) const;

    /// Gives the element the next id, and returns it.
    int addElement(TitleElement element);
    void deleteElement(int id);
    void updateElement(const TitleElement& element);

    void loadElements(const QJsonArray& array);
    QJsonArray elementsToJson() const;

    /// The whole title on a transparent background, as RGBA8888.
    QImage renderToImage() const;
    static void paintElement(QPainter& painter, const TitleElement& element);

signals:
    /// kNoElement when the press hit nothing. Do not change the elements from here: the press is still under way.
    void elementSelected(int id);
    void elementsMoved();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void rebuildScene();
    QGraphicsItem* addItemFor(const TitleElement& element);

    QSize m_size;
    int m_nextId = 1;
    std::vector<TitleElement> m_elements;
    std::vector<QGraphicsItem*> m_items; ///< One for each element, in the same order; owned by the scene.
};

} // namespace sorvane
