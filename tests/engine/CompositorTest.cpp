/*
 * Drives the compositor, its overlay channels, the coverage measurement and the OpenGL backend,
 * and compares the pixels that come out with pictures painted by QPainter or built from known
 * values. Three aliases of one fixture give the tests their group names while they share the same
 * set-up. A compositor test changes scenes, inputs or channels, calls tick() with the milliseconds
 * to advance, and checks the program picture it returns; preview() is read after that tick. Other
 * tests count work through uploads, passes, creations and acquisitions, which add up from tick to
 * tick, so a test sets a counter to zero or notes its value before the step it measures.
 */
#include "Studio.h"
#include "engine/Coverage.h"
#include "engine/gl/CopyThreads.h"
#include "engine/gl/EarlyUploads.h"
#include "support/Clips.h"
#include "support/Log.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace sorvane::test {
namespace {

using Compositor = Studio;
using Overlays = Studio;
using Backend = Studio;

QImage patch(const QRect& area, const QColor& color)
{
    QImage image = Studio::filled(Qt::transparent);
    // The painter is a temporary, so it has finished with the image by the end of the statement,
    // before the image is returned.
    QPainter(&image).fillRect(area, color);
    return image;
}

/// Opaque RGBA pixels, different in every pixel of a picture up to 4096 × 4096.
uint32_t distinctPixel(int x, int y)
{
    // Red and green take the low eight bits of x and y, and blue takes the four bits above them, x
    // in its lower half and y in its upper. For x = 300 and y = 513 that gives red 44, green 1 and
    // blue 1 | 2 << 4 = 33. Beyond 4095 the high bits of x would run into those of y.
    return uint32_t(x & 255) | uint32_t(y & 255) << 8 | uint32_t(x >> 8 | (y >> 8) << 4) << 16 | 0xff000000u;
}

std::vector<uint32_t> distinctPicture(QSize size)
{
    std::vector<uint32_t> picture(size_t(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture[size_t(y * size.width() + x)] = distinctPixel(x, y);
    }
    return picture;
}

/// How many pixels of @p picture are not those of distinctPicture(), moved by @p shift with @p outside left below
/// and to the left.
int wrongPixels(const std::vector<uint32_t>& picture, QSize size, int shift = 0, uint32_t outside = 0)
{
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Row 0 is the bottom row here, so a positive shift moves the picture right and up,
            // and the strip it uncovers lies at the left and the bottom.
            const uint32_t expected = x >= shift && y >= shift ? distinctPixel(x - shift, y - shift) : outside;
            wrong += picture[size_t(y * size.width() + x)] != expected;
        }
    }
    return wrong;
}

/// The placement as QPainter draws it in the position preview.
QImage painted(const QImage& picture, const LayerTransform& t)
{
    QImage canvas = Studio::filled(Qt::black);
    // The crops are fractions of the picture's sides, so the kept part is a rectangle within the
    // unit square. It is scaled once to the canvas and once to the picture, which lets a picture
    // of any size fill the canvas before the transform applies.
    const QRectF kept(QPointF(t.cropLeft, t.cropTop), QPointF(1 - t.cropRight, 1 - t.cropBottom));
    const auto scaledTo = [&](QSize size) { return QTransform::fromScale(size.width(), size.height()).mapRect(kept); };
    const QPointF centre = QRectF(canvas.rect()).center();

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // An offset of 1 is half the canvas, and y points up while QPainter's points down. On the 160
    // × 90 canvas x = 0.25 puts the centre at 80 × 1.25 = 100, and y = 0.4 puts it at 45 × 0.6 =
    // 27.
    painter.translate(centre.x() * (1 + t.x), centre.y() * (1 - t.y));
    // QPainter applies the last call to the points first, so the picture is scaled, then turned,
    // then moved. Turning before scaling would skew a picture whose two scales differ.
    painter.rotate(t.rotation);
    painter.scale(t.scaleX, t.scaleY);
    // Moving the target by minus the centre makes the canvas centre the pivot. The kept part stays
    // where it was in the uncropped picture, so cropping neither stretches nor recentres it.
    painter.drawImage(scaledTo(canvas.size()).translated(-centre), picture, scaledTo(picture.size()));
    return canvas;
}

TEST_F(Compositor, PlacesCropsAndTurnsALayerAsThePositionPreviewDoes)
{
    const QImage picture = gradient(200);
    Layer& layer = addLayer(*programScene, picture);
    EXPECT_EQ(differences(tick(), picture), 0);

    const LayerTransform cases[] = {
        {.x = 0.25f, .y = 0.4f},
        {.x = -0.5f, .y = -0.4f, .scaleX = 0.5f, .scaleY = 0.4f},
        {.cropTop = 0.1f, .cropRight = 0.2f, .cropBottom = 0.3f, .cropLeft = 0.4f},
        {.rotation = 90},
        {.scaleX = -1},
        {.x = 0.2f, .y = 0.1f, .scaleX = 0.8f, .scaleY = 0.5f, .rotation = 30, .cropTop = 0.2f, .cropLeft = 0.3f},
    };
    // Two rasterizers may disagree about pixels along a slanted or fractional edge, so a few
    // differing pixels are allowed for each case. A picture that is misplaced as a whole differs
    // in far more.
    constexpr int kEdgePixels = 25;
    for (const LayerTransform& transform : cases) {
        layer.transform = transform;
        EXPECT_LT(differences(tick(), painted(picture, transform), 6), kEdgePixels) << &transform - cases;
    }
}

TEST_F(Compositor, BlendsLayersInOrderIntoAnOpaquePicture)
{
    Layer& back = addLayer(*programScene, filled(Qt::red));
    Layer& front = addLayer(*programScene, filled(QColor(0, 0, 255, 128)));
    // An alpha of 128 is 128 / 255 ≈ 0.502, so 127 of the red stays and 128 of the blue is added.
    // At half opacity the share falls to 0.251, which gives 191 and 64.
    EXPECT_THAT(tick().pixelColor(9, 9), ColorNear(QColor(127, 0, 128), 1));

    front.transform.opacity = 0.5f;
    EXPECT_THAT(tick().pixelColor(9, 9), ColorNear(QColor(191, 0, 64), 1));

    back.visible = false;
    // With the red layer gone the blue one lies over black: its share stays 64, and the result is
    // still opaque.
    EXPECT_THAT(tick().pixelColor(9, 9), ColorNear(QColor(0, 0, 64), 1));
    EXPECT_EQ(preview(), filled(Qt::black));
}

TEST_F(Compositor, ScalingLeavesNoDarkFringeAroundAGraphic)
{
    addLayer(*programScene, filled(Qt::white));
    // The graphic's transparent surroundings are black with zero alpha. Filtering that mixed this
    // black into the edge pixels without weighting it by alpha would show as grey against the
    // white behind it.
    addLayer(*programScene, patch({31, 17, 40, 21}, Qt::white)).transform = {.scaleX = 1.7f, .scaleY = 0.6f};
    EXPECT_EQ(differences(tick(), filled(Qt::white), 1), 0);
}

TEST_F(Compositor, OddInputsAreHarmless)
{
    // Blue lies at the bottom, and the layers with a usable picture above it are red, so one that
    // was drawn by mistake would show. The effect number is unknown to the compositor and must
    // leave the blue as it is.
    addLayer(*programScene, filled(Qt::blue)).addEffect(77);
    addLayer(*programScene, SourceId(999));
    addLayer(*programScene, QImage());
    addLayer(*programScene, filled(Qt::red)).transform.x = NAN;
    addLayer(*programScene, filled(Qt::red)).transform.y = 1e30f;
    addLayer(*programScene, filled(Qt::red, {70000, 1}));
    const auto input = addInput(filled(Qt::red));
    input->stop();
    // The input is stopped before the first tick, so this layer has nothing to show until start()
    // and show() give it a frame.
    Layer& layer = addLayer(*programScene, input->id());
    EXPECT_EQ(tick(), filled(Qt::blue));

    input->start();
    input->show(twoToneImage(Qt::green, Qt::white, {33, 20}));
    EXPECT_EQ(tick().pixelColor(9, 9), QColor(Qt::green));

    // The two crops overlap, as 0.6 + 0.6 is more than 1. What remains is a strip of 1 % of the
    // width, 1.6 of 160 pixels, which touches two columns over the full height.
    layer.transform = {.cropRight = 0.6f, .cropLeft = 0.6f};
    EXPECT_EQ(differences(tick(), filled(Qt::blue)), 2 * kSize.height()) << "a sliver of 1 %";
    // The picture 70000 pixels wide has been met by three ticks at this point, yet the message
    // appears a single time.
    EXPECT_EQ(logCount("Texture too large"), 1);

    layer.visible = false;
    compositor.setOutputSize(54, 96);
    // A size without area is ignored, so the output keeps the 54 × 96 set just before.
    compositor.setOutputSize(0, -1);
    EXPECT_EQ(tick(), filled(Qt::blue, {54, 96}));
    compositor.setProgramScene(nullptr);
    EXPECT_EQ(tick(), filled(Qt::black, {54, 96}));
}

TEST_F(Compositor, DoesNoWorkThatTheLastTickHasDone)
{
    const auto input = addInput(filled(Qt::red));
    addLayer(*programScene, filled(Qt::white));
    addLayer(*programScene, input->id());
    addLayer(*previewScene, input->id());
    compositor.setOverlayChannelSource(0, input->id());
    // 300 ms completes the fade-in of the overlay. A fade still running would change the picture
    // in the next tick, and the counts of idle work below would not hold.
    tick(300);
    EXPECT_EQ(input->acquisitions, 1);
    EXPECT_EQ(input->acquisitionsByTick, 1) << "the tick says that it asks";
    // The white layer lies wholly beneath the opaque input, so its picture is never uploaded.
    EXPECT_EQ(backend.uploads, 1) << "shared by its three uses, and nothing for the hidden layer";

    const uint64_t revision = compositor.programRevision();
    backend.passes = 0;
    tick(16);
    EXPECT_EQ(backend.uploads, 1);
    EXPECT_EQ(backend.passes, 0);
    EXPECT_EQ(compositor.programRevision(), revision);

    input->show(filled(Qt::green));
    tick(16);
    EXPECT_NE(compositor.programRevision(), revision);
    // Counting starts after one change of picture, which may still need textures. From then on new
    // frames have to make do with recycled ones.
    backend.creations = 0;
    for (const QColor color : {Qt::blue, Qt::yellow, Qt::cyan}) {
        input->show(filled(color));
        EXPECT_EQ(tick(16), filled(color));
    }
    EXPECT_EQ(backend.creations, 0);
}

TEST_F(Compositor, PartialRedrawsGiveThePictureOfAFullOne)
{
    // The fixed seed starts each run with the same sequence of numbers, so the step named by a
    // failure can be reached again.
    QRandomGenerator random(7);
    const auto between = [&](double low, double high) { return float(low + random.bounded(high - low)); };
    // The edits find a layer's input as sourceId - 1, which needs ids counted from 1 in the order
    // of adding. The position of the layer would not do, because moveLayer() changes it.
    std::vector<std::shared_ptr<FakeSource>> inputs;
    for (int i = 0; i < 4; ++i)
        addLayer(*programScene, inputs.emplace_back(addInput(gradient(i * 80)))->id());

    for (int step = 0; step < 150; ++step) {
        Layer& layer = *programScene->layerAt(random.bounded(4));
        // The area can reach past the right and bottom edges of the 160 × 90 picture, for example
        // 149 + 89 = 238 across; the painter cuts it off there.
        const QRect area(random.bounded(150), random.bounded(80), random.bounded(1, 90), random.bounded(1, 50));
        const std::function<void()> edits[] = {
            [&] { layer.visible = !layer.visible; },
            [&] { layer.transform = {}; },
            [&] {
                layer.transform = {between(-1, 1), between(-1, 1), between(0.1, 2), between(0.1, 2)};
            },
            [&] { layer.transform.rotation = between(0, 360); },
            [&] { layer.transform.cropLeft = between(0, 0.7); },
            [&] { layer.transform.opacity = between(0, 1); },
            [&] { programScene->moveLayer(random.bounded(4), random.bounded(4)); },
            [&] { inputs[layer.sourceId - 1]->show(gradient(step)); },
            [&] { inputs[layer.sourceId - 1]->show(patch(area, QColor(255, step, 0, 200))); },
        };
        edits[random.bounded(int(std::size(edits)))]();

        // A compositor made anew has no earlier picture to build on and must draw everything,
        // whereas the fixture's own may redraw just what the edit touched. Both read the same
        // scene and sources, so any difference comes from the partial redraw.
        SceneCompositor fresh(backend, memory, sources, kSize);
        fresh.setProgramScene(programScene);
        fresh.renderTick();
        // Read straight after its tick, as the program feed does, whatever order the compiler gives to arguments.
        const QImage full = read(fresh.programTexture());
        // Stops at the first step that differs, because later steps build on the same picture and
        // would mostly repeat the failure.
        ASSERT_EQ(differences(tick(), full, 2), 0) << "step " << step;
    }
}

TEST(Coverage, FindsWhatIsNotTransparent)
{
    const auto measure = [](const QImage& image) { return measureCoverage(*frameFromImage(image)); };
    EXPECT_EQ(measure(Studio::filled(Qt::black)), Coverage::solid(Studio::kSize));
    // White with zero alpha still counts as nothing: alpha decides, not colour.
    EXPECT_EQ(measure(Studio::filled(QColor(255, 255, 255, 0))), Coverage());

    QImage image = patch({20, 70, 30, 10}, Qt::red);
    image.setPixelColor(159, 60, QColor(0, 0, 0, 1));
    image.setPixelColor(3, 65, QColor(0, 0, 0, 1));
    // An alpha of 1 is enough to count. The columns run from 3 to 159, which is 157, and the image
    // rows from 60 to 79, which is 20. Coverage counts rows from the bottom, so its y is 90 - 80 =
    // 10.
    EXPECT_EQ(measure(image), Coverage{QRect(3, 10, 157, 20)});

    const auto hinted = frameFromImage(image);
    // The hint uses the same bottom-up rows as the result and need not match the pixels. It is
    // only cut to the frame: 160 - 100 leaves 60 columns and 90 - 80 leaves 10 rows.
    hinted->content = QRect(100, 80, 100, 100);
    EXPECT_EQ(measureCoverage(*hinted), Coverage{QRect(100, 80, 60, 10)}) << "taken as given, within the frame";
    hinted->content = QRect(QPoint(), Studio::kSize);
    EXPECT_EQ(measureCoverage(*hinted), Coverage{QRect(3, 10, 157, 20)}) << "the whole frame says nothing";
    hinted->opaque = true;
    EXPECT_EQ(measureCoverage(*hinted), Coverage::solid(Studio::kSize)) << "taken as given";

    QImage large(1920, 1080, QImage::Format_RGBA8888);
    large.fill(Qt::blue);
    EXPECT_EQ(measure(large), Coverage::solid(large.size()));
    // One pixel lies near the end of the picture and one near its start, so a reader that skips
    // either part would wrongly report it as solid.
    for (const QPoint pixel : {QPoint(1900, 1070), QPoint(3, 2)}) {
        QImage translucent = large;
        translucent.setPixelColor(pixel, QColor(0, 0, 255, 254));
        EXPECT_EQ(measure(translucent), Coverage{translucent.rect()}) << "one pixel short of opaque, read by many";
    }
}

TEST_F(Overlays, FadeInOverBothPicturesAndOutWithTheirLastFrame)
{
    const auto title = addInput(filled(Qt::white));
    title->setCategory("Title");
    compositor.setOverlayChannelSource(3, title->id());
    EXPECT_EQ(tick(), filled(Qt::black));
    // A fade lasts 300 ms, so half of it gives half of white over black. The category makes an
    // unplaced title fill the frame.
    EXPECT_THAT(tick(150).pixelColor(9, 9), ColorNear(QColor(128, 128, 128), 1));
    EXPECT_EQ(tick(150), filled(Qt::white));
    EXPECT_EQ(preview(), filled(Qt::white));

    compositor.setOverlayChannelVisible(3, false);
    tick(150);
    compositor.setOverlayChannelVisible(3, true);
    // The fade-out had come down to 0.5 when it was reversed. The way back starts there and again
    // takes 300 ms, so half of it reaches 0.75, which is 191 of 255.
    EXPECT_THAT(tick(150).pixelColor(9, 9), ColorNear(QColor(191, 191, 191), 1)) << "turns back without a jump";
    tick(150);

    // The channel is cleared and the source removed before the fade-out has begun, so the fade has
    // to live on the last frame the channel kept.
    compositor.setOverlayChannelSource(3, kNoSource);
    sources.removeSource(title->id());
    EXPECT_FALSE(compositor.isOverlayChannelVisible(3));
    EXPECT_THAT(tick(150).pixelColor(9, 9), ColorNear(QColor(128, 128, 128), 1));
    EXPECT_EQ(tick(150), filled(Qt::black));
}

TEST_F(Overlays, UnderAFullFrameOpaqueOverlayOnePictureServesBothWithoutACopy)
{
    const auto camera = addInput(filled(Qt::red));
    addLayer(*programScene, camera->id());
    addLayer(*previewScene, filled(Qt::green));
    const auto set = addInput(gradient(0));
    compositor.setOverlayChannelSource(0, set->id());
    // An explicit default transform makes the overlay fill the frame; without one, video in a
    // channel goes to the corner.
    compositor.setOverlayChannelTransform(0, {});
    tick(300);
    backend.passes = 0;
    backend.uploads = 0;
    const int asked = camera->acquisitions;
    set->show(gradient(40));
    camera->show(filled(Qt::blue));
    EXPECT_EQ(tick(16), gradient(40));
    EXPECT_EQ(preview(), gradient(40));
    EXPECT_EQ(backend.passes, 0) << "the overlay's own texture is the picture";
    EXPECT_EQ(backend.uploads, 1) << "nothing beneath it is uploaded";
    EXPECT_EQ(camera->acquisitions, asked + 1) << "but every input is asked, to keep its time";

    const QImage white = patch({10, 10, 20, 20}, Qt::white);
    const auto title = addInput(white);
    title->setCategory("Title");
    compositor.setOverlayChannelSource(1, title->id());
    tick(300);
    const auto titled = [&](QImage image) {
        QPainter(&image).drawImage(0, 0, white);
        return image;
    };
    // With a title on top the overlay's texture alone is no longer the picture, so one pass is
    // needed, and program and preview share it as long as the overlay hides their scenes.
    backend.passes = 0;
    set->show(gradient(80));
    EXPECT_EQ(tick(16), titled(gradient(80)));
    EXPECT_EQ(preview(), titled(gradient(80)));
    EXPECT_EQ(backend.passes, 1) << "drawn once for both";

    compositor.setOverlayChannelVisible(0, false);
    tick(300);
    // The camera turned blue while it was covered and was not uploaded then. Once the overlay has
    // faded out, that newer frame has to appear rather than the red one drawn earlier.
    EXPECT_EQ(tick(16), titled(filled(Qt::blue)));
    EXPECT_EQ(preview(), titled(filled(Qt::green)));
    compositor.setOverlayChannelVisible(1, false);
    tick(300);
    EXPECT_EQ(tick(16), filled(Qt::blue)) << "the canvas shows its own picture again, drawn anew where it differs";
}

TEST_F(Overlays, AnUnplacedChannelPutsVideoInTheCornerAndAPlacedOneStays)
{
    const SourceId camera = addInput(filled(Qt::red))->id();
    compositor.setOverlayChannelSource(0, camera);
    const QImage picture = tick(300);
    EXPECT_EQ(picture.pixelColor(142, 10), QColor(Qt::red));
    // The corner picture takes a fifth of each side, 32 of 160 by 18 of 90.
    EXPECT_EQ(differences(picture, filled(Qt::black)), 32 * 18);

    // The transform comes before the source, so the channel counts as placed when its video
    // arrives.
    compositor.setOverlayChannelTransform(7, {.x = -0.5f});
    compositor.setOverlayChannelSource(7, camera);
    EXPECT_EQ(compositor.overlayChannelTransform(7), LayerTransform{.x = -0.5f});

    // Channels run from 0 to 7. Just outside, the setters do nothing and the getters return their
    // defaults.
    for (const int outside : {-1, 8}) {
        compositor.setOverlayChannelSource(outside, camera);
        compositor.setOverlayChannelVisible(outside, true);
        compositor.setOverlayChannelTransform(outside, {.x = 1});
        EXPECT_EQ(compositor.overlayChannelSource(outside), kNoSource);
        EXPECT_FALSE(compositor.isOverlayChannelVisible(outside));
        EXPECT_EQ(compositor.overlayChannelTransform(outside), LayerTransform());
    }
}

TEST_F(Backend, ReadBackIsOneCallLateOrAtOnceAndNeverDeliversAnotherSize)
{
    for (const auto route : {OpenGLBackend::ReadBack::OneLate, OpenGLBackend::ReadBack::AtOnce}) {
        OpenGLBackend reader(route);
        ASSERT_TRUE(reader.initialize());
        const bool atOnce = route == OpenGLBackend::ReadBack::AtOnce;
        EXPECT_EQ(reader.readsBackAtOnce(), atOnce);
        const auto readCleared = [&](QSize size, const QColor& color) {
            const PooledTexture texture = memory.acquire(size);
            backend.bindFramebuffer(*texture);
            backend.clear(color.redF(), color.greenF(), color.blueF(), 1);
            // The extra magenta column lies beyond each row of pixels, inside the stride, and
            // shows whether a read writes past the width it was asked for.
            QImage padded = filled(Qt::magenta, size + QSize(1, 0));
            // A stride of size.width() bytes is a quarter of what a row of four-byte pixels needs,
            // so the call is refused. It must not count as a read either, or the late route would
            // deliver the wrong colour next.
            EXPECT_FALSE(reader.readbackPixels(*texture, padded.bits(), size.width()));
            EXPECT_TRUE(reader.readbackPixels(*texture, padded.bits(), int(padded.bytesPerLine())));
            EXPECT_EQ(padded.pixelColor(size.width(), 0), QColor(Qt::magenta));
            return padded.pixelColor(0, size.height() - 1);
        };
        // Even the late route has to answer its first call with the current picture, having no
        // earlier one. After that it runs one behind: green is asked for and red comes, then blue
        // is asked for and green comes.
        EXPECT_EQ(readCleared({8, 4}, Qt::red), QColor(Qt::red));
        EXPECT_EQ(readCleared({8, 4}, Qt::green), QColor(atOnce ? Qt::green : Qt::red));
        EXPECT_EQ(readCleared({8, 4}, Qt::blue), QColor(atOnce ? Qt::blue : Qt::green));
        // The pending picture is 8 × 4 and does not fit this request, so it is dropped and the new
        // one is read at once.
        EXPECT_EQ(readCleared({4, 2}, Qt::white), QColor(Qt::white));
    }
}

TEST_F(Backend, UploadsRowsOfAnyStride)
{
    const QImage picture = gradient(9);
    const PooledTexture texture = memory.acquire(kSize);
    // The strides are 704 and 643 bytes. The second is no whole number of four-byte pixels, so the
    // row length cannot be given in pixels.
    for (const int stride : {kSize.width() * 4 + 64, kSize.width() * 4 + 3}) {
        std::vector<uint8_t> rows(size_t(stride) * kSize.height());
        for (int y = 0; y < kSize.height(); ++y)
            std::memcpy(&rows[size_t(y) * stride], picture.scanLine(y), size_t(picture.bytesPerLine()));
        backend.uploadTexture(*texture, rows.data(), stride);
        EXPECT_EQ(read(*texture).mirrored(), picture) << stride;
    }
}

TEST_F(Backend, ALargePictureIsCopiedAndReadBackRowForRow)
{
    // Large enough that the rows are shared between threads, and moved so that source and target rows differ.
    constexpr QSize size{1024, 512};
    constexpr int shift = 16;
    const std::vector<uint32_t> picture = distinctPicture(size);
    const PooledTexture source = memory.acquire(size);
    const PooledTexture target = memory.acquire(size);
    backend.uploadTexture(*source, reinterpret_cast<const uint8_t*>(picture.data()), size.width() * 4);
    backend.bindFramebuffer(*target);
    backend.setClip(QRect(QPoint(), size));
    backend.clear(0, 0, 1, 1);
    LayerTransform moved;
    // An offset of 1 is half the target, so 2 × 16 / 1024 moves the picture by exactly 16 pixels.
    // A fraction of a pixel would blend neighbours and spoil the exact comparison.
    moved.x = 2.0f * shift / size.width();
    moved.y = 2.0f * shift / size.height();
    backend.drawTexturedQuad(*source, moved, {.opaque = true});
    backend.unbindFramebuffer();

    std::vector<uint32_t> copied(picture.size());
    // A backend that reads back late delivers on the second call what the first one read, so two
    // calls bring this picture by either route.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(backend.readbackPixels(*target, reinterpret_cast<uint8_t*>(copied.data()), size.width() * 4));
    EXPECT_EQ(wrongPixels(copied, size, shift, 0xffff0000u), 0);
}

TEST_F(Backend, AFrameOfferedEarlyIsUploadedOnAnotherThreadAndKeptWhileItIsRead)
{
    constexpr QSize size{1024, 512};
    const std::vector<uint32_t> picture = distinctPicture(size);
    // A fill of 0 stands for the picture of distinct pixels; other values fill every byte. The
    // offering thread is joined, so afterwards only the caller and the uploading side can hold the
    // frame.
    const auto offer = [&](uint8_t fill) {
        auto frame = std::make_shared<AVFrameBundle>();
        frame->data = PixelBuffer(new uint8_t[picture.size() * 4]);
        if (fill == 0)
            std::memcpy(frame->data.get(), picture.data(), picture.size() * 4);
        else
            std::memset(frame->data.get(), fill, picture.size() * 4);
        frame->width = size.width();
        frame->height = size.height();
        const FramePtr offered = std::move(frame);
        std::thread([offered] { EarlyUploads::offer(offered); }).join();
        return offered;
    };
    // Taking never waits for the upload: the texture comes once the frame is uploaded, and never once the thread has
    // let go of the frame without.
    const auto takeWhenHandled = [&](const FramePtr& frame) {
        std::shared_ptr<const Texture> texture;
        EXPECT_TRUE(test::waitFor([&] {
            texture = backend.takeEarlyUpload(PictureIdentity(*frame));
            // The frame is passed by reference and adds no count. A count of 1 therefore means
            // that the uploading side has let go, and without a texture by then none will come.
            return texture || frame.use_count() == 1;
        }));
        return texture;
    };
    // Until the thread that uploads has its context it takes no frame.
    FramePtr offered;
    std::shared_ptr<const Texture> early;
    ASSERT_TRUE(test::waitFor([&] {
        offered = offer(0);
        return (early = takeWhenHandled(offered)) != nullptr;
    }));
    EXPECT_FALSE(backend.takeEarlyUpload({offered->data, size.width(), size.height(), size.width() * 4 + 4}))
        << "another stride";
    // Frames that come while it is read go elsewhere, and once every texture is read, nowhere.
    std::vector<std::pair<uint8_t, std::shared_ptr<const Texture>>> later;
    for (const uint8_t fill : {0x40, 0x80, 0xc0}) {
        const FramePtr frame = offer(fill);
        if (std::shared_ptr<const Texture> texture = takeWhenHandled(frame))
            later.emplace_back(fill, texture);
    }
    // The first texture is still held in early, and two more can be held beside it. The third of
    // these frames finds none free and is dropped.
    EXPECT_EQ(later.size(), 2u);

    std::vector<uint32_t> uploaded(picture.size());
    ASSERT_TRUE(backend.readbackPixels(*early, reinterpret_cast<uint8_t*>(uploaded.data()), size.width() * 4));
    EXPECT_EQ(wrongPixels(uploaded, size), 0);
    for (const auto& [fill, texture] : later) {
        std::vector<uint8_t> bytes(picture.size() * 4);
        ASSERT_TRUE(backend.readbackPixels(*texture, bytes.data(), size.width() * 4));
        EXPECT_EQ(std::ranges::count(bytes, fill), std::ssize(bytes)) << int(fill);
    }
    later.clear();
    early.reset();
    EXPECT_EQ(offered.use_count(), 1) << "the frame goes with its texture";
}

TEST_F(Backend, StartsAndStopsAgainAndAgain)
{
    // With a software renderer each start makes contexts on threads of their own, which once corrupted the heap now
    // and then when they were made all at once.
    for (int i = 0; i < 150; ++i) {
        OpenGLBackend again(OpenGLBackend::ReadBack::AtOnce);
        ASSERT_TRUE(again.initialize());
        // The destructor runs straight after this at the end of each round, so it also has to cope
        // with a backend already shut down.
        again.shutdown();
    }
}

TEST_F(Backend, CopyThreadsLetGoOfTheirContextsOnlyWhileNoOtherContextIsMadeOrDestroyed)
{
    auto threads = std::make_unique<CopyThreads>(4);
    ASSERT_TRUE(threads->isReady());
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool destroyed = false;
    bool destroyedWhileHeld = false;
    std::thread maker([&] {
        // Taken before holding is set, and released after the wait, since locals are destroyed in
        // reverse order. While waiting, the thread gives up the mutex but keeps this lock, which
        // is what the copy threads must respect.
        const std::scoped_lock making(contextMakingLock());
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        // Four contexts go in far less time when they need not wait; they must not go at all.
        destroyedWhileHeld = changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return destroyed; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    // Has to block until the maker's wait times out, so a passing run takes about half a second.
    // If it returned sooner, destroyed would be set within the wait and the predicate would turn
    // true.
    threads.reset();
    {
        const std::scoped_lock lock(mutex);
        destroyed = true;
        changed.notify_all();
    }
    // The join must come before the check, as destroyedWhileHeld is written by the other thread
    // without the mutex being taken here.
    maker.join();
    EXPECT_FALSE(destroyedWhileHeld);
}

TEST_F(Backend, UploadingContentLeavesTheRestTransparentAndTheTargetAsItWas)
{
    const PooledTexture target = memory.acquire(kSize);
    backend.bindFramebuffer(*target);
    backend.clear(1, 0, 0, 1);
    backend.setClip({0, 0, 10, 10});

    const PooledTexture texture = memory.acquire(kSize);
    const QImage stale = gradient(3);
    backend.uploadTexture(*texture, stale.constBits(), int(stale.bytesPerLine()));
    const QRect content(20, 30, 40, 10);
    QImage rows = filled(Qt::transparent);
    QPainter(&rows).fillRect(content, QColor(0, 0, 255, 128));
    backend.uploadContent(*texture, rows.constBits(), int(rows.bytesPerLine()), content);
    // Nothing is bound or clipped again after the two uploads. The green must land in the target
    // and only in the 10 × 10 clip, which shows that uploading put both back.
    backend.clear(0, 1, 0, 1);

    EXPECT_EQ(read(*texture).mirrored(), rows);
    QImage expected = filled(Qt::red);
    QPainter(&expected).fillRect(0, 0, 10, 10, Qt::green);
    EXPECT_EQ(read(*target).mirrored(), expected) << "the drawing under way stays where it was";

    // Whatever wrote the texture last, no pixel of it outlives the next upload.
    const auto upload = [&](const QRect& area) {
        const QImage next = patch(area, QColor(0, 255, 255, 200));
        backend.uploadContent(*texture, next.constBits(), int(next.bytesPerLine()), area);
        return next;
    };
    const auto drawInto = [&](const Texture& drawn) {
        backend.bindFramebuffer(drawn);
        backend.clear(1, 1, 0, 1);
    };
    const QRect moved(70, 5, 30, 20);
    QImage next = upload(moved);
    EXPECT_EQ(read(*texture).mirrored(), next) << "moved";
    next = upload(moved);
    EXPECT_EQ(read(*texture).mirrored(), next) << "again in the same place";
    drawInto(*texture);
    drawInto(*target);
    next = upload(content);
    EXPECT_EQ(read(*texture).mirrored(), next) << "after being drawn into";
    drawInto(*texture);
    // The texture is still the bound target during this upload, and the clear that follows paints
    // over it without a new bind. The next upload may therefore not assume that just the moved
    // area holds pixels.
    upload(moved);
    backend.clear(1, 1, 0, 1);
    drawInto(*target);
    next = upload(content);
    EXPECT_EQ(read(*texture).mirrored(), next) << "after being drawn into when it was the target of an upload";
}

TEST_F(Backend, ReportsAMissingShaderOnceAndAMissingContext)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(backend.loadProgram("transition.vert", "absent.frag"), kNoProgram);
    EXPECT_EQ(logCount("absent.frag"), 1);

    QOpenGLContext::currentContext()->doneCurrent();
    EXPECT_FALSE(OpenGLBackend().initialize());
    // Makes the fixture's context current again for whatever still uses it after this test.
    context.makeCurrent();
}

TEST_F(Backend, ThePoolRecyclesTrimsAndYieldsToItsBudget)
{
    constexpr size_t kBytes = 8 * 8 * 4;
    GPUMemoryManager pool(backend, 4 * kBytes);
    std::vector<PooledTexture> loans{pool.acquire({8, 8}), pool.acquire({8, 8}), pool.acquire({8, 8})};
    // Emptied in a statement of its own: the next line acquires before it assigns, and would
    // otherwise find no idle texture to recycle.
    loans = {};
    loans = {pool.acquire({8, 8})};
    EXPECT_EQ(backend.creations, 3);
    pool.trim(1);
    // One texture is on loan and two are idle; trimming to one idle leaves two in all.
    EXPECT_EQ(pool.usedBytes(), 2 * kBytes);

    loans.push_back(pool.acquire({8, 24}));
    // The new texture needs three units of 256 bytes. With two in use that would be five of four,
    // so the idle one goes and the budget is met exactly.
    EXPECT_EQ(pool.usedBytes(), 4 * kBytes) << "the idle texture made room";
    EXPECT_FALSE(logged("Over budget"));
    // Both textures are on loan and nothing can be freed. The request is still served, at six
    // units of four, and only logged.
    EXPECT_TRUE(pool.acquire({8, 16}));
    EXPECT_TRUE(logged("Over budget"));
}

TEST_F(Backend, ThePoolSparesTexturesThatWentIdleLately)
{
    constexpr size_t kBytes = 8 * 8 * 4;
    GPUMemoryManager pool(backend);
    std::vector<PooledTexture> loans{pool.acquire({8, 8}), pool.acquire({8, 8}), pool.acquire({8, 8})};
    loans = {};
    // The second argument is the number of trims an idle texture is spared. These two free
    // nothing; the third may free what has stayed idle throughout.
    pool.trim(1, 2);
    pool.trim(1, 2);
    EXPECT_EQ(pool.usedBytes(), 3 * kBytes);

    loans = {pool.acquire({8, 8})};
    pool.trim(1, 2);
    EXPECT_EQ(pool.usedBytes(), 2 * kBytes) << "one on loan, and one idle kept";
    loans = {};
    // Two textures are idle and none need be kept. One has been through three trims already and
    // goes, while the one just returned meets its first.
    pool.trim(0, 2);
    EXPECT_EQ(pool.usedBytes(), kBytes) << "the one that went idle last is spared";
    EXPECT_EQ(backend.creations, 3);
}

} // namespace
} // namespace sorvane::test
