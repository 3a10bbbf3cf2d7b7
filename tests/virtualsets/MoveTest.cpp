/*
 * Asks one move for its camera before, during and after its thousand milliseconds, and checks the
 * progress and the mix of start and target it returns. Moment and target are handed to at() on
 * each call, so the cases depend on neither a clock nor one another.
 */
#include "virtualsets/VirtualSetMove.h"

#include <gtest/gtest.h>

#include <chrono>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

TEST(VirtualSetMove, EasesInAndOutFromWhereItBeganToTheTargetAndHoldsItThereExactly)
{
    const TimePoint start = steadyNow();
    const VirtualSetMove move{
        .moveFrom = {0.2f, -0.4f, 1, 1, 1, 0, 0, 0.5f}, .moveStart = start, .moveDurationMs = 1000, .moveProgress = 0};
    const VirtualSetCamera target{-0.6f, 0.4f, 3, 2, 4, 0.3f, -0.3f, -0.5f};
    // Progress is linear and the mix is not: eased is 2p² up to the middle and 1 - 2(1 - p)² after
    // it, so 0.25 gives 0.125 and 0.75 gives 0.875.
    const struct {
        std::chrono::microseconds at;
        float progress;
        float eased;
    } cases[] = {
        {-100ms, 0, 0},         // asked before it began
        {0ms, 0, 0},            //
        {250ms, 0.25f, 0.125f}, // slow at first
        {500ms, 0.5f, 0.5f},    //
        {750ms, 0.75f, 0.875f}, // and slow at the end
        {999999us, 0.999999f, 1},
        {1000ms, 1, 1},
        {5s, 1, 1}, // long over
    };
    for (const auto& step : cases) {
        const VirtualSetMove::Point point = move.at(start + step.at, target);
        EXPECT_NEAR(point.progress, step.progress, 1e-6) << step.at.count();
        const auto mixed = [&](float from, float to) { return from + (to - from) * step.eased; };
        EXPECT_NEAR(point.camera.x, mixed(move.moveFrom.x, target.x), 1e-5) << step.at.count();
        EXPECT_NEAR(point.camera.zoom, mixed(move.moveFrom.zoom, target.zoom), 1e-5);
        EXPECT_NEAR(point.camera.zoomY, mixed(move.moveFrom.zoomY, target.zoomY), 1e-5);
        EXPECT_NEAR(point.camera.rotateZ, mixed(move.moveFrom.rotateZ, target.rotateZ), 1e-5);
        // At 999999us the eased value rounds to 1 but progress is still below it, so equality is
        // asked only from 1000ms on.
        if (point.progress >= 1) {
            EXPECT_EQ(point.camera, target) << "exactly, not within rounding";
        }
    }
    EXPECT_TRUE(move.runs());
    EXPECT_FALSE(VirtualSetMove{}.runs()) << "a set at rest";
}

} // namespace
} // namespace sorvane
