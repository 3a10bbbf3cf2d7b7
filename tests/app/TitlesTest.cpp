/*
 * Adds a title through the designer, hides and shows it, then remakes it through its gear,
 * watching fixed points of the preview. The designer is operated by the handler from acceptWith(),
 * which must be set before the action that opens the dialog.
 */
#include "WindowFixture.h"
#include "titles/TitleSource.h"
#include "titles/editor/TitleDesigner.h"

namespace sorvane {
namespace {

class TitleInputTest : public test::WindowFixture {
protected:
    [[nodiscard]] static auto acceptWith(const QString& tool)
    {
        // The tool's name is captured by copy, because the handler runs after acceptWith() has
        // returned.
        return test::whenOpened<TitleDesigner>([tool](TitleDesigner& designer) {
            test::click(designer, tool);
            test::click(designer, "✓ Valider");
        });
    }
};

TEST_F(TitleInputTest, AcceptedTitleAnimatesOnPreviewAndIsRemadeThroughItsGear)
{
    constexpr QPointF kInBand{0.2, 0.75};
    constexpr QPointF kInEllipse{0.13, 0.23};
    const QColor bandOverBlack(26, 69, 138);

    const auto first = acceptWith("⬛\nRectangle");
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "onAddTitleSource"));
    const auto title = production().input(1);
    ASSERT_TRUE(title);
    EXPECT_TRUE(previewShows(bandOverBlack, kInBand));

    title->setProperty("hide", {});
    EXPECT_TRUE(previewShows(Qt::black, kInBand));
    title->setProperty("show", {});
    EXPECT_TRUE(previewShows(bandOverBlack, kInBand));

    const auto second = acceptWith("⬤\nEllipse");
    window.onInputGearClicked(1);
    EXPECT_TRUE(previewShows(QColor(125, 31, 31), kInEllipse));
    // The remade title replaces the old one, so the rectangle's band is black again.
    EXPECT_TRUE(previewShows(Qt::black, kInBand));
}

} // namespace
} // namespace sorvane
