#include "core/ParallelRows.h"
#include "sources/RenderTick.h"
#include "support/Matchers.h"
#include "virtualsets/SetFixture.h"
#include "virtualsets/VirtualSetMoveStyles.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using test::uncached;

struct DrawingAhead : testing::Test, test::SetFixture {};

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

TEST_F(DrawingAhead, AMoveAskedForAtTheTicksPaceIsDrawnAheadAsSeenAtEachRequestWithInputsATickOld)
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

TEST_F(DrawingAhead, OnlyTheTickSetsTheSetsPaceWhileOthersAskInBetween)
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

TEST_F(DrawingAhead, AMoveBegunBetweenTicksHasItsFirstFrameDrawnAheadForTheNextTickWithWhatTheWindowShows)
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

TEST_F(DrawingAhead, WhileTheDrawingThreadDrawsARequestTakesTheNewestFinishedFrameAndNothingWaitsForIt)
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

TEST_F(DrawingAhead, ARequestThatTakesOverTheFrameDrawnAheadNeverWaitsForAnotherPicturesRows)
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

} // namespace
} // namespace sorvane
