#pragma once

#include "titles/TitleLayout.h"

#include <QGraphicsScene>

#include <vector>

namespace sorvane {

/// A title's layout as items that the operator can pick and drag in the designer. Every change of the elements
/// paints their items anew. GUI thread only.
class TitleCanvas : public QGraphicsScene {
    Q_OBJECT

public:
    static constexpr int kNoElement = -1;

    TitleCanvas(int width, int height, QObject* parent = nullptr);

    const TitleLayout& layout() const { return m_layout; }
    int canvasW() const { return m_layout.size().width(); }
    int canvasH() const { return m_layout.size().height(); }
    void setCanvasSize(int width, int height);

    const std::vector<TitleElement>& elements() const { return m_layout.elements(); }
    const TitleElement* findElement(int id) const { return m_layout.findElement(id); }

    /// Gives the element the next id, and returns it.
    int addElement(TitleElement element);
    void deleteElement(int id);
    void updateElement(const TitleElement& element);

    void loadElements(const QJsonArray& array);
    QJsonArray elementsToJson() const { return m_layout.elementsToJson(); }

    /// The whole title on a transparent background, as RGBA8888.
    QImage renderToImage() const { return m_layout.renderToImage(); }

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

    TitleLayout m_layout;
    std::vector<QGraphicsItem*> m_items; ///< One for each element, in the same order; owned by the scene.
};

} // namespace sorvane
