#include "Floors.h"
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/editor/DesignerCanvas.h"
#include "designer/editor/DesignerScene.h"
#include "designer/editor/DesignerWindow.h"
#include "designer/editor/HandleGeometry.h"
#include "designer/model/DesignerState.h"
#include "designer/runtime/TemplateRenderer.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace sorvane::designer {
namespace {

constexpr QSize kCanvasSize{1040, 760}; ///< About what the designer window leaves to its canvas.

/// One mouse move while the largest object of a full built-in template is dragged by its body or by a corner
/// handle in the designer window, with the repaint of the canvas that it causes, as the operator sees it.
void dragStep(benchmark::State& state, SelectionHandle grip)
{
    DesignerWindow window;
    DesignerState& document = *window.state();
    document.replaceTemplate(findPremiumTemplate("weather-forecast")->build());
    DesignerCanvas& canvas = *window.canvas();
    window.show();
    QApplication::processEvents();
    canvas.setFixedSize(kCanvasSize);
    QApplication::processEvents();
    canvas.zoomToFit();

    const DesignerObject* largest = nullptr;
    for (const DesignerObject* object : document.currentTemplate()->visibleObjects()) {
        if (!largest || object->transform.w * object->transform.h > largest->transform.w * largest->transform.h)
            largest = object;
    }
    document.setSelectedObject(largest->id);
    QApplication::processEvents();
    const QRectF frame = *canvas.designerScene()->selectionFrame(largest->id);
    const QPoint corner = canvas.mapFromScene(grip == SelectionHandle::None
                                                  ? largest->transform.rect().center()
                                                  : HandleGeometry(frame, 1 / canvas.transform().m11()).centre(grip));

    QWidget* viewport = canvas.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, corner, viewport->mapToGlobal(corner), Qt::LeftButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(viewport, &press);
    int step = 0;
    for (auto _ : state) {
        ++step;
        const QPoint at = corner - QPoint(step % 40, step % 30);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        viewport->repaint();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, corner, viewport->mapToGlobal(corner), Qt::LeftButton, Qt::NoButton,
                        {});
    QApplication::sendEvent(viewport, &release);
}
/// The same canvas as plain pixmaps, one per object with its finished picture, one of them moved at each step.
void dragStepFloor(benchmark::State& state)
{
    const std::unique_ptr<DesignerTemplate> document = findPremiumTemplate("weather-forecast")->build();
    QGraphicsScene scene(0, 0, document->meta.canvasWidth, document->meta.canvasHeight);
    QGraphicsPixmapItem* largest = nullptr;
    for (const Sprite& sprite : templateSprites(*document, nullptr, nullptr)) {
        auto* item = scene.addPixmap(QPixmap::fromImage(sprite.image));
        item->setTransform(sprite.transform);
        if (!largest ||
            sprite.image.width() * sprite.image.height() > largest->pixmap().width() * largest->pixmap().height())
            largest = item;
    }
    QGraphicsView view(&scene);
    view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    view.resize(kCanvasSize);
    view.show();
    QApplication::processEvents();
    view.fitInView(scene.sceneRect(), Qt::KeepAspectRatio);
    const QPointF start = largest->pos();
    int step = 0;
    for (auto _ : state) {
        ++step;
        largest->setPos(start - QPointF(step % 40, step % 30));
        view.viewport()->repaint();
    }
}
BENCHMARK(dragStepFloor)->Name("DesignerEditor/DragStep.floor")->Apply(bench::repeatedBesideFloor);

BENCHMARK_CAPTURE(dragStep, body, SelectionHandle::None)
    ->Name("DesignerEditor/DragStep")
    ->Apply(bench::repeatedBesideFloor);
BENCHMARK_CAPTURE(dragStep, corner, SelectionHandle::BottomRight)->Name("DesignerEditor/ResizeStep");

} // namespace
} // namespace sorvane::designer
