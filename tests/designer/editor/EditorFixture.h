#pragma once

#include "designer/editor/DesignerCanvas.h"
#include "designer/editor/DesignerScene.h"
#include "designer/editor/GraphicsDesignerItem.h"
#include "designer/editor/HandleGeometry.h"
#include "designer/model/DesignerState.h"
#include "designer/model/Objects.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace sorvane::designer::test {

using namespace sorvane::test;

/// A document on a shown canvas of a known size, at 100 % unless a test zooms.
class CanvasFixture : public testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(1000, 700);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        ASSERT_TRUE(waitFor([this] { return canvas.zoom() < 1; })); // the first fit has run
        canvas.zoomBy(100);
        // A zoom keeps the scene point under the pointer once the pointer has been seen entering the view, and the
        // view's centre before that. Either way the tests want the template's top left corner in the view's.
        canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->minimum());
        canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->minimum());
    }

    DesignerScene& scene() { return *canvas.designerScene(); }
    DesignerTemplate& document() { return *state.currentTemplate(); }

    /// Adds a rectangle at @p box, selected.
    DesignerObject& addRect(const QRectF& box, const QString& name = "Box")
    {
        auto object = std::make_unique<RectObject>();
        object->name = name;
        const int id = state.addObject(std::move(object));
        DesignerObject& added = *document().findObject(id);
        added.transform.setRect(box);
        emit state.objectMutated(id);
        return added;
    }

    QPoint toView(QPointF scenePoint) const { return canvas.mapFromScene(scenePoint); }

    /// Where the handle is drawn for the selected object, in view pixels.
    QPoint handleAt(SelectionHandle handle)
    {
        const QRectF frame = *scene().selectionFrame(state.selectedObjectId());
        return toView(HandleGeometry(frame, 1 / canvas.transform().m11()).centre(handle));
    }

    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        sorvane::test::drag(*canvas.viewport(), from, to, modifiers);
    }

    DesignerState state;
    DesignerCanvas canvas{&state};
};

/// Clicks a button with the mouse, as the operator does.
inline void clickButton(QAbstractButton* button)
{
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace sorvane::designer::test
