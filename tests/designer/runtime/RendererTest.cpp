/*
 * Paints small templates and checks the pixels, from single object images up to whole frames. The
 * Renderer fixture joins a template with a RenderState, whose overrides and ticker offsets stand
 * in for a running animation, and paints both into a fresh image. Painting without a cache is the
 * reference: the last test compares it with what FrameComposer delivers over a series of changes.
 * Pictures are written to relative paths just before the objects that name them are painted.
 */
#include "Templates.h"
#include "designer/runtime/AnimationEngine.h"
#include "designer/runtime/ExpressionEvaluator.h"
#include "designer/runtime/FrameComposer.h"
#include "designer/runtime/paint/ImageSequenceLoader.h"
#include "designer/runtime/paint/ObjectImage.h"
#include "sources/FrameImage.h"
#include "support/Fifo.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <QBitmap>
#include <QDir>

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

using enum DesignerEffectKind;
using test::ColorNear;

// Creates the folder if needed and writes PNG data whatever the path's suffix. A failed assertion
// here leaves only this helper, and the calling test goes on.
void savePicture(const QString& path, const QColor& color, QSize size = {40, 10})
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QFileInfo(path).dir().mkpath(".");
    ASSERT_TRUE(picture.save(path, "PNG"));
}

/// The rectangle around what is at least half opaque.
QRect inkOf(const QImage& image)
{
    // An image without such pixels gives an empty rectangle, which the tests read as nothing
    // painted.
    return QRegion(QBitmap::fromImage(image.createAlphaMask())).boundingRect();
}

class Renderer : public testing::Test {
protected:
    // Without a cache each call paints all objects anew; with one, it can show what the cache
    // keeps between calls.
    QImage render(ObjectCache* cache = nullptr)
    {
        QImage image;
        renderTemplate(image, *document, &state, cache);
        return image;
    }

    std::unique_ptr<DesignerTemplate> document = makeTemplate();
    RenderState state;
};

TEST_F(Renderer, PaintsVisibleObjectsInOrderWithTheirOpacityAndMode)
{
    addBlock(*document, {0, 0, 100, 10}, Qt::red);
    addBlock(*document, {10, 0, 10, 10}, Qt::blue).style.compositing = Compositing::Additive;
    auto& faint = addBlock(*document, {20, 0, 10, 20}, Qt::blue);
    // Two opacity effects multiply: 0.5 * 0.5 = 0.25, or 64 of 255. The pixel is read at y = 15,
    // below the red bar, so that nothing shines through.
    faint.effects = {effect(Opacity, {{"alpha", 0.5}}), effect(Opacity, {{"alpha", 0.5}})};
    addBlock(*document, {0, 0, 320, 180}, Qt::green).visible = false;
    addBlock(*document, {0, 0, 320, 180}, Qt::green);
    // The block before is hidden itself, this one through its layer; both would cover the whole
    // canvas with green.
    document->root->children.back()->visible = false;

    EXPECT_EQ(render().pixelColor(15, 5), QColor(Qt::magenta));
    EXPECT_THAT(render().pixelColor(25, 15), ColorNear(QColor(0, 0, 255, 64), 1));
    // An opacity above 1 counts as full.
    state.overrides[faint.id].opacity = 7;
    EXPECT_EQ(render().pixelColor(25, 5), QColor(Qt::blue));
    EXPECT_EQ(render().pixel(200, 100), 0u);
    document->meta.transparent = false;
    EXPECT_EQ(render().pixelColor(200, 100), QColor(Qt::black));
}

TEST_F(Renderer, PlacesObjectsAboutTheirAnchor)
{
    auto& block = addBlock(*document, {100, 60, 100, 40}, Qt::red);
    state.overrides[block.id] = {.x = 150, .y = 50};
    EXPECT_EQ(inkOf(render()), QRect(150, 50, 100, 40)) << "an animated position keeps the size";

    // With the anchor at the top left corner, the block is scaled to 50 by 40 and then turned a
    // quarter about (100, 60). It swings to the left of that point, to x 60 to 100 and y 60 to
    // 110.
    block.transform.ax = block.transform.ay = 0;
    state.overrides[block.id] = {.rotation = 90, .sx = 0.5};
    EXPECT_EQ(inkOf(render()), QRect(60, 60, 40, 50));

    state.clear();
    // The crop comes before the flip: the left half is kept, and mirroring puts it at the right,
    // from 150 to 200.
    block.effects = {effect(Crop, {{"right", 0.5}})};
    block.style.flipH = true;
    EXPECT_EQ(inkOf(render()), QRect(150, 60, 50, 40));

    block.effects.clear();
    block.transform.geometry = Geometry::Cube;
    const QImage cube = render();
    // The front face is opaque, the one above it has 0.9 of the opacity and the one at the side
    // 0.75. The upper face reaches above the block's own top edge at 60, while the corners beside
    // the faces stay clear.
    EXPECT_EQ(cube.pixelColor(105, 85).alpha(), 255);
    EXPECT_NEAR(cube.pixelColor(150, 52).alpha(), 0.9 * 255, 2);
    EXPECT_NEAR(cube.pixelColor(190, 65).alpha(), 0.75 * 255, 2);
    EXPECT_EQ(cube.pixel(105, 92) | cube.pixel(105, 52), 0u);
}

TEST_F(Renderer, SkipsSizesAndPlacesThatCannotBePainted)
{
    // Each value spoils one block through a pointer to the member. None may leave a mark, whether
    // it is not a number, too large or a scale of zero.
    const std::pair<double Transform::*, double> faults[] = {
        {&Transform::w, NAN},   {&Transform::h, INFINITY}, {&Transform::w, 1e9},        {&Transform::x, NAN},
        {&Transform::y, 1e300}, {&Transform::sx, 1e300},   {&Transform::rotation, NAN}, {&Transform::sy, 0},
    };
    for (const auto& [member, value] : faults)
        addBlock(*document, {0, 0, 50, 50}, Qt::red).transform.*member = value;
    // A negative width or one below a pixel is no fault: each side is raised to 1, so this block
    // is the only ink.
    addBlock(*document, {7, 7, -5, 0.5}, Qt::blue);

    EXPECT_EQ(inkOf(render()), QRect(7, 7, 1, 1));
    EXPECT_EQ(inkOf(imageFromFrame(*FrameComposer().compose(*document, state))), QRect(7, 7, 1, 1));
    // Covers both paintings above, so an object is not reported again by the second.
    EXPECT_EQ(test::logCount("skipped, its size is too large"), 3);
}

TEST_F(Renderer, TextFollowsItsAlignmentAnd3DTextIsCentred)
{
    TextObject text;
    text.text = "HH";
    // A transparent fill leaves the letters as the only ink to measure.
    text.style = {.fontSize = 20, .fillColor = Qt::transparent};
    EXPECT_TRUE(QRect(8, 4, 70, 40).contains(inkOf(renderObjectImage(text, 300, 200))));
    text.style.textAlign = TextAlign::Right;
    text.style.verticalAlign = VerticalAlign::Bottom;
    // The mirror image of the first rectangle within 300 by 200: 300 - 8 - 70 = 222 and 200 - 4 -
    // 40 = 156.
    EXPECT_TRUE(QRect(222, 156, 70, 40).contains(inkOf(renderObjectImage(text, 300, 200))));

    Text3DObject solid;
    const QRect extruded = inkOf(renderObjectImage(solid, 480, 200));
    solid.depth = 0;
    const QRect face = inkOf(renderObjectImage(solid, 480, 200));
    EXPECT_LE((face.center() - QPoint(240, 100)).manhattanLength(), 4);
    // The depth runs diagonally up and to the left from the face, so the top rises by 12 divided
    // by the square root of 2, about 8.5 pixels, and the bottom right corner stays. The face
    // itself remains centred.
    EXPECT_NEAR(face.top() - extruded.top(), 12 / std::sqrt(2), 1);
    EXPECT_EQ(face.bottomRight(), extruded.bottomRight());
}

TEST_F(Renderer, ATickerEntersAtTheRightAndComesRoundAgain)
{
    auto& ticker = add<TickerObject>(*document, {0, 0, 320, 60});
    ticker.text = "HH  ";
    ticker.style.fillColor = Qt::transparent;
    EXPECT_TRUE(inkOf(render()).isEmpty());

    // At offset 0 the text waits just beyond the right edge. An offset of 200 puts its start at
    // 320 - 200 = 120, and the first letter's own margin adds a few pixels.
    state.tickerOffsets[ticker.id] = 200;
    const QImage early = render();
    EXPECT_NEAR(inkOf(early).left(), 123, 4);
    EXPECT_NEAR(inkOf(early).center().y(), 30, 3);
    advanceTickers(*document, state);
    // One advance moves the text by 4 whole pixels, so the picture is shifted and otherwise
    // identical.
    EXPECT_EQ(inkOf(render()), inkOf(early).translated(-4, 0));

    // One round is the width of the box plus that of the text, trailing spaces included, cut to
    // whole pixels. After 1000 rounds even a small error in the period would show.
    const int period = 320 + int(QFontMetricsF(fontFor(ticker.style)).horizontalAdvance(ticker.text));
    state.tickerOffsets[ticker.id] = 200 + 1000 * period;
    EXPECT_EQ(render(), early);

    ticker.style.underline = true;
    EXPECT_GT(inkOf(render()).bottom(), inkOf(early).bottom());
}

TEST_F(Renderer, PicturesAreSizedOrReplacedByAPlaceholder)
{
    savePicture("logo.png", Qt::red);
    auto& image = add<ImageObject>(*document, {0, 0, 100, 100});
    // An image without a path paints nothing at all, not even the placeholder.
    EXPECT_TRUE(inkOf(render()).isEmpty());

    image.imagePath = "logo.png";
    // The picture is 40 by 10. By default it fills the box and loses its proportions; Stretch
    // keeps them, giving 100 by 25 at y = 37; Centered keeps the size.
    EXPECT_EQ(inkOf(render()), QRect(0, 0, 100, 100));
    image.sizing = ImageSizing::Stretch;
    EXPECT_EQ(inkOf(render()), QRect(0, 37, 100, 25));
    image.sizing = ImageSizing::Centered;
    EXPECT_EQ(inkOf(render()), QRect(30, 45, 40, 10));

    image.imagePath = "missing.png";
    // This point lies outside the centred picture, so the placeholder covers the box and not just
    // the picture's place.
    EXPECT_THAT(render().pixelColor(10, 10), ColorNear(QColor(80, 80, 100, 180), 2));
}

TEST_F(Renderer, AFifoNamedByATemplateOrAFeedIsDrawnMissingWithoutWaiting)
{
    // Opening a fifo for reading normally blocks until someone writes to it, which would hold up
    // the whole output. The name ends in a number so that it also passes as a frame of a sequence.
    const test::Fifo fifo("pipe_0001.png");
    ASSERT_TRUE(fifo.made());
    savePicture("feed.png", Qt::red);
    auto& fromFile = add<ImageObject>(*document, {0, 0, 100, 100});
    fromFile.imagePath = "pipe_0001.png";
    auto& fromFeed = add<ImageObject>(*document, {100, 0, 100, 100});
    fromFeed.bindings.insert("image", "${picture}");
    auto& sequence = add<ImageObject>(*document, {200, 0, 100, 100});
    sequence.imagePath = "pipe_0001.png";
    state.overrides[sequence.id].imageFrame = 0;

    const TimePoint start = steadyNow();
    for (const char* fed : {"feed.png", "pipe_0001.png", "pipe_0001.png"}) {
        ExpressionEvaluator::applyBindings(*document, {{"picture", QString(fed)}});
        // A new cache for each round, so no earlier result can spare the loader from meeting the
        // fifo again.
        ObjectCache cache;
        const QImage frame = render(&cache);
        const QColor missing(80, 80, 100, 180);
        EXPECT_THAT(frame.pixelColor(3, 50), ColorNear(missing, 2));
        EXPECT_THAT(frame.pixelColor(103, 50),
                    ColorNear(fed == std::string_view("feed.png") ? QColor(Qt::red) : missing, 2))
            << fed;
        EXPECT_THAT(frame.pixelColor(203, 50), ColorNear(missing, 2));
    }
    // A loader that waited for a writer would use up the fifo's patience. The single log line
    // covers three rounds and all three objects.
    EXPECT_LT(steadyNow() - start, test::Fifo::kPatience / 2);
    EXPECT_EQ(test::logCount("Image 'pipe_0001.png' is not a regular file"), 1);
}

TEST_F(Renderer, SequencesPlayInNumericOrderAndHoldTheirLastFrame)
{
    // Sorted as text, 0010 would come before 9; by number the order is 9, 10, 100. Padding and
    // letter case do not matter, but shotx is another sequence, and its white would give it away.
    savePicture("shots/shot_9.png", Qt::red);
    savePicture("shots/shot_0010.png", Qt::green);
    savePicture("shots/Shot_100.PNG", Qt::blue);
    savePicture("shots/shotx_0001.png", Qt::white);
    auto& image = add<ImageObject>(*document, {0, 0, 10, 10});
    image.imagePath = "shots/shot_0010.png";

    ObjectCache cache;
    // Frame 50 is past the end and shows the last picture. A negative frame means no sequence, so
    // the picture named by the path is shown.
    const std::pair<int, QColor> frames[] = {{0, Qt::red}, {1, Qt::green}, {50, Qt::blue}, {-1, Qt::green}};
    for (const auto& [frame, color] : frames) {
        state.overrides[image.id].imageFrame = frame;
        EXPECT_EQ(render(&cache).pixelColor(5, 5), color) << frame;
    }
    EXPECT_EQ(ImageSequenceLoader::discover("shots/shot_5.png").frames.size(), 1) << "the seed does not exist";
}

TEST_F(Renderer, AQrCodeHasAQuietZoneAndSurvivesAnOversizedPayload)
{
    QRCodeObject code;
    code.payload = " ";
    const QImage smallest = renderObjectImage(code, 290, 290); // 21 modules and 8 of quiet zone
    // Each of the 29 modules is 10 pixels wide. The quiet zone of 4 modules ends at 40, so 35 is
    // still white; 45, 55 and 75 then cross the black border, white ring and black core of the
    // corner mark.
    for (const auto& [at, color] : {std::pair{35, Qt::white}, {45, Qt::black}, {55, Qt::white}, {75, Qt::black}})
        EXPECT_EQ(smallest.pixelColor(at, at), QColor(color)) << at;

    // More letters than the largest QR code can hold, so a substitute drawing is expected instead
    // of a crash or an empty image.
    code.payload = QString(8000, u'x');
    const QImage fallback = renderObjectImage(code, 90, 90);
    EXPECT_EQ(fallback.pixelColor(45, 45), QColor(Qt::black));
    EXPECT_EQ(fallback.pixelColor(35, 45), QColor(Qt::white));
    EXPECT_TRUE(test::logged("QRCode encode failed (len=8000)"));
}

TEST_F(Renderer, TheCacheRepaintsForANewLookButNotForANewPlace)
{
    savePicture("cached.png", Qt::red);
    auto& image = add<ImageObject>(*document, {0, 0, 10, 10});
    image.imagePath = "cached.png";
    ObjectCache cache;
    // The cache key of a QImage changes with its content, so an equal key shows that the image was
    // not painted again.
    const auto key = [&](const DesignerObject& object) { return cache.imageOf(object, {10, 10}, &state).cacheKey(); };

    const qint64 first = key(image);
    // Place, rotation, scale and opacity are applied when the cached image is drawn, so they must
    // not cause a repaint.
    image.transform = {.x = 5, .rotation = 30, .sx = 2};
    image.effects = {effect(Opacity, {{"alpha", 0.5}})};
    EXPECT_EQ(key(image), first);
    savePicture("cached.png", Qt::blue, {400, 400});
    // The path is the same and only the file has changed, which the cache must notice by itself.
    EXPECT_EQ(cache.imageOf(image, {10, 10}, &state).pixelColor(5, 5), QColor(Qt::blue));

    auto& clock = add<TextObject>(*document, {});
    clock.text = "${time:zzz}";
    const qint64 earlier = key(clock);
    // The text shows milliseconds. Two calls may fall within the same one, so this waits for a
    // change.
    EXPECT_TRUE(test::waitFor([&] { return key(clock) != earlier; }));
}

TEST_F(Renderer, ComposedFramesEqualFramesPaintedFromScratch)
{
    savePicture("tile.png", Qt::cyan);
    // Replaced before anything is added, because the references below point into this template.
    document = makeTemplate({480, 400});
    auto& backdrop = add<EllipseObject>(*document, {40, 20, 400, 360});
    backdrop.transform.rotation = 17;
    backdrop.transform.sx = 0.93;
    auto& text = add<TextObject>(*document, {10, 10, 300, 80});
    text.effects = {effect(Shadow), effect(Reflection)};
    auto& triangle = add<TriangleObject>(*document, {300, 100, 90, 70});
    triangle.style.compositing = Compositing::Difference;
    auto& code = add<QRCodeObject>(*document, {20, 170, 80, 80});
    code.transform.geometry = Geometry::Cube;
    auto& solid = add<Text3DObject>(*document, {150, 150, 200, 130});
    auto& image = add<ImageObject>(*document, {380, 250, 60, 60});
    image.imagePath = "tile.png";
    image.style.compositing = Compositing::Replace;
    add<TickerObject>(*document, {0, 330, 480, 50}).effects = {effect(Glow), effect(Skew, {{"sy", 0.02}})};

    using enum AnimationKind;
    const std::pair<DesignerObject*, AnimationKind> entrances[] = {
        {&text, Fly}, {&triangle, Rotate}, {&code, Bounce}, {&solid, ZoomFade}, {&image, Expand}};
    // Each entrance starts 200 ms after the one before and lasts 300, so neighbours overlap by 100
    // ms and the last ends at 1300 ms.
    for (int delay = 0; const auto& [object, kind] : entrances) {
        animate(*document, StoryboardKind::TransitionIn, *object,
                {.duration = 300, .delay = delay += 200, .kind = kind, .direction = Direction8::NE});
    }
    // Each edit changes the template directly, without telling the composer, which has to find out
    // by itself what to repaint.
    const std::function<void()> edits[] = {
        [&] { text.text = "Edited"; },
        [&] { text.effects[0].params["ox"] = -9; },
        [&] { triangle.style.fillColor = Qt::white; },
        [&] { triangle.transform.h = 20; },
        [&] { code.payload = "other"; },
        [&] { solid.rotY = 30; },
        [&] { document->root->moveChild(0, 4); },
        [&] { solid.visible = false; },
    };

    test::ManualTime time;
    AnimationEngine engine(document.get(), time.source());
    engine.fireStoryboard(StoryboardKind::TransitionIn);
    FrameComposer composer;
    FramePtr previous;
    QImage previousPixels;
    // In steps of 70 ms the engine becomes idle on the 19th frame, at 1330 ms. From then on each
    // frame gets one edit, while the ticker keeps moving.
    for (size_t edit = 0, count = 0; edit < std::size(edits); ++count) {
        time.advance(std::chrono::milliseconds(70));
        engine.tick(time.now(), state);
        advanceTickers(*document, state);
        if (!engine.isActive())
            edits[edit++]();

        const FramePtr frame = composer.compose(*document, state);
        // The painted image takes the way through a frame as well, so that both sides have
        // undergone the same conversion.
        ASSERT_EQ(imageFromFrame(*frame), imageFromFrame(*frameFromImage(render()))) << "frame " << count;
        // The previous frame is still held while the next is composed, so the composer must not
        // paint into its pixels.
        ASSERT_TRUE(!previous || imageFromFrame(*previous) == previousPixels) << "a frame handed out has changed";
        previous = frame;
        previousPixels = imageFromFrame(*frame);
    }
}

} // namespace
} // namespace sorvane::designer
