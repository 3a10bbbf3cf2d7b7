/*
 * Holds the chroma key and position previews to the picture the compositor renders, and checks how
 * the position page edits a layer. The comparison tests feed one synthetic frame to a preview
 * widget and to an offscreen render, then count the pixels that differ beyond a tolerance. The
 * layer or key settings are shared objects, so a single assignment reaches both sides. The
 * remaining tests check fitting, mouse, wheel and field arithmetic by number. Dragging in the
 * position preview needs a canvas that has been painted, so the tests refresh and grab it first.
 */
#include "PropertiesFixture.h"
#include "engine/effects/ChromaKeyManager.h"
#include "sources/FrameImage.h"
#include "support/Matchers.h"
#include "support/Widgets.h"
#include "ui/properties/ChromaKeyPreviewWidget.h"
#include "ui/properties/PositionPage.h"
#include "ui/properties/PositionPreviewWidget.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

QImage filled(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

/// A presenter in front of a green screen: a soft-edged grey figure with a red scarf.
QImage greenScreen(QSize size)
{
    QImage image = filled(size, QColor(20, 200, 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 140, 130));
    painter.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.15, size.width() * 0.4, size.height() * 0.9));
    painter.setBrush(QColor(200, 30, 40));
    painter.drawRect(QRectF(size.width() * 0.4, size.height() * 0.6, size.width() * 0.2, size.height() * 0.08));
    return image;
}

/// Opaque, with a different colour in every pixel.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y) {
        // Red rises to the right and green downwards, so a mirrored picture is noticed. Blue jumps
        // by 140 between neighbours, so even a shift of one pixel exceeds the tolerance.
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 255 / size.width(), y * 255 / size.height(), (x + y) % 2 ? 200 : 60));
    }
    return image;
}

// Walks the size of a, so b must be at least as large.
int differences(const QImage& a, const QImage& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += !isNear(a.pixelColor(x, y), b.pixelColor(x, y), tolerance);
    }
    return count;
}

/// The compositor's program picture, upright.
struct Program : PropertiesFixture {
    // Needs at least one scene; the first goes on both program and preview. Both ticks read back
    // into the same buffer, so the second picture is returned. OpenGL delivers the bottom row
    // first, hence the vertical flip, and RGB32 drops the alpha channel.
    QImage render(QSize size)
    {
        compositor.setOutputSize(size.width(), size.height());
        compositor.setProgramScene(scenes.front());
        compositor.setPreviewScene(scenes.front());
        QImage image(size, QImage::Format_RGBA8888);
        for (int i = 0; i < 2; ++i) {
            compositor.renderTick();
            EXPECT_TRUE(backend.readbackPixels(compositor.programTexture(), image.bits(), int(image.bytesPerLine())));
        }
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }
};

TEST(ChromaPreview, KeysTheFittedPictureWithTheKeysOwnArithmetic)
{
    ChromaKeySettings settings{.enabled = true};
    QImage keyed(ChromaKeyPreviewWidget::kArea, QImage::Format_RGBA8888);
    ChromaKeyPreviewWidget::key(*frameFromImage(filled({1920, 1080}, Qt::green)), settings, keyed);
    // A 16:9 frame fills the 480 × 270 area, so both corners are picture. Alpha is 0, yet the
    // colour is checked too: keying also turns (0, 255, 0) into (44, 172, 44).
    EXPECT_EQ(keyed.pixelColor(0, 0), QColor(44, 172, 44, 0));
    EXPECT_EQ(keyed.pixelColor(479, 269), QColor(44, 172, 44, 0));

    // The fit keeps the aspect ratio, centres the picture and drops fractions: 1080 × 1920 becomes
    // 270 * 1080 / 1920 = 151 wide, starting at (480 - 151) / 2 = 164.
    const struct {
        QSize frame;
        QRect covered;
    } fits[] = {
        {{640, 480}, {60, 0, 360, 270}},
        {{2560, 1080}, {0, 34, 480, 202}},
        {{1080, 1920}, {164, 0, 151, 270}},
        {{1, 1}, {105, 0, 270, 270}},
    };
    settings.enabled = false;
    for (const auto& [frame, covered] : fits) {
        ChromaKeyPreviewWidget::key(*frameFromImage(filled(frame, Qt::green)), settings, keyed);
        const QRect inside = covered.adjusted(0, 0, -1, -1);
        for (const QPoint& corner : {inside.topLeft(), inside.bottomRight()})
            EXPECT_EQ(keyed.pixelColor(corner), QColor(Qt::green)) << frame.width();
        // Takes the pixel diagonally before the top left corner, held at 0 where the picture
        // touches that side: (59, 0) for 640 × 480. The image is reused from case to case, so
        // key() has to clear the bars itself.
        EXPECT_EQ(keyed.pixelColor(covered.left() - 1 + (covered.left() == 0), covered.top() - 1 + (covered.top() == 0))
                      .alpha(),
                  covered.left() == 0 && covered.top() == 0 ? 255 : 0)
            << frame.width();
    }

    QImage top = filled({4, 4}, Qt::blue);
    // A square frame starts at x = 105, so its red corner must land there; upside down it would
    // show blue.
    top.setPixelColor(0, 0, Qt::red);
    ChromaKeyPreviewWidget::key(*frameFromImage(top), settings, keyed);
    EXPECT_EQ(keyed.pixelColor(105, 0), QColor(Qt::red)) << "upright";

    const QImage board = ChromaKeyPreviewWidget::buildCheckerboard(480, 270);
    EXPECT_EQ(board.pixelColor(0, 0), QColor(180, 180, 180));
    // One step of 12 pixels across changes the shade, and another step down changes it back.
    EXPECT_EQ(board.pixelColor(12, 0), QColor(120, 120, 120));
    EXPECT_EQ(board.pixelColor(12, 12), QColor(180, 180, 180));
}

TEST_F(Program, ChromaPreviewAgreesWithTheProgramOutput)
{
    const auto input = addInput("Presenter", ChromaKeyPreviewWidget::kArea, Qt::black);
    input->show(greenScreen(ChromaKeyPreviewWidget::kArea));
    addScene({input->id()});
    ChromaKeyEffect& key = *keys.effectFor(input->id());
    keys.attachToLayer(input->id(), scenes);

    ChromaKeyPreviewWidget preview(&registry, input->id(), &keys);
    std::vector<ChromaKeySettings> cases(2);
    cases[0].presetGreen();
    cases[1] = {.enabled = true,
                .keyColorR = 0.08f,
                .keyColorG = 0.78f,
                .keyColorB = 0.16f,
                .edgeFeather = 2,
                .lightWrap = 0.4f,
                .hueShift = 30};
    for (const ChromaKeySettings& settings : cases) {
        // The cast assigns the settings part alone and leaves the rest of the effect object as it
        // is.
        static_cast<ChromaKeySettings&>(key) = settings;
        preview.refresh();
        // The keyed image still carries transparency while the program picture is already blended,
        // so it is laid over black before comparing.
        QImage overBlack(preview.keyedImage().size(), QImage::Format_RGB32);
        overBlack.fill(Qt::black);
        QPainter(&overBlack).drawImage(0, 0, preview.keyedImage());
        EXPECT_EQ(differences(overBlack, render(ChromaKeyPreviewWidget::kArea), 2), 0) << &settings - cases.data();
    }
}

TEST_F(Program, PositionPreviewAgreesWithTheProgramOutput)
{
    constexpr QSize kCanvas{640, 360};
    const auto input = addInput("Camera", kCanvas);
    input->show(gradient(kCanvas));
    const auto scene = addScene({input->id()});
    Layer& layer = *scene->layerAt(0);
    // The widget holds the same layer as the scene, so each transform set below drives both
    // pictures. Frame, widget and output share one size, which keeps the first case free of
    // scaling.
    PositionPreviewWidget preview(&registry, input->id(), scene->layerAt(0));
    preview.resize(kCanvas);
    preview.refresh();

    const LayerTransform cases[] = {
        {},
        {.x = 0.3f, .y = -0.2f, .scaleX = 0.5f, .scaleY = 0.4f},
        {.x = -0.25f, .y = 0.1f, .scaleX = 0.6f, .scaleY = 0.7f, .rotation = 30, .cropTop = 0.1f, .cropLeft = 0.2f},
        {.scaleX = 0.8f, .scaleY = 0.8f, .rotation = -75, .cropRight = 0.3f, .cropBottom = 0.25f},
    };
    for (const LayerTransform& transform : cases) {
        layer.transform = transform;
        const QImage shown = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage program = render(kCanvas);
        // The frame is drawn over the outermost pixels, and the edges of a turned picture are smoothed differently.
        const QRect inner(1, 1, kCanvas.width() - 2, kCanvas.height() - 2);
        const int wrong = differences(shown.copy(inner), program.copy(inner), 24);
        // Fewer than 2284 of the 638 × 358 pixels may differ.
        EXPECT_LT(wrong, inner.width() * inner.height() / 100) << &transform - cases;
    }
}

TEST(PositionPreview, FitsA16By9CanvasAndFollowsTheMouse)
{
    // The largest centred 16:9 rectangle, with fractions dropped: 400 * 16 / 9 = 711 wide,
    // starting at (1000 - 711) / 2 = 144.
    EXPECT_EQ(PositionPreviewWidget::canvasRect({1000, 400}), QRect(144, 0, 711, 400));
    EXPECT_EQ(PositionPreviewWidget::canvasRect({640, 360}), QRect(0, 0, 640, 360));
    EXPECT_EQ(PositionPreviewWidget::canvasRect({640, 500}), QRect(0, 70, 640, 360));

    SourceRegistry registry;
    auto input = std::make_shared<FakeSource>(registry.nextId(), "Cam", filled({64, 36}, Qt::red));
    registry.addSource(input->id(), input);
    auto layer = std::make_shared<Layer>(input->id(), "Cam");
    PositionPreviewWidget preview(&registry, input->id(), layer);
    QSignalSpy changes(&preview, &PositionPreviewWidget::transformChangedByMouse);
    preview.resize(640, 360);

    QTest::mousePress(&preview, Qt::LeftButton, {}, {100, 100});
    QTest::mouseMove(&preview, {180, 190});
    EXPECT_EQ(layer->transform.x, 0.0f) << "no canvas is known before the first picture is painted";
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, {180, 190});

    preview.refresh();
    preview.grab();
    // One unit is half the canvas, 320 by 180 pixels: 80 pixels right give 0.25, and 90 pixels
    // down give -0.5 because y points up.
    drag(preview, {100, 100}, {180, 190});
    EXPECT_FLOAT_EQ(layer->transform.x, 0.25f);
    EXPECT_FLOAT_EQ(layer->transform.y, -0.5f);

    layer->transform.rotation = 355;
    // The right button turns the layer. The expected value is 355 + 10 - 720: 20 pixels add 10
    // degrees, and passing 360 wraps to the negative end of the range.
    QTest::mousePress(&preview, Qt::RightButton, {}, {100, 100});
    QTest::mouseMove(&preview, {120, 100});
    QTest::mouseRelease(&preview, Qt::RightButton, {}, {120, 100});
    EXPECT_FLOAT_EQ(layer->transform.rotation, -355.0f);

    layer->transform.scaleX = 3.8f;
    QWheelEvent wheel({320, 180}, preview.mapToGlobal(QPointF(320, 180)), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // Scrolling past it changes nothing on air: the wheel zooms once the preview was clicked.
    QApplication::sendEvent(&preview, &wheel);
    EXPECT_FLOAT_EQ(layer->transform.scaleX, 3.8f);
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QApplication::sendEvent(&preview, &wheel);
    EXPECT_FLOAT_EQ(layer->transform.scaleX, 3.8f) << "the window's own focus is not a click";
    QTest::mouseClick(&preview, Qt::LeftButton, {}, {320, 180});
    // One notch multiplies by 1.1, so 3.8 would become 4.18 and stops at 4. The height goes from 1
    // to just 1.1, which also shows that the two earlier events did nothing.
    QApplication::sendEvent(&preview, &wheel);
    EXPECT_FLOAT_EQ(layer->transform.scaleX, 4.0f);
    EXPECT_FLOAT_EQ(layer->transform.scaleY, 1.1f);

    QTest::mouseDClick(&preview, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(std::pair(layer->transform.x, layer->transform.y), std::pair(0.0f, 0.0f));
    EXPECT_GE(changes.count(), 4);
}

struct PositionEditing : PropertiesFixture {
    // Replaces the open dialog, so pages and fields obtained from an earlier call must not be used
    // afterwards.
    PositionPage& positionPage(SourceId id)
    {
        open(id);
        return page<PositionPage>(5);
    }

    // Finds the spin box that follows a label in its row. In a nested layout without the label,
    // indexOf() gives -1 and the inner loop is skipped; in the right one the search runs on to the
    // first spin box. The label must exist; null means that no spin box came after it.
    static QDoubleSpinBox* field(QWidget& page, const QString& label)
    {
        auto* name = findByText<QLabel>(page, label);
        for (QLayout* each : name->parentWidget()->layout()->findChildren<QLayout*>()) {
            for (int index = each->indexOf(name); index >= 0 && index < each->count(); ++index) {
                if (auto* found = qobject_cast<QDoubleSpinBox*>(each->itemAt(index)->widget()))
                    return found;
            }
        }
        return nullptr;
    }
};

TEST_F(PositionEditing, EditsTheFirstLayerAndShowsItsValues)
{
    const auto input = addInput("Cam", {1920, 1080});
    const auto first = addScene({input->id()});
    const auto second = addScene({input->id()});
    // Set before the page opens, which then shows the crop in source pixels: 1920 * (1 - 0.25) =
    // 1440.
    first->layerAt(0)->transform.cropRight = 0.25f;
    LayerTransform& transform = first->layerAt(0)->transform;

    PositionPage& position = positionPage(input->id());
    EXPECT_EQ(field(position, "Crop X2")->value(), 1440);
    field(position, "Zoom")->setValue(2);
    EXPECT_EQ(std::pair(transform.scaleX, transform.scaleY), std::pair(2.0f, 2.0f));
    EXPECT_EQ(field(position, "X Zoom")->value(), 1) << "rows never update each other";
    EXPECT_EQ(second->layerAt(0)->transform, LayerTransform{});

    // The second slider drives X Zoom, which still shows 1. The numbers fit 1000 steps between
    // 0.01 and 4: 1 falls on 248.1, and 250 gives 0.01 + 0.9975 = 1.0075, which the field rounds
    // to 1.01.
    auto* zoomSlider = position.findChildren<QSlider*>()[1];
    EXPECT_EQ(zoomSlider->value(), 248);
    zoomSlider->setValue(250);
    EXPECT_FLOAT_EQ(transform.scaleX, 1.0075f);
    EXPECT_DOUBLE_EQ(field(position, "X Zoom")->value(), 1.01);

    QDoubleSpinBox* rotation = field(position, "Rotation");
    // Wrapping starts above 360: 300 + 90 = 390 becomes 30, while exactly 360 stays as it is.
    for (const auto& [from, to] : {std::pair{300.0, 30.0}, {-300.0, -210.0}, {270.0, 360.0}}) {
        rotation->setValue(from);
        click(position, "90°");
        EXPECT_EQ(rotation->value(), to) << from;
        EXPECT_FLOAT_EQ(transform.rotation, float(to));
    }

    field(position, "Crop X2")->setValue(1000);
    click(position, "Tout réinitialiser");
    EXPECT_EQ(transform, LayerTransform{});
    EXPECT_EQ(field(position, "Crop X2")->value(), 1920);
    EXPECT_EQ(rotation->value(), 0);
}

TEST_F(PositionEditing, CopiesATransformToAnotherInputAndFollowsTheMouse)
{
    const auto a = addInput("A", {1920, 1080});
    const auto b = addInput("B", {640, 480});
    const auto scene = addScene({a->id(), b->id()});
    click(positionPage(a->id()), "Coller");
    EXPECT_EQ(scene->layerAt(0)->transform, LayerTransform{}) << "nothing was copied yet";

    const LayerTransform placed{.x = 0.2f, .scaleX = 0.5f, .scaleY = 0.3f, .rotation = 12, .cropLeft = 0.1f};
    scene->layerAt(0)->transform = placed;
    click(positionPage(a->id()), "Copier");
    // This call replaces the dialog the copy was made in, so the copied transform must outlive it.
    PositionPage& other = positionPage(b->id());
    click(other, "Coller");
    EXPECT_EQ(scene->layerAt(1)->transform, placed);
    // Crops are stored as fractions, so 0.1 is 64 pixels of this 640 pixel wide source.
    EXPECT_EQ(field(other, "Crop X1")->value(), 64);

    other.preview()->show();
    other.preview()->resize(640, 360);
    other.preview()->refresh();
    other.preview()->grab();
    // 384 pixels at 320 per unit add 1.2 to 0.2. The field stops at 1000, and that limit must not
    // be written back to the layer.
    drag(*other.preview(), {100, 100}, {100 + 384, 100});
    EXPECT_FLOAT_EQ(scene->layerAt(1)->transform.x, 1.4f) << "kept exactly";
    EXPECT_EQ(field(other, "M. X")->value(), 1000);
}

} // namespace
} // namespace sorvane::test
