#include "SetFixture.h"
#include "core/Files.h"
#include "core/ParallelRows.h"
#include "engine/Coverage.h"
#include "sources/FrameImage.h"
#include "sources/RenderTick.h"
#include "support/FrameReader.h"
#include "support/Matchers.h"
#include "virtualsets/VirtualSetMoveStyles.h"
#include "virtualsets/VirtualSetPixels.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

QColor at(const FramePtr& frame, int x, int y)
{
    return imageFromFrame(*frame).pixelColor(x, y);
}

/// What the set shows from its resting preset when everything is drawn afresh.
QImage uncached(VirtualSetSource& set)
{
    return imageFromFrame(*frameFromImage(set.renderPreview(set.currentPreset() + 1, {})));
}

/// An identity UV map: each pixel samples the picture at its own place.
QImage identityMap(QSize size)
{
    QImage map(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            map.setPixel(x, y, qRgba(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 0, 255));
    return map;
}

struct Rendering : testing::Test, test::SetFixture {};

/// What a set like @p set shows at @p moment of a move to preset 2 over @p durationMs begun at @p start, when it is
/// asked for once, there and then.
QImage moveDrawnAt(const VirtualSetSource& set, const SourceRegistry& registry, int durationMs, TimePoint start,
                   TimePoint moment)
{
    TimePoint now = start;
    VirtualSetSource reference(20, "Reference", set.config(), &registry);
    reference.setClock([&now] { return now; });
    reference.start();
    reference.selectZoom(2, durationMs);
    now = moment;
    return imageFromFrame(*reference.acquireFrame());
}

/// A clock that, once told to, holds the first other thread that reads it until the test lets it go: the set's drawing
/// thread reads it as it begins a frame.
class HoldingClock {
public:
    explicit HoldingClock(const test::ManualTime& time) : m_time(time) {}

    TimeSource source()
    {
        return [this] {
            if (std::this_thread::get_id() != m_testThread) {
                std::unique_lock lock(m_mutex);
                if (m_holding) {
                    m_held = true;
                    m_changed.notify_all();
                    m_changed.wait(lock, [this] { return !m_holding; });
                }
            }
            return m_time.now();
        };
    }

    void hold()
    {
        const std::scoped_lock lock(m_mutex);
        m_holding = true;
        m_held = false;
    }
    [[nodiscard]] bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 60s, [this] { return m_held; });
    }
    void release()
    {
        const std::scoped_lock lock(m_mutex);
        m_holding = false;
        m_changed.notify_all();
    }

private:
    const test::ManualTime& m_time;
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_held = false;
};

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
        camera->show(test::halves({64, 36}, Qt::red, Qt::yellow));
        auto set = std::make_shared<VirtualSetSource>(10, "Studio", variant, &registry);
        set->start();

        const FramePtr first = set->acquireFrame();
        ASSERT_TRUE(first && first->hasPicture());
        EXPECT_EQ(first->width, 1920);
        EXPECT_EQ(first->stride, 1920 * 4);
        EXPECT_EQ(imageFromFrame(*first), uncached(*set));
        // The window spans 96..1056 by 270..810; the band crosses its lower part from 648.
        EXPECT_THAT(at(first, 576, 330), test::ColorNear(Qt::red, 8));
        EXPECT_THAT(at(first, 576, 600), test::ColorNear(Qt::yellow, 8));
        EXPECT_THAT(at(first, 1500, 300), test::ColorNear(Qt::blue, 8));
        EXPECT_THAT(at(first, 576, 750), test::ColorNear(QColor(255, 255, 128), 8));

        EXPECT_EQ(set->acquireFrame(), first); // nothing changed: the same frame again

        camera->show(test::halves({64, 36}, Qt::green, Qt::magenta));
        const FramePtr second = set->acquireFrame();
        ASSERT_NE(second, first);
        EXPECT_EQ(second->sequence, first->sequence + 1);
        EXPECT_NE(second->data, first->data);
        EXPECT_EQ(imageFromFrame(*second), uncached(*set));
        EXPECT_THAT(at(second, 576, 330), test::ColorNear(Qt::green, 8));
        EXPECT_THAT(at(second, 576, 750), test::ColorNear(QColor(255, 128, 255), 8));
        EXPECT_THAT(at(first, 576, 330), test::ColorNear(Qt::red, 8)); // a frame never changes once out
    }
}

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
        for (const QPoint patch : {QPoint(10, 5), QPoint(40, 25), QPoint(0, 34), QPoint(62, 0)}) {
            SCOPED_TRACE(patch.x());
            camera->show(screen(patch, false));
            const QImage shown = imageFromFrame(*set->acquireFrame());
            EXPECT_EQ(shown, uncached(*set)) << "where the patch was is drawn again";
            camera->show(screen(patch, true));
            EXPECT_LE(difference(shown, imageFromFrame(*reference->acquireFrame())), 1)
                << "the patch and its filtered edge are drawn whole";
        }
        camera->show(test::solid({64, 36}, Qt::green));
        const QImage cleared = uncached(*set);
        EXPECT_EQ(imageFromFrame(*set->acquireFrame()), cleared) << "a preview between frames leaves the patch erased";
    }
}

TEST_F(Rendering, AFrameNobodyHoldsComesBackUpToDateAndAHeldOneNever)
{
    config.layers[1].boundSourceId = camera->id();
    auto set = makeSet();
    const QColor colours[] = {Qt::red, Qt::green, Qt::magenta, Qt::cyan, Qt::yellow, Qt::white};
    std::vector<uintptr_t> buffers;
    FramePtr held;
    for (size_t i = 0; i < std::size(colours); ++i) {
        SCOPED_TRACE(i);
        camera->show(test::solid({64, 36}, colours[i]));
        if (i == 3)
            set->setLayerVisible(2, false); // a change outside the window, which later frames must not miss
        const FramePtr frame = set->acquireFrame();
        ASSERT_EQ(frame->sequence, i + 1);
        EXPECT_EQ(imageFromFrame(*frame), uncached(*set));
        buffers.push_back(uintptr_t(frame->data.get()));
        if (i == 2)
            held = frame;
    }
    EXPECT_EQ(buffers[3], buffers[0]); // out of everyone's hands
    EXPECT_NE(buffers[5], buffers[2]);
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
    const uint8_t* const pixels = first->data.get();
    const uint64_t drawn = test::pixelSum(*first);
    test::FrameReader reader(std::move(first));
    while (!reader.hasLetGo())
        std::this_thread::yield();

    camera->show(test::solid({64, 36}, Qt::cyan));
    EXPECT_EQ(set->acquireFrame()->data.get(), pixels) << "the oldest kept frame, let go of, is drawn into again";
    EXPECT_EQ(reader.sum(), drawn);
}

TEST_F(Rendering, EachFrameSaysWhetherItIsOpaqueAsAMoveUncoversTheSurroundingsAndCoversThemAgain)
{
    config.layers[1].boundSourceId = camera->id();
    config.zoomPresets[1].camera = {0.1f, 0, 0.6f, 0.6f, 0.6f, 0, 0, 0};
    auto set = makeSet();
    std::set<bool> seen;
    for (const int preset : {2, 1}) {
        set->selectZoom(preset, 100);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(testing::Message() << "to " << preset << ", step " << step);
            time.advance(30ms);
            const FramePtr frame = set->acquireFrame();
            test::settle(*set);
            AVFrameBundle unsaid = *frame;
            unsaid.opaque = false;
            EXPECT_EQ(frame->opaque, measureCoverage(unsaid).opaque);
            seen.insert(frame->opaque);
        }
    }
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
    set->acquireFrame();
    set->selectZoom(2, 100);
    for (int step = 0; step < 3; ++step) {
        time.advance(40ms);
        set->acquireFrame();
        test::settle(*set);
    }
    ASSERT_EQ(set->currentPreset(), 1);
    for (const QColor& colour : {QColor(0, 255, 0, 128), QColor(255, 0, 255, 128)}) {
        camera->show(test::solid({64, 36}, colour));
        EXPECT_EQ(imageFromFrame(*set->acquireFrame()), uncached(*set));
    }
}

TEST_F(Rendering, AMoveAskedForAtTheTicksPaceIsDrawnAheadAsSeenAtEachRequestWithInputsATickOld)
{
    config.layers[0].image = test::halves({32, 18}, Qt::blue, Qt::darkCyan);
    config.zoomPresets[1].camera = {0.3f, 0.1f, 1.6f, 1.6f, 1.6f, 0, 0.2f, 0};
    auto set = makeSet();
    set->acquireFrame();
    set->selectZoom(2, 400);
    const TimePoint start = time.now();
    // The same move asked for once, at the moment of a request, is drawn there and then.
    const auto drawnAt = [&](TimePoint moment) { return moveDrawnAt(*set, registry, 400, start, moment); };
    const auto drawnAtOnce = [&] { return drawnAt(time.now()); };
    const auto step = [&] {
        time.advance(16667us);
        const QImage frame = imageFromFrame(*set->acquireFrame());
        test::settle(*set);
        return frame;
    };
    for (int tick = 0; tick < 4; ++tick) {
        const QImage frame = step();
        EXPECT_EQ(frame, drawnAtOnce()) << tick;
        time.advance(2ms);
        EXPECT_EQ(imageFromFrame(*set->acquireFrame()), frame)
            << "a second request in a tick gets the frame of the first";
        time.advance(-2ms); // back to the pace of the ticks
    }
    // Requests in quick succession find the frame for the next one not yet begun, and draw it themselves, or, while
    // the drawing thread draws it, are handed the newest finished one: never a moment after their own, nor one before
    // what a request before them was handed.
    std::vector<TimePoint> moments{time.now()};
    std::vector<FramePtr> quick;
    for (int tick = 0; tick < 4; ++tick) {
        time.advance(16667us);
        moments.push_back(time.now());
        quick.push_back(set->acquireFrame());
    }
    test::settle(*set);
    size_t shownBefore = 0;
    for (size_t i = 0; i < quick.size(); ++i) {
        const QImage shown = imageFromFrame(*quick[i]);
        size_t moment = i + 1;
        while (moment > shownBefore && shown != drawnAt(moments[moment]))
            --moment;
        EXPECT_EQ(shown, drawnAt(moments[moment])) << "request " << i << " in quick succession";
        shownBefore = moment;
    }

    // Ticks that fall behind come late, then early. A frame drawn ahead that would show the camera more than a tick
    // behind the request is drawn again for it; one that shows it a little ahead is handed out.
    const TimePoint behind = time.now();
    std::vector<FramePtr> late;
    const std::array<std::chrono::microseconds, 4> gaps{40ms, 12ms, 60ms, 16667us};
    for (const std::chrono::microseconds gap : gaps) {
        time.advance(gap);
        late.push_back(set->acquireFrame());
        test::settle(*set);
    }
    const std::vector<TimePoint> shownMoments{behind + 40ms, behind + 40ms + 16667us, behind + 112ms,
                                              behind + 112ms + 16667us};
    for (size_t i = 0; i < late.size(); ++i)
        EXPECT_EQ(imageFromFrame(*late[i]), drawnAt(shownMoments[i])) << "request " << i << " of the late ticks";

    set->setLayerVisible(2, false);
    const QImage edited = step();
    EXPECT_EQ(edited, drawnAtOnce()) << "an edit between two requests is in the next frame";

    set->bindLayer(1, camera->id());
    const std::vector<QColor> colours{Qt::green, Qt::magenta, Qt::cyan};
    std::vector<QColor> shown;
    for (const QColor& colour : colours) {
        camera->show(test::solid({64, 36}, colour));
        shown.push_back(step().pixelColor(576, 540));
    }
    EXPECT_THAT(shown[1], test::ColorNear(colours[0], 8)) << "drawn ahead with what the window showed a tick before";
    EXPECT_THAT(shown[2], test::ColorNear(colours[1], 8));

    set->selectZoomNow(1);
    const QImage jumped = step();
    EXPECT_EQ(jumped, uncached(*set)) << "a jump shows at once";
}

TEST_F(Rendering, OnlyTheTickSetsTheSetsPaceWhileOthersAskInBetween)
{
    config.zoomPresets[1].camera = {0.3f, 0.1f, 1.6f, 1.6f, 1.6f, 0, 0.2f, 0};
    auto set = makeSet();
    const auto tick = [&] {
        const RenderTick asking;
        return set->acquireFrame();
    };
    tick();
    set->selectZoom(2, 2000);
    const TimePoint start = time.now();
    // A properties preview or the remote's input list asks 10 ms after every other tick.
    constexpr int kTicks = 60;
    int behind = 0;
    int drawnForOthers = 0;
    for (int i = 0; i < kTicks; ++i) {
        time.advance(16667us);
        const TimePoint moment = time.now();
        const QImage shown = imageFromFrame(*tick());
        test::settle(*set);
        if (shown != moveDrawnAt(*set, registry, 2000, start, moment))
            ++behind;
        if (i % 2 == 0) {
            time.advance(10ms);
            const uint64_t drawn = set->frameCount();
            EXPECT_TRUE(set->acquireFrame());
            test::settle(*set);
            drawnForOthers += int(set->frameCount() - drawn);
            time.advance(-10ms); // the next tick comes a tick after this one
        }
    }
    EXPECT_EQ(behind, 0) << "of " << kTicks << " ticks showed the camera where it was at another moment";
    EXPECT_EQ(drawnForOthers, 0) << "the others are handed the newest frame";

    // Nobody else asks while the tick does not: then a preview of the set still moves its camera.
    time.advance(200ms);
    const TimePoint moment = time.now();
    EXPECT_EQ(imageFromFrame(*set->acquireFrame()), moveDrawnAt(*set, registry, 2000, start, moment));
}

TEST_F(Rendering, AMoveBegunBetweenTicksHasItsFirstFrameDrawnAheadForTheNextTickWithWhatTheWindowShows)
{
    config.layers[1].boundSourceId = camera->id();
    config.zoomPresets[1].camera = {0.3f, 0.1f, 1.6f, 1.6f, 1.6f, 0, 0.2f, 0};
    camera->show(test::solid({64, 36}, Qt::green));
    auto set = makeSet();
    for (int tick = 0; tick < 3; ++tick) {
        time.advance(16667us);
        set->acquireFrame();
    }
    const TimePoint lastTick = time.now();
    time.advance(5ms);
    const TimePoint begun = time.now();
    set->selectZoom(2, 400);
    test::settle(*set);
    camera->show(test::solid({64, 36}, Qt::magenta));
    time.advance(16667us - 5ms);
    const QImage first = imageFromFrame(*set->acquireFrame());

    // The same move, asked for once at the next tick with the window showing green, is drawn there and then.
    TimePoint now = lastTick;
    VirtualSetSource reference(20, "Reference", set->config(), &registry);
    reference.setClock([&now] { return now; });
    reference.start();
    camera->show(test::solid({64, 36}, Qt::green));
    reference.acquireFrame();
    now = begun;
    reference.selectZoom(2, 400);
    now = lastTick + 16667us;
    const QImage expected = imageFromFrame(*reference.acquireFrame());
    EXPECT_EQ(first, expected);
    EXPECT_THAT(first.pixelColor(576, 540), test::ColorNear(Qt::green, 8));
    EXPECT_NE(first, uncached(*set)) << "the camera has begun to move";
}

TEST_F(Rendering, WhileTheDrawingThreadDrawsARequestTakesTheNewestFinishedFrameAndNothingWaitsForIt)
{
    config.layers[1].boundSourceId = camera->id();
    config.zoomPresets[1].camera = {0.3f, 0.1f, 1.6f, 1.6f, 1.6f, 0, 0.2f, 0};
    HoldingClock clock(time);
    auto set = makeSet();
    set->setClock(clock.source());
    // Another set shows this one in its window, and rests.
    VirtualSetConfig showing = config;
    showing.layers[1].boundSourceId = set->id();
    auto outer = std::make_shared<VirtualSetSource>(30, "Outer", showing, &registry);
    outer->setClock(time.source());
    outer->start();

    set->acquireFrame();
    set->selectZoom(2, 1000);
    const auto tick = [&] {
        time.advance(16667us);
        return set->acquireFrame();
    };
    for (int i = 0; i < 3; ++i) {
        tick();
        test::settle(*set);
    }
    clock.hold();
    const FramePtr before = tick();
    ASSERT_TRUE(clock.waitUntilHeld()) << "the drawing thread begins the next frame";

    const FramePtr during = tick();
    EXPECT_EQ(during, before) << "the frame of the tick before, one tick behind";
    EXPECT_TRUE(set->isDrawingAhead());
    // Nor do the panel's calls wait.
    EXPECT_EQ(set->zoomPreset(2).camera, config.zoomPresets[1].camera);
    EXPECT_LT(set->cameraState().zoomX, config.zoomPresets[1].camera.zoomX);
    set->setMoveStyle(int(vset::MoveStyle::CameraMove));

    // A set that shows this one, asked after the tick, shows its newest finished frame in its window.
    time.advance(10ms);
    const QImage outerShown = imageFromFrame(*outer->acquireFrame());
    auto still = std::make_shared<test::FakeSource>(registry.nextId(), "Still");
    still->frame = before;
    registry.addSource(still->id(), still);
    VirtualSetConfig showingStill = config;
    showingStill.layers[1].boundSourceId = still->id();
    VirtualSetSource reference(31, "Reference", showingStill, &registry);
    reference.start();
    EXPECT_EQ(outerShown, imageFromFrame(*reference.acquireFrame()));

    clock.release();
    test::settle(*set);
    // Counted before the tick, which posts the next frame to the drawing thread.
    const uint64_t drawn = set->frameCount();
    const FramePtr after = tick();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->sequence, drawn) << "back in step: the frame drawn ahead for this very tick";
}

TEST_F(Rendering, ARequestThatTakesOverTheFrameDrawnAheadNeverWaitsForAnotherPicturesRows)
{
    config.zoomPresets[1].camera = {0.3f, 0.1f, 1.6f, 1.6f, 1.6f, 0, 0.2f, 0};
    // Another picture shares the row workers, and one of them is held in its rows until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    const std::thread::id other = std::this_thread::get_id();
    const auto holdWorkers = [&](int, int) {
        if (std::this_thread::get_id() == other)
            return;
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    std::thread sharing([&] {
        for (;;) {
            ParallelRows::shared().run(0, 100 * ParallelRows::kRowsPerRun, holdWorkers);
            const std::scoped_lock lock(mutex);
            if (released)
                return;
        }
    });
    // ... and released whatever happens, so that nothing is left waiting.
    const auto release = [&] {
        const std::scoped_lock lock(mutex);
        released = true;
        changed.notify_all();
    };
    {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, 60s, [&] { return held; })) {
            lock.unlock();
            release();
            sharing.join();
            FAIL() << "no worker took a run of the other picture";
        }
    }

    // A set's first frame drawn ahead is posted as its drawing thread starts, so the request right after it mostly
    // finds that frame not yet begun, and draws it itself. Where the drawing thread comes first, it waits for the rows
    // in its stead, and the request is handed the frame before.
    constexpr int kSets = 3;
    std::vector<std::shared_ptr<VirtualSetSource>> sets;
    std::atomic<int> requested{0};
    std::thread ticker([&] {
        for (int i = 0; i < kSets; ++i) {
            auto set = makeSet(SourceId(100 + i));
            sets.push_back(set);
            set->acquireFrame();
            set->selectZoom(2, 1000);
            time.advance(16667us);
            set->acquireFrame();
            time.advance(16667us);
            EXPECT_TRUE(set->acquireFrame());
            ++requested;
        }
    });
    const bool answered = test::waitFor([&] { return requested == kSets; });
    const int answeredWhileHeld = requested;
    release();
    ticker.join();
    sharing.join();
    EXPECT_TRUE(answered) << answeredWhileHeld << " of " << kSets
                          << " sets answered while another picture's rows were held";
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
    const QImage flat = drawn(0.00005f);
    const QImage turned = drawn(0.0002f);
    int differing = 0;
    for (int y = 0; y < flat.height(); y += 4) {
        for (int x = 0; x < flat.width(); x += 4) {
            const QColor a = flat.pixelColor(x, y);
            const QColor b = turned.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.alpha() - b.alpha()) > 16;
        }
    }
    EXPECT_LT(differing, flat.width() * flat.height() / 16 / 100); // fewer than one in a hundred
    EXPECT_EQ(flat.pixelColor(960, 756), turned.pixelColor(960, 756));
}

TEST_F(Rendering, AWindowWithoutALiveInputShowsItsStill)
{
    config.layers[1].boundSourceId = camera->id();
    camera->stop();
    auto set = makeSet();
    EXPECT_THAT(at(set->acquireFrame(), 576, 330), test::ColorNear(Qt::gray, 8));
    set->bindLayer(1, 99);
    EXPECT_THAT(at(set->acquireFrame(), 576, 330), test::ColorNear(Qt::gray, 8));

    VirtualSetConfig empty;
    auto nothing = std::make_shared<VirtualSetSource>(12, "Empty", empty, &registry);
    nothing->start();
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
    ASSERT_EQ(broken.layers.size(), 8u);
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
    set->setLayerVisible(3, false);
    EXPECT_THAT(at(set->acquireFrame(), 960, 540), test::ColorNear(Qt::blue, 0));
    set->setLayerVisible(7, true); // turned away
    set->setLayerVisible(6, true); // no width
    set->setLayerVisible(4, true); // crop of a huge width: drawn, clipped
    EXPECT_EQ(set->acquireFrame()->sequence, 3u);
}

TEST_F(Rendering, TheKeyRemovesItsColourAndTakesOutTheSpill)
{
    camera->show(test::solid({16, 16}, Qt::green));
    config.layers[1].boundSourceId = camera->id();
    config.layers[1].chromaKeyEnabled = true;
    auto set = makeSet();
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(Qt::blue, 0));

    // A greenish grey is kept, and loses its green cast.
    camera->show(test::solid({16, 16}, QColor(100, 180, 120)));
    set->setLayerChromaTolerance(1, 0.1f);
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(100, 120, 120), 1));
    set->setLayerChromaSpill(1, false);
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(100, 180, 120), 1));

    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.setPixel(0, 0, qRgba(0, 2, 0, 2)); // nearly clear pure green: within the smallest threshold
    VirtualSetLayer layer;
    layer.chromaKeyTolerance = 0;
    VirtualSetRenderer::applyChromaKey(premultiplied, layer);
    EXPECT_EQ(premultiplied.pixel(0, 0), 0u);
}

TEST(MappedRows, AreBlendedAsEachPixelOnItsOwn)
{
    // Clear, translucent and opaque texels in runs, over a canvas of every kind of pixel too.
    QImage texture(64, 36, QImage::Format_ARGB32_Premultiplied);
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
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
        vset::blendMapped(row, vector.data(), 3, 1917);
        int wrong = 0;
        for (int x = 0; x < 1920; ++x) {
            const bool drawn = x >= 3 && x < 1917;
            wrong += vector[size_t(x)] != (drawn ? row.blend(x, canvas[size_t(x)]) : canvas[size_t(x)]);
        }
        EXPECT_EQ(wrong, 0);
    }
}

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
            std::vector<QRgb> keyed(size_t(count) + 1, 0xdeadbeef);
            const auto [first, end] = vset::keyRow(row.data(), keyed.data(), count, key, ranges);
            int wrong = 0;
            int removed = 0;
            int outside = 0;
            for (int x = 0; x < count; ++x) {
                const uint8_t* p = row.data() + 4 * x;
                const QRgb expected = key.key(qPremultiply(qRgba(p[0], p[1], p[2], p[3])));
                wrong += keyed[size_t(x)] != expected;
                removed += expected == 0;
                outside += expected != 0 && (x < first || x >= end);
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(removed, 0);
            EXPECT_EQ(outside, 0) << "the run returned holds all that is left";
            EXPECT_EQ(keyed[size_t(count)], 0xdeadbeef);

            // A run of the key colour itself, with a pixel left near its end.
            std::vector<uint8_t> screen;
            for (int x = 0; x < 45; ++x)
                screen.insert(screen.end(),
                              {uint8_t(colour.red()), uint8_t(colour.green()), uint8_t(colour.blue()), 255});
            EXPECT_EQ(vset::keyRow(screen.data(), keyed.data(), 45, key, ranges), std::pair(0, 0));
            for (int c = 0; c < 3; ++c)
                screen[size_t(4 * 42 + c)] = screen[size_t(4 * 42 + c)] < 128 ? 255 : 0;
            const auto [from, to] = vset::keyRow(screen.data(), keyed.data(), 45, key, ranges);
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
    EXPECT_EQ(at(makeSet()->acquireFrame(), 960, 540), QColor(128, 0, 0, 128));
}

TEST_F(Rendering, AKeyedPictureThroughAUvMapKeepsItsStraightColour)
{
    camera->show(test::solid({16, 16}, QColor(200, 0, 0, 128)));
    config.layers = {config.layers[1]};
    config.layers[0].boundSourceId = camera->id();
    config.layers[0].uvMap = identityMap({16, 16});
    config.layers[0].chromaKeyEnabled = true;
    auto set = makeSet();
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(200, 0, 0, 128), 4));
    set->setLayerChromaKeyEnabled(0, false);
    EXPECT_THAT(at(set->acquireFrame(), 576, 540), test::ColorNear(QColor(200, 0, 0, 128), 4));
}

TEST_F(Rendering, PreviewsShowAPresetAtTheSizeAsked)
{
    config.zoomPresets[0].camera = {0.5f, 0, 1, 1, 1, 0, 0, 0};
    config.zoomPresets[7].camera = {-0.5f, 0, 1, 1, 1, 0, 0, 0};
    auto set = makeSet();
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
        auto set = makeSet();
        set->setMoveStyle(int(step.style));
        set->selectZoom(2, 1000);
        time.advance(step.after);
        EXPECT_THAT(at(set->acquireFrame(), step.where.x(), step.where.y()), test::ColorNear(step.expected, 2));
    }

    QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    vset::drawTurnedPlane(canvas, test::solid({200, 100}, Qt::white), 0, 0);
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(199, 99), QColor(Qt::white));
}

} // namespace
} // namespace sorvane
