#include "virtualsets/VirtualSetPacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using Micros = std::chrono::microseconds;

const TimePoint kStart = steadyNow();

TEST(VirtualSetPacer, ExpectsTheNextRequestAsLongAfterAsTheLastCameButWithinATick)
{
    const struct {
        Micros gap;                 ///< After the request before.
        std::optional<Micros> next; ///< Expected this long after the request; nothing when none is expected.
    } requests[] = {
        {0us, std::nullopt},      // the first
        {16667us, 16667us},       // at the ticks' pace
        {12ms, 12ms},             // a tick that came early
        {40ms, 16667us},          // one that came late is mostly followed by one that comes early
        {0us, 1ms},               // two at the same moment
        {100ms, 16667us},         // the longest tick
        {100001us, std::nullopt}, // a pause
        {16667us, 16667us},       // and at the pace again
    };
    VirtualSetPacer pacer;
    TimePoint now = kStart;
    for (const auto& request : requests) {
        now += request.gap;
        const std::optional<TimePoint> next = pacer.note(now, true);
        ASSERT_EQ(next.has_value(), request.next.has_value()) << request.gap.count();
        if (next) {
            EXPECT_EQ(*next - now, *request.next) << request.gap.count();
        }
        EXPECT_FALSE(pacer.drawsAhead()) << "until the owner says it draws ahead";
    }
}

TEST(VirtualSetPacer, AFrameDrawnAheadShowsWithinATickEitherWayOfItsMoment)
{
    const struct {
        Micros behind;
        bool shows;
    } cases[] = {{0us, true}, {16667us, true}, {16668us, false}, {-16667us, true}, {-16668us, false}, {-1s, false}};
    for (const auto& c : cases)
        EXPECT_EQ(VirtualSetPacer::mayStillShow(kStart, kStart + c.behind), c.shows) << c.behind.count();
}

TEST(VirtualSetPacer, TellsRequestsOfTheSameTickAndWhetherTheTickAsks)
{
    VirtualSetPacer pacer;
    pacer.note(kStart, true);
    EXPECT_FALSE(pacer.isSameTick(kStart + 2ms)) << "nothing is drawn ahead after it";
    pacer.note(kStart + 16667us, true);
    pacer.drawingAhead();
    const TimePoint tick = kStart + 16667us;
    const struct {
        Micros after;
        bool sameTick;
        bool tickAsks;
    } cases[] = {
        {0us, true, true}, {7999us, true, true}, {8ms, false, true}, {100ms, false, true}, {100001us, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(pacer.isSameTick(tick + c.after), c.sameTick) << c.after.count();
        EXPECT_EQ(pacer.tickAsks(tick + c.after), c.tickAsks) << c.after.count();
    }
    pacer.note(tick + 10ms, false);
    EXPECT_FALSE(pacer.tickAsks(tick + 11ms)) << "the last request came from elsewhere";
    pacer.reset();
    EXPECT_FALSE(pacer.tickAsks(tick + 11ms));
    EXPECT_FALSE(pacer.isSameTick(tick + 11ms));
}

TEST(VirtualSetPacer, AMoveBegunBetweenTicksHasItsFirstFrameDrawnForTheNextTick)
{
    const struct {
        std::vector<Micros> requests; ///< Moments of the requests before the move.
        Micros begun;
        std::optional<Micros> first; ///< The moment its first frame is drawn for.
    } cases[] = {
        {{}, 0us, std::nullopt},                       // never asked for
        {{0us}, 5ms, std::nullopt},                    // asked once: no pace yet
        {{0us, 16667us}, 21667us, 33334us},            // between two ticks
        {{0us, 16667us}, 40ms, 40ms},                  // the next tick is late already: now
        {{0us, 16667us}, 116668us, std::nullopt},      // no longer asked
        {{0us, 200ms}, 205ms, std::nullopt},           // asked too seldom for ticks
        {{0us, 16667us, 16667us}, 20ms, std::nullopt}, // twice at one moment: no pace
    };
    for (const auto& c : cases) {
        VirtualSetPacer pacer;
        for (const Micros at : c.requests)
            pacer.note(kStart + at, true);
        const std::optional<TimePoint> first = pacer.moveStartMoment(kStart + c.begun);
        ASSERT_EQ(first.has_value(), c.first.has_value()) << c.begun.count();
        if (first) {
            EXPECT_EQ(*first - kStart, *c.first) << c.begun.count();
        }
    }
}

} // namespace
} // namespace sorvane
