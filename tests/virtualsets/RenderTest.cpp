/*
 * Pulls frames from virtual sets and checks their pixels, buffers and sequence numbers against a
 * fresh preview, colours worked out by hand, or a second way of drawing. Tests on the fixture
 * change config first, then build a set from it, put pictures on the fake camera and ask for
 * frames. The clock is manual, so a move gets on only when a test advances it and pulls a frame.
 * The two tests without the fixture compare whole-row routines with their pixel-by-pixel
 * counterparts.
 */
#include "SetFixture.h"
#include "core/Files.h"
#include "engine/Coverage.h"
#include "sources/FrameImage.h"
#include "support/FrameReader.h"
#include "support/Matchers.h"
#include "virtualsets/VirtualSetMoveStyles.h"
#include "virtualsets/VirtualSetPixels.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <set>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

QColor at(const FramePtr& frame, int x, int y)
{
    return imageFromFrame(*frame).pixelColor(x, y);
}

using test::uncached;

/// An identity UV map: each pixel samples the picture at its own place.
QImage identityMap(QSize size)
{
    QImage map(size, QImage::Format_ARGB32);
    // Red holds the column and green the row, each spread over 0 to 255: in a map 64 wide, column
    // 32 gives 32 * 255 / 63 = 129 and column 63 gives 255. Both sides must be at least two
    // pixels, or the division is by zero.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            map.setPixel(x, y, qRgba(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 0, 255));
    return map;
}

// googletest builds the fixture anew for each test, so what one test does to config, camera or
// clock never reaches the next.
struct Rendering : testing::Test, test::SetFixture {};

TEST_F(Rendering, FlatThroughAUvMapAndInPerspectiveAWindowShowsItsInputUprightAndRedrawsOnlyWhatChanged)
{
    enum class Path { Flat, UvMap, Perspective };
    for (const Path path : {Path::Flat, Path::UvMap, Path::Perspective}) {
        SCOPED_TRACE(int(path));
        VirtualSetConfig variant = config;
        variant.layers[1].boundSourceId = camera->id();
        if (path == Path::UvMap)
            variant.layers[1].uvMap = identityMap({64, 36});
        if (path == Path::Perspective)
            variant.zoomPresets[0].camera.rotateY = 0.2f;
        // The camera outlives the pass and still shows green and magenta from the one before, so
        // the first picture has to be put back.
        camera->show(test::halves({64, 36}, Qt::red, Qt::yellow));
        auto set = std::make_shared<VirtualSetSource>(10, "Studio", variant, &registry);
        set->start();

        const FramePtr first = set->acquireFrame();
        ASSERT_TRUE(first && first->hasPicture());
        EXPECT_EQ(first->width, 1920);
        EXPECT_EQ(first->stride, 1920 * 4);
        // The preview is drawn from nothing, so a pixel the frame's own path left stale or placed
        // differently shows up here.
        EXPECT_EQ(imageFromFrame(*first), uncached(*set));
        // The window spans 96..1056 by 270..810; the band crosses its lower part from 648.
        EXPECT_THAT(at(first, 576, 330), test::ColorNear(Qt::red, 8));
        // The window's centre is at 960 - 0.2 * 1920 = 576 and it is half as wide as the picture,
        // hence 96..1056. Its halves meet at 540, so 330 must be the upper colour and 600 the
        // lower; the other way round, the input would be upside down.
        EXPECT_THAT(at(first, 576, 600), test::ColorNear(Qt::yellow, 8));
        EXPECT_THAT(at(first, 1500, 300), test::ColorNear(Qt::blue, 8));
        // Row 750 lies in the window and in the band. White at alpha 128 over yellow raises blue
        // from 0 to 128 and leaves red and green at 255.
        EXPECT_THAT(at(first, 576, 750), test::ColorNear(QColor(255, 255, 128), 8));

        EXPECT_EQ(set->acquireFrame(), first); // nothing changed: the same frame again

        camera->show(test::halves({64, 36}, Qt::green, Qt::magenta));
        const FramePtr second = set->acquireFrame();
        ASSERT_NE(second, first);
        EXPECT_EQ(second->sequence, first->sequence + 1);
        // The test still holds first, so its buffer may not be drawn into; the last check of this
        // pass looks at its pixels once more.
        EXPECT_NE(second->data, first->data);
        EXPECT_EQ(imageFromFrame(*second), uncached(*set));
        EXPECT_THAT(at(second, 576, 330), test::ColorNear(Qt::green, 8));
        EXPECT_THAT(at(second, 576, 750), test::ColorNear(QColor(255, 128, 255), 8));
        EXPECT_THAT(at(first, 576, 330), test::ColorNear(Qt::red, 8)); // a frame never changes once out
    }
}

// Two sets watch the same camera. One follows the patch from place to place and may draw only
// where content is or was; the other is asked only when the faint corner stretches the content
// over the whole picture. If the first drew too little, the two would differ.
TEST_F(Rendering, AKeyedWindowDrawsOnlyWhereItsPictureShowsButAllOfThat)
{
    // The most any channel of one picture differs from the other's.
    const auto difference = [](const QImage& a, const QImage& b) {
        int most = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* p = a.constScanLine(y);
            const auto* q = b.constScanLine(y);
            for (qsizetype i = 0; i < a.bytesPerLine(); ++i)
                most = std::max(most, std::abs(p[i] - q[i]));
        }
        return most;
    };
    // A green screen with a patch of two by two texels, and perhaps one almost clear texel in a far corner, which
    // makes the whole picture the window's content and changes no pixel by more than one.
    const auto screen = [](QPoint patch, bool faintCorner) {
        QImage picture = test::solid({64, 36}, Qt::green);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                picture.setPixelColor(patch + QPoint(x, y), Qt::magenta);
        // The corner is taken from the opposite half on both axes, so it never touches the patch:
        // a patch at (10, 5) gets the corner (63, 35), and one at (0, 34) gets (63, 0).
        if (faintCorner)
            picture.setPixelColor(patch.x() < 32 ? 63 : 0, patch.y() < 18 ? 35 : 0, QColor(255, 0, 0, 1));
        return picture;
    };
    config.layers[1].boundSourceId = camera->id();
    config.layers[1].chromaKeyEnabled = true;
    for (const float turn : {0.0f, 0.2f}) {
        SCOPED_TRACE(turn);
        config.zoomPresets[0].camera.rotateY = turn;
        auto set = makeSet();
        auto reference = makeSet(11);
        // Two patches lie inside the picture and two in its corners, where the filtered edge meets
        // the border. A texel is enlarged 960 / 64 = 15 times, so a patch covers about 30 by 30
        // pixels.
        for (const QPoint patch : {QPoint(10, 5), QPoint(40, 25), QPoint(0, 34), QPoint(62, 0)}) {
            SCOPED_TRACE(patch.x());
            camera->show(screen(patch, false));
            // This frame has to be taken before the faint corner is shown: with the corner, the
            // set would redraw its whole window and the check would prove nothing.
            const QImage shown = imageFromFrame(*set->acquireFrame());
            EXPECT_EQ(shown, uncached(*set)) << "where the patch was is drawn again";
            camera->show(screen(patch, true));
            EXPECT_LE(difference(shown, imageFromFrame(*reference->acquireFrame())), 1)
                << "the patch and its filtered edge are drawn whole";
        }
        camera->show(test::solid({64, 36}, Qt::green));
        // The preview is rendered first on purpose. It has already seen the empty screen, yet the
        // frame after it must still erase the patch last drawn at (62, 0).
        const QImage cleared = uncached(*set);
        EXPECT_EQ(imageFromFrame(*set->acquireFrame()), cleared) << "a preview between frames leaves the patch erased";
    }
}

// Each frame here is dropped at the end of its pass, except the one kept in held. A buffer that
// comes back still shows an older picture, so the set must bring it up to date in every place that
// changed since, not just in the window.
TEST_F(Rendering, AFrameNobodyHoldsComesBackUpToDateAndAHeldOneNever)
{
    config.layers[1].boundSourceId = camera->id();
    auto set = makeSet();
    const QColor colours[] = {Qt::red, Qt::green, Qt::magenta, Qt::cyan, Qt::yellow, Qt::white};
    // Addresses are kept as numbers, because a pointer that shared the data would itself keep the
    // buffer in use.
    std::vector<uintptr_t> buffers;
    FramePtr held;
    for (size_t i = 0; i < std::size(colours); ++i) {
        SCOPED_TRACE(i);
        camera->show(test::solid({64, 36}, colours[i]));
        // The band reaches beyond the window on both sides and down to row 864. Frames drawn later
        // into buffers that still show the band must remove it there too, although only the
        // camera's picture changes by then.
        if (i == 3)
            set->setLayerVisible(2, false); // a change outside the window, which later frames must not miss
        const FramePtr frame = set->acquireFrame();
        ASSERT_EQ(frame->sequence, i + 1);
        EXPECT_EQ(imageFromFrame(*frame), uncached(*set));
        buffers.push_back(uintptr_t(frame->data.get()));
        if (i == 2)
            held = frame;
    }
    // Frame 3 gets the buffer of frame 0. Frame 5 is just as far from frame 2, so nothing but the
    // hold on frame 2 keeps it from getting that buffer.
    EXPECT_EQ(buffers[3], buffers[0]); // out of everyone's hands
    EXPECT_NE(buffers[5], buffers[2]);
    // The held frame dates from before the band was hidden, so row 750 still shows magenta
    // lightened by the band.
    EXPECT_THAT(at(held, 576, 330), test::ColorNear(Qt::magenta, 8));
    EXPECT_THAT(at(held, 576, 750), test::ColorNear(QColor(255, 128, 255), 8));
}

TEST_F(Rendering, AKeptFrameIsDrawnIntoAgainOnlyOnceAReaderOnAnotherThreadHasLetGoOfIt)
{
    config.layers[1].boundSourceId = camera->id();
    auto set = makeSet();
    FramePtr first = set->acquireFrame();
    // The set lets go of its first frame two frames later, once it no longer remembers the request that took it.
    for (const Qt::GlobalColor colour : {Qt::green, Qt::magenta}) {
        camera->show(test::solid({64, 36}, colour));
        set->acquireFrame();
    }
    // The address and the sum must be taken before the frame is moved into the reader, which
    // leaves first empty. The address alone does not keep the buffer in use.
    const uint8_t* const pixels = first->data.get();
    const uint64_t drawn = test::pixelSum(*first);
    test::FrameReader reader(std::move(first));
    // Without this wait the reader might still hold the frame at the next request, and the set
    // would rightly choose another buffer.
    while (!reader.hasLetGo())
        std::this_thread::yield();

    camera->show(test::solid({64, 36}, Qt::cyan));
    EXPECT_EQ(set->acquireFrame()->data.get(), pixels) << "the oldest kept frame, let go of, is drawn into again";
    // The reader's sum equals the one taken before it started, so nothing was drawn into the frame
    // while it read.
    EXPECT_EQ(reader.sum(), drawn);
}

TEST_F(Rendering, EachFrameSaysWhetherItIsOpaqueAsAMoveUncoversTheSurroundingsAndCoversThemAgain)
{
    config.layers[1].boundSourceId = camera->id();
    // At a zoom of 0.6 the set no longer fills the picture, so pixels around it stay clear.
    config.zoomPresets[1].camera = {0.1f, 0, 0.6f, 0.6f, 0.6f, 0, 0, 0};
    auto set = makeSet();
    std::set<bool> seen;
    for (const int preset : {2, 1}) {
        set->selectZoom(preset, 100);
        // Four steps of 30ms end at 120ms, past the move's 100ms, so each direction is checked on
        // the way and at rest.
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(testing::Message() << "to " << preset << ", step " << step);
            time.advance(30ms);
            const FramePtr frame = set->acquireFrame();
            test::settle(*set);
            AVFrameBundle unsaid = *frame;
            // The flag is cleared on a copy, so that the measurement cannot pass by merely
            // repeating what the frame claimed.
            unsaid.opaque = false;
            EXPECT_EQ(frame->opaque, measureCoverage(unsaid).opaque);
            seen.insert(frame->opaque);
        }
    }
    // Both answers must have come up, or a flag that never changes could pass the loop.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(set->acquireFrame()->opaque) << "back where the set fills the picture";
}

TEST_F(Rendering, AWindowRedrawnAloneAfterAMoveSitsOnTheSetAsSeenFromWhereTheMoveEnded)
{
    // The back shows through the window, and its halves meet elsewhere once the camera has moved.
    config.layers[0].image = test::halves({32, 18}, Qt::blue, Qt::darkCyan);
    config.layers[1].boundSourceId = camera->id();
    config.zoomPresets[1].camera = {0, 0.1f, 1.2f, 1.2f, 1.2f, 0, 0, 0};
    auto set = makeSet();
    // This frame is seen from the first preset. Had the set kept that view as the ground for its
    // window, the comparisons after the move would find it.
    set->acquireFrame();
    set->selectZoom(2, 100);
    // Three steps of 40ms come to 120ms and so carry the move past its 100ms.
    for (int step = 0; step < 3; ++step) {
        time.advance(40ms);
        set->acquireFrame();
        test::settle(*set);
    }
    // currentPreset counts from 0 while selectZoom counts from 1, so preset 2 reads as 1 here.
    ASSERT_EQ(set->currentPreset(), 1);
    // Both colours are half clear, which lets a wrong ground show through. The second picture
    // arrives with the camera at rest, so only the window has changed.
    for (const QColor& colour : {QColor(0, 255, 0, 128), QColor(255, 0, 255, 128)}) {
        camera->show(test::solid({64, 36}, colour));
        EXPECT_EQ(imageFromFrame(*set->acquireFrame()), uncached(*set));
    }
}

TEST_F(Rendering, ABarelyTurnedLayerLooksTheSameInPerspectiveAsFlat)
{
    // Below the threshold the flat path draws, above it the perspective path: the two must meet.
    const auto drawn = [this](float rotateZ) {
        config.layers[2].rotateZ = rotateZ;
        auto set = std::make_shared<VirtualSetSource>(12, "Turned", config, &registry);
        set->start();
        return imageFromFrame(*set->acquireFrame());
    };
    // The two angles lie on either side of the threshold and are too small to see: 0.0002 radians
    // moves the end of the band, 960 pixels from its centre, by about 0.2 pixel.
    const QImage flat = drawn(0.00005f);
    const QImage turned = drawn(0.0002f);
    int differing = 0;
    for (int y = 0; y < flat.height(); y += 4) {
        for (int x = 0; x < flat.width(); x += 4) {
            const QColor a = flat.pixelColor(x, y);
            const QColor b = turned.pixelColor(x, y);
            // Adds one for each sampled pixel whose red and alpha together differ by more than 16.
            // Red tells the band's edge, since the blue back has none and the band over it has
            // about 128.
            differing += std::abs(a.red() - b.red()) + std::abs(a.alpha() - b.alpha()) > 16;
        }
    }
    // Every fourth pixel both ways makes 129600 samples, of which fewer than 1296 may differ.
    EXPECT_LT(differing, flat.width() * flat.height() / 16 / 100); // fewer than one in a hundred
    // The band's centre is at 540 + 0.2 * 1080 = 756, a point that the turn leaves where it is.
    EXPECT_EQ(flat.pixelColor(960, 756), turned.pixelColor(960, 756));
}

TEST_F(Rendering, AWindowWithoutALiveInputShowsItsStill)
{
    config.layers[1].boundSourceId = camera->id();
    camera->stop();
    auto set = makeSet();
    EXPECT_THAT(at(set->acquireFrame(), 576, 330), test::ColorNear(Qt::gray, 8));
    // No source is registered under 99, which must look the same as a camera that has stopped.
    set->bindLayer(1, 99);
    EXPECT_THAT(at(set->acquireFrame(), 576, 330), test::ColorNear(Qt::gray, 8));

    VirtualSetConfig empty;
    auto nothing = std::make_shared<VirtualSetSource>(12, "Empty", empty, &registry);
    nothing->start();
    // A set without layers still hands out a frame, wholly clear, whereas its preview is a null
    // image.
    EXPECT_EQ(at(nothing->acquireFrame(), 960, 540), QColor(0, 0, 0, 0));
    EXPECT_TRUE(nothing->renderPreview(1, {}).isNull());
}

TEST_F(Rendering, LayersThatCannotBeDrawnAreLeftOut)
{
    QTemporaryDir folder;
    QImage picture = test::solid({8, 8}, Qt::white);
    picture.save(folder.path() + "/white.png");
    // Each of these would otherwise become the bounds of a pixel loop, or draw the back of a layer.
    ASSERT_TRUE(writeFileAtomically(folder.path() + "/config.xml", R"(<virtualSet>
        <input name="Back">white.png</input>
        <input x="nan">white.png</input>
        <input zoom="inf" uvmap="white.png">white.png</input>
        <input zoomX="1e30" zoomY="1e30" uvmap="white.png">white.png</input>
        <input cropping="0,0,1e30,1">white.png</input>
        <input cropping="0,nan,1,1" rotateY="0.3">white.png</input>
        <input cropping="0.5,0,0.5,1">white.png</input>
        <input rotateY="3.14159">white.png</input>
        </virtualSet>)"));
    VirtualSetConfig broken;
    ASSERT_TRUE(broken.load(folder.path()));
    // Loading drops no layer for its odd numbers: the indices used below follow the order of the
    // file, from 0 for the back to 7 for the one turned away.
    ASSERT_EQ(broken.layers.size(), 8u);
    // Blue sets the back apart from the white picture that all the other layers use.
    broken.layers[0].image = test::solid({8, 8}, Qt::blue);

    auto set = std::make_shared<VirtualSetSource>(12, "Broken", broken, &registry);
    set->start();
    const FramePtr frame = set->acquireFrame();
    ASSERT_TRUE(frame);
    const QImage shown = imageFromFrame(*frame);
    // The huge UV layer covers the frame; the others draw nothing.
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
    for (int index : {1, 2, 4, 5, 6, 7})
        set->setLayerVisible(index, false);
    // Hiding the huge layer uncovers the back, which must be pure blue.
    set->setLayerVisible(3, false);
    EXPECT_THAT(at(set->acquireFrame(), 960, 540), test::ColorNear(Qt::blue, 0));
    set->setLayerVisible(7, true); // turned away
    set->setLayerVisible(6, true); // no width
    set->setLayerVisible(4, true); // crop of a huge width: drawn, clipped
    // The three changes before this request make one new frame, not three: the sequence counts the
    // frames drawn.
    EXPECT_EQ(set->acquireFrame()->sequence, 3u);
}

TEST_F(Rendering, TheKeyRemovesItsColourAndTakesOutTheSpill)
{
    camera->show(test::solid({16, 16}, Qt::green));
    config.layers[1].boundSourceId = camera->id();
    config.layers[1].chromaKeyEnabled = true;
    auto set = makeSet();
    // Every texel is the key colour, so nothing is left of the window and the blue back shows
    // unmixed.
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(Qt::blue, 0));

    // A greenish grey is kept, and loses its green cast.
    camera->show(test::solid({16, 16}, QColor(100, 180, 120)));
    set->setLayerChromaTolerance(1, 0.1f);
    // With the spill taken out, green comes down to the larger of the other two channels, max(100,
    // 120) = 120, while red and blue stay.
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(100, 120, 120), 1));
    set->setLayerChromaSpill(1, false);
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(100, 180, 120), 1));

    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Taken back to straight colour this is pure green at alpha 2. The key must judge that colour,
    // not the dark premultiplied bytes, and clear the pixel entirely.
    premultiplied.setPixel(0, 0, qRgba(0, 2, 0, 2)); // nearly clear pure green: within the smallest threshold
    VirtualSetLayer layer;
    layer.chromaKeyTolerance = 0;
    VirtualSetRenderer::applyChromaKey(premultiplied, layer);
    EXPECT_EQ(premultiplied.pixel(0, 0), 0u);
}

// Compares blendMapped, which takes a whole row, with row.blend for each pixel. Any shortcut for
// clear or opaque runs has to give exactly the same bits.
TEST(MappedRows, AreBlendedAsEachPixelOnItsOwn)
{
    // Clear, translucent and opaque texels in runs, over a canvas of every kind of pixel too.
    QImage texture(64, 36, QImage::Format_ARGB32_Premultiplied);
    // The seed is fixed, so each run draws the same pixels and a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            // Blocks of 8 by 4 texels share a kind, so a row meets long runs as well as the
            // changes between them.
            const int kind = (x / 8 + y / 4) % 3;
            const int alpha = kind == 0 ? 0 : kind == 1 ? int(next() >> 24) : 255;
            const uint32_t colour = next();
            texture.setPixel(
                x, y,
                qPremultiply(qRgba(int(colour & 0xff), int(colour >> 8 & 0xff), int(colour >> 16 & 0xff), alpha)));
        }
    }
    std::vector<uint32_t> canvas(1920);
    for (uint32_t& pixel : canvas)
        pixel = next() % 3 == 0 ? 0 : qPremultiply(next());
    // Leaning rows that run off the crop on every side, and one along its bottom row.
    for (const float v : {-4.0f, 3.0f, 17.3f, 27.5f, 31.0f, 45.0f}) {
        SCOPED_TRACE(v);
        // The stride counts texels, not bytes, and the row only points into the texture, which
        // must outlive it. u starts at -6, left of the crop's edge at 2, and grows by 0.045 a
        // pixel, so the row begins outside and enters on its way.
        vset::MappedRow row{.texels = reinterpret_cast<const uint32_t*>(texture.constBits()),
                            .stride = int(texture.bytesPerLine() / 4),
                            .left = 2,
                            .top = 1,
                            .right = 60,
                            .bottom = 31,
                            .du = 0.045f,
                            .dv = 0.004f,
                            .dw = 0.0002f,
                            .u = -6.0f,
                            .v = v,
                            .w = 1.0f};
        std::vector<uint32_t> vector = canvas;
        // The range is half open: pixels 0 to 2 and 1917 to 1919 must keep their canvas value. Its
        // 1914 pixels are no multiple of four, so work done in groups has a rest to finish.
        vset::blendMapped(row, vector.data(), 3, 1917);
        int wrong = 0;
        for (int x = 0; x < 1920; ++x) {
            const bool drawn = x >= 3 && x < 1917;
            wrong += vector[size_t(x)] != (drawn ? row.blend(x, canvas[size_t(x)]) : canvas[size_t(x)]);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Checks keyRow with its prepared ranges against key.key() on single pixels, for four key colours
// with and without spill.
TEST(KeyRanges, AnOpaqueRowIsKeyedAsEachPixelOnItsOwn)
{
    // Every red for a grid of greens and blues, so that each edge of what a key removes is crossed; the odd
    // length and a translucent pixel take the rows through the general arithmetic as well.
    std::vector<uint8_t> row;
    for (int g = 0; g < 256; g += 3)
        for (int b = 0; b < 256; b += 5)
            for (int r = 0; r < 256; ++r)
                row.insert(row.end(), {uint8_t(r), uint8_t(g), uint8_t(b), 255});
    row[4 * 1001 + 3] = 200;
    // Three pixels are dropped from 86 * 52 * 256 = 1144832, which makes the count odd.
    const int count = int(row.size() / 4) - 3;
    const std::vector<std::pair<QColor, float>> keys{
        {QColor(0, 255, 0), 0.3f}, {QColor(20, 40, 200), 0.15f}, {QColor(128, 128, 128), 0}, {QColor(0, 0, 0), 0.6f}};
    for (const auto& [colour, tolerance] : keys) {
        for (const bool spill : {false, true}) {
            SCOPED_TRACE(colour.name().toStdString() + (spill ? " with spill" : ""));
            VirtualSetLayer layer;
            layer.chromaKeyColor = colour;
            layer.chromaKeyTolerance = tolerance;
            layer.chromaKeySpill = spill;
            const vset::KeyColour key(layer);
            const vset::KeyRanges ranges(key);
            ASSERT_TRUE(ranges.isFor(key));
            // The extra element at the end is a marker and must survive: keyRow may write count
            // pixels and no more.
            std::vector<QRgb> keyed(size_t(count) + 1, 0xdeadbeef);
            const auto [first, end] = vset::keyRow(row.data(), keyed.data(), count, key, ranges);
            int wrong = 0;
            int removed = 0;
            int outside = 0;
            for (int x = 0; x < count; ++x) {
                const uint8_t* p = row.data() + 4 * x;
                // The row holds bytes in the order red, green, blue, alpha, while the key takes
                // and returns premultiplied QRgb, so the expected value is converted first.
                const QRgb expected = key.key(qPremultiply(qRgba(p[0], p[1], p[2], p[3])));
                wrong += keyed[size_t(x)] != expected;
                removed += expected == 0;
                outside += expected != 0 && (x < first || x >= end);
            }
            EXPECT_EQ(wrong, 0);
            // Guards against a key that removes nothing, for which the check of the returned run
            // would be idle.
            EXPECT_GT(removed, 0);
            EXPECT_EQ(outside, 0) << "the run returned holds all that is left";
            EXPECT_EQ(keyed[size_t(count)], 0xdeadbeef);

            // A run of the key colour itself, with a pixel left near its end.
            std::vector<uint8_t> screen;
            for (int x = 0; x < 45; ++x)
                screen.insert(screen.end(),
                              {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()), 255});
            // A row removed entirely returns the empty run 0, 0.
            EXPECT_EQ(vset::keyRow(screen.data(), keyed.data(), 45, key, ranges), std::pair(0, 0));
            // Each channel goes to its far end, so pixel 42 of a (0, 255, 0) screen becomes (255,
            // 0, 255) and is surely kept.
            for (int c = 0; c < 3; ++c)
                screen[size_t(4 * 42 + c)] = screen[size_t(4 * 42 + c)] < 128 ? 255 : 0;
            const auto [from, to] = vset::keyRow(screen.data(), keyed.data(), 45, key, ranges);
            // The run may be wider than what is left, but only by a little in front: it must hold
            // pixel 42 and may begin up to seven pixels before it.
            EXPECT_TRUE(from <= 42 && to > 42 && from >= 35) << from << " " << to;
        }
    }
}

TEST_F(Rendering, TranslucentPixelsComeOutStraightAndRounded)
{
    // Red 64 at alpha 128, premultiplied, is red 128 straight.
    config.layers = {test::stillLayer([] {
        QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
        picture.fill(qRgba(64, 0, 0, 128));
        return picture;
    }())};
    // 64 * 255 / 128 is 127.5, so 128 shows that the value is rounded; cut off, it would be 127.
    EXPECT_EQ(at(makeSet()->acquireFrame(), 960, 540), QColor(128, 0, 0, 128));
}

TEST_F(Rendering, AKeyedPictureThroughAUvMapKeepsItsStraightColour)
{
    camera->show(test::solid({16, 16}, QColor(200, 0, 0, 128)));
    // The window becomes the only layer, at index 0. With no back behind it, its own colour and
    // alpha reach the frame.
    config.layers = {config.layers[1]};
    config.layers[0].boundSourceId = camera->id();
    config.layers[0].uvMap = identityMap({16, 16});
    config.layers[0].chromaKeyEnabled = true;
    auto set = makeSet();
    // Premultiplied, this red is about 100. Taking one form for the other anywhere on the way
    // would miss 200 by far more than the tolerance of 4.
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(200, 0, 0, 128), 4));
    set->setLayerChromaKeyEnabled(0, false);
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(200, 0, 0, 128), 4));
}

TEST_F(Rendering, PreviewsShowAPresetAtTheSizeAsked)
{
    config.zoomPresets[0].camera = {0.5f, 0, 1, 1, 1, 0, 0, 0};
    config.zoomPresets[7].camera = {-0.5f, 0, 1, 1, 1, 0, 0, 0};
    auto set = makeSet();
    // Preset numbers run from 1 to 8 and are clamped, so 0 shows preset 1 and 12 shows preset 8.
    // The two have different cameras, so mixing them up would show.
    EXPECT_EQ(set->renderPreview(0, {}), set->renderPreview(1, {}));
    EXPECT_EQ(set->renderPreview(12, {}), set->renderPreview(8, {}));
    const QImage small = set->renderPreview(2, {480, 270});
    EXPECT_EQ(small.size(), QSize(480, 270));
    set->stop();
    EXPECT_FALSE(set->renderPreview(1, {}).isNull()); // whatever the state
}

TEST_F(Rendering, PictureTransitionsBlendTheTwoViews)
{
    config.layers = {test::stillLayer(test::halves({2, 2}, Qt::red, Qt::red))};
    config.zoomPresets[0].camera = {2, 0, 1, 1, 1, 0, 0, 0}; // looks at nothing
    struct Case {
        vset::MoveStyle style;
        std::chrono::milliseconds after;
        QPoint where;
        QColor expected;
    };
    // The old view is clear and the new one red. Dissolve follows time without easing, so a
    // quarter of the way gives alpha 255 * 0.25 = 64. Wipe brings the new view in from the left,
    // halfway across at 500ms. DipToBlack is opaque black at its middle. MoveStyle(7) blends
    // nothing in at a quarter.
    const Case cases[] = {
        {vset::MoveStyle::Dissolve, 250ms, {960, 540}, QColor(255, 0, 0, 64)},
        {vset::MoveStyle::Wipe, 500ms, {100, 540}, Qt::red},
        {vset::MoveStyle::Wipe, 500ms, {1800, 540}, QColor(0, 0, 0, 0)},
        {vset::MoveStyle::DipToBlack, 500ms, {960, 540}, Qt::black},
        {vset::MoveStyle::DipToBlack, 1000ms, {960, 540}, Qt::red},
        {vset::MoveStyle(7), 250ms, {960, 540}, QColor(0, 0, 0, 0)},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(int(step.style));
        // A new set for each case starts at preset 1 again, so no move begins where the last one
        // ended.
        auto set = makeSet();
        set->setMoveStyle(int(step.style));
        set->selectZoom(2, 1000);
        time.advance(step.after);
        EXPECT_THAT(at(set->acquireFrame(), step.where.x(), step.where.y()), test::ColorNear(step.expected, 2));
    }

    QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // With both last arguments 0 the plane must cover the canvas right into its corners, without a
    // softened edge.
    vset::drawTurnedPlane(canvas, test::solid({200, 100}, Qt::white), 0, 0);
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(199, 99), QColor(Qt::white));
}

} // namespace
} // namespace sorvane
