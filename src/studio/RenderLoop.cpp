/*
 * Drives one tick from compositing to statistics. The pictures are drawn first, then announced
 * where they changed, then the program is read back, and only then do the tick's own handlers run.
 * A tick that finds the engine stopped or its context unavailable returns before it is counted, so
 * tick numbers have no gaps.
 */
#include "studio/RenderLoop.h"

#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "studio/Engine.h"
#include "studio/ProgramFeed.h"

namespace sorvane {
namespace {

constexpr uint64_t kTicksPerStatistics = 30;
constexpr uint64_t kTicksPerPoolTrim = 60;
constexpr size_t kIdleTexturesPerSize = 2;
/// About ten seconds. Titles and inputs that come and go take their textures again meanwhile, where a new full-HD
/// texture would cost the software renderer several milliseconds of page faults in the tick.
constexpr unsigned kIdleTrimsSpared = 10;

} // namespace

RenderLoop::RenderLoop(Engine& engine, ProgramFeed& feed) : m_engine(engine), m_feed(feed)
{
    connect(&engine, &Engine::stopping, this, [this] {
        emit previewChanged({}, 0);
        emit programChanged({}, 0);
    });
}

void RenderLoop::tick()
{
    const TimePoint start = steadyNow();
    if (!m_engine.isRunning() || !m_engine.makeCurrent())
        return;
    ++m_tickCount;

    SceneCompositor& compositor = *m_engine.compositor();
    compositor.renderTick();
    if (m_tickCount % kTicksPerPoolTrim == 0)
        m_engine.gpuMemory()->trim(kIdleTexturesPerSize, kIdleTrimsSpared);
    announceChangedPictures();
    emit composited();

    // A handler may have drawn in a widget's context.
    m_engine.makeCurrent();
    m_feed.capture(*m_engine.backend(), compositor.programTexture(), compositor.programRevision(), m_tickCount);

    emit ticked(m_tickCount);
    measure(start);
}

void RenderLoop::announceChangedPictures()
{
    const SceneCompositor& compositor = *m_engine.compositor();
    const Picture preview{compositor.previewTexture(), compositor.previewRevision()};
    const Picture program{compositor.programTexture(), compositor.programRevision()};
    // Stores the new picture before the signal goes out. The texture counts as well as the
    // revision, so the same picture in another texture is announced too.
    if (std::exchange(m_preview, preview) != preview)
        emit previewChanged(preview.first, preview.second);
    if (std::exchange(m_program, program) != program)
        emit programChanged(program.first, program.second);
}

void RenderLoop::measure(TimePoint tickStart)
{
    // Taken after the handlers of `ticked` have returned, so their time counts as busy time.
    const TimePoint now = steadyNow();
    m_busyMs += millisecondsBetween(tickStart, now);
    if (!m_measuringSince)
        m_measuringSince = tickStart;
    if (m_tickCount % kTicksPerStatistics != 0)
        return;

    // The rate divides by all the time since the last report, the render time only by the ticks in
    // it. With 30 ticks in 500 ms, 240 ms of them busy, this gives 60 frames per second and 8 ms.
    emit statisticsUpdated({
        .outputSize = m_engine.compositor()->outputSize(),
        .framesPerSecond = kTicksPerStatistics * 1000.0 / millisecondsBetween(*m_measuringSince, now),
        .renderTimeMs = m_busyMs / kTicksPerStatistics,
        .gpuMemoryBytes = m_engine.gpuMemory()->usedBytes(),
    });
    // The next period starts where this one ended, so the waits between ticks stay in the rate.
    m_measuringSince = now;
    m_busyMs = 0.0;
}

} // namespace sorvane
